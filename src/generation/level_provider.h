// Which level template level N is built from. The selector plays every
// template once in catalogue order, then prefers the templates played
// longest ago, drawing from a generator of its own with a fixed seed: the
// answer for a level number is the same in every run and on every machine,
// with nothing stored but the level number itself.
#pragma once

#include <map>
#include <vector>

#include "generation/provider.h"
#include "generation/special_piece.h"
#include "platform/random.h"
#include "platform/scene/data_asset.h"

namespace Hypercasual::Core {

class LevelProvider;

// LevelProvider::LevelSelector.
class LevelSelector : public Selector<LevelProvider, SceneObjectHandle, SceneObjectHandle> {
 public:
  static constexpr std::uint32_t SEED = 501;

  // Stores the provider and seeds the selector's own generator.
  void Initialize(LevelProvider& levelProvider) override;
  void InitRandomState();

  // The template of `level`; none below 1. An empty catalogue throws
  // std::out_of_range where the catalogue is needed.
  SceneObjectHandle Select(int level);
  // For the level tracker's current level.
  SceneObjectHandle Select() override;
  // The level selection is never reset: throws platform::NotImplementedError.
  void Reset() override;

 private:
  platform::Random::State randomState;
};

// The selector's asset, set on the provider in the authoring tools. Each
// Initialize starts a fresh selector with a freshly seeded generator; the
// choices already made stay with the provider.
class LevelSelectorAdapter final
    : public SelectorAdapter<LevelSelector, LevelProvider, SceneObjectHandle, SceneObjectHandle> {
 public:
  SceneObjectHandle Select(int level) { return Selector->Select(level); }
  using SelectorAdapter::Select;
  void Initialize(LevelProvider& provider) override;
};

// The level catalogue as an authored asset: the level templates in play
// order, the special levels and the progression rule. A provider that
// refers to one takes these from it when it is initialised.
class LevelCatalogue final : public platform::DataAsset {
 public:
  std::vector<SceneObjectHandle> levels;
  std::vector<SpecialPiece> specialLevels;
  bool nonRandomProgression = false;

  void Describe(platform::FieldVisitor& visitor) override;
};

class LevelProvider : public Provider<LevelProvider, LevelSelectorAdapter, SceneObjectHandle> {
 public:
  using LevelSelector = Hypercasual::Core::LevelSelector;

  // The level catalogue, in play order; set in the authoring tools.
  std::vector<SceneObjectHandle> levels;
  // Templates forced at given level numbers; set in the authoring tools.
  std::vector<SpecialPiece> specialLevels;
  // Once the catalogue is used up, repeat it in order instead of choosing.
  // Default false.
  bool nonRandomProgression = false;
  // Optional; when set, Initialize takes the three fields above from it.
  platform::Handle<LevelCatalogue> catalogue;

  LevelProvider() = default;
  // A copy keeps the authored fields and none of the choices made.
  LevelProvider(const LevelProvider& other)
      : Provider(other),
        levels(other.levels),
        specialLevels(other.specialLevels),
        nonRandomProgression(other.nonRandomProgression),
        catalogue(other.catalogue) {}

  bool NonRandomProgression() const { return nonRandomProgression; }

  SceneObjectHandle Provide(int level);
  // The current level's template.
  SceneObjectHandle Provide() override;
  void Initialize() override;

  // Template identity to the last level at which it was chosen.
  const std::map<int, int>& Occurrency() const { return occurrency; }
  // Level number to the template chosen for it.
  const std::map<int, SceneObjectHandle>& Map() const { return map; }
  // Drops the choices made, for a catalogue read again: the selector then
  // chooses every level number afresh, as a new launch would.
  void ForgetChoices() {
    occurrency.clear();
    map.clear();
  }

  void Describe(platform::FieldVisitor& visitor) override;

 private:
  // Filled only by the selector, and only ever growing.
  std::map<int, int> occurrency;
  std::map<int, SceneObjectHandle> map;

  // Stands in for a selector asset the scene does not set.
  Owned<LevelSelectorAdapter> ownAdapter;

  friend class Hypercasual::Core::LevelSelector;
};

}  // namespace Hypercasual::Core

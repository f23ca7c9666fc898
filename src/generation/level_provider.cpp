/*
 * Picks the template for a level number and records the pick. A request passes from the provider
 * through its selector adapter to the selector, which reads the provider's lists and writes the
 * choices back into the provider, so they outlast the selector. A number with no choice yet is
 * reached by filling the gap before it in turn, since a choice depends on earlier ones. Initialize
 * must run before Provide, which follows the selector without testing it.
 */
#include "generation/level_provider.h"

#include <algorithm>
#include <stdexcept>

#include "generation/current_level.h"
#include "platform/log.h"

namespace Hypercasual::Core {

void LevelSelector::Initialize(LevelProvider& levelProvider) {
  Selector::Initialize(levelProvider);
  InitRandomState();
}

void LevelSelector::InitRandomState() { randomState = selection::SeededState(SEED); }

SceneObjectHandle LevelSelector::Select(int level) {
  LevelProvider& p = *provider;
  const int count = static_cast<int>(p.levels.size());

  // Past the end of the catalogue this mode wraps and records nothing: with 3 templates, level 5
  // gives (5 - 1) % 3 = 1, the second one. Levels within the catalogue still take the path below,
  // where special levels apply.
  if (p.nonRandomProgression && count < level) {
    if (count == 0) throw std::out_of_range("LevelProvider: the level catalogue is empty");
    return p.levels[static_cast<std::size_t>((level - 1) % count)];
  }
  if (level < 1) return {};
  if (auto found = p.map.find(level); found != p.map.end()) return found->second;

  // Numbers are filled from 1 upwards, so a choice depends only on the
  // catalogue, the special levels and the seed, never on the order of asking.
  selection::RandomStateScope scope(randomState);
  // The keys of the map run from 1 without gaps, so its size plus one is the first unfilled
  // number: with 4 stored and level 6 asked for, 5 and 6 are filled.
  for (int n = static_cast<int>(p.map.size()) + 1; n <= level; ++n) {
    std::vector<PieceWithDistance> candidates = selection::Candidates(n, p.levels, p.specialLevels, p.occurrency);
    if (candidates.empty()) throw std::out_of_range("LevelProvider: the level catalogue is empty");
    std::sort(candidates.begin(), candidates.end(), [](const PieceWithDistance& a, const PieceWithDistance& b) {
      if (a.Distance != b.Distance) return a.Distance > b.Distance;
      return a.Index > b.Index;
    });
    // Last: the never-chosen candidate that stands first in the list, if any.
    const PieceWithDistance* choice = &candidates.back();
    // Zero distances sort last, so a nonzero one here means that every candidate was chosen
    // before. The bound for the draw is then half the list, longest ago first: 5 candidates give
    // half = 2.
    if (choice->Distance != 0) {
      int half = static_cast<int>(static_cast<float>(candidates.size()) * 0.5f);
      choice = &candidates[static_cast<std::size_t>(platform::Random::Range(0, half))];
    }
    // Must be recorded before the next pass, which measures its distances from it.
    p.occurrency[selection::IdentityOf(choice->Template, p.levels, p.specialLevels)] = n;
    p.map[n] = choice->Template;
  }
  return p.map[level];
}

SceneObjectHandle LevelSelector::Select() { return Select(CurrentLevel()); }

void LevelSelector::Reset() { throw platform::NotImplementedError(); }

void LevelSelectorAdapter::Initialize(LevelProvider& provider) {
  Selector.Reset(std::make_unique<LevelSelector>());
  Selector->Initialize(provider);
}

void LevelCatalogue::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "levels", levels);
  platform::VisitField(visitor, "specialLevels", specialLevels);
  platform::VisitField(visitor, "nonRandomProgression", nonRandomProgression);
}

SceneObjectHandle LevelProvider::Provide(int level) { return selector->Selector->Select(level); }

SceneObjectHandle LevelProvider::Provide() { return selector->Selector->Select(); }

void LevelProvider::Initialize() {
  if (catalogue) {
    levels = catalogue->levels;
    specialLevels = catalogue->specialLevels;
    nonRandomProgression = catalogue->nonRandomProgression;
  }
  // The fallback has to be in place before the base Initialize, which skips a missing selector.
  if (!selector) {
    platform::Log::Warning(Owner().Path() + ": LevelProvider has no selector asset; using one of its own", this);
    selector = ownAdapter.Get();
  }
  Provider::Initialize();
}

void LevelProvider::Describe(platform::FieldVisitor& visitor) {
  Provider::Describe(visitor);
  platform::VisitField(visitor, "levels", levels);
  platform::VisitField(visitor, "specialLevels", specialLevels);
  platform::VisitField(visitor, "nonRandomProgression", nonRandomProgression);
  platform::VisitField(visitor, "catalogue", catalogue);
}

}  // namespace Hypercasual::Core

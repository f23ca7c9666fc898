// The scene's one owner of the skins and of the active skin. It picks the
// skin of the current level (a new one every `levelsPerSkin` levels, cycling
// through `skins`) and animates each change by publishing a blended skin
// every frame for `lerpTime` seconds. Scene objects follow it through its two
// events only (skin setters subscribe to one of them).
//
// Cost: while a change animates, one Skin::Lerp a frame (a new skin, a new
// gradient per gradient entry).
#pragma once

#include <memory>
#include <vector>

#include "core/scene_singleton.h"
#include "platform/event.h"
#include "platform/scene/routine.h"
#include "skins/skin.h"
#include "skins/skin_tag.h"

namespace Hypercasual::Core {

class SkinsManager : public SceneSingleton<SkinsManager> {
 public:
  enum class SkinChangeProcessType { Incremental = 0, Random = 1, Decremental = 2 };

  // Raised after every change with the new active skin.
  platform::Event<Skin*> OnActiveSkinChange;
  // Raised at every step of an animated change with the blended skin.
  platform::Event<Skin*> OnLerpingSkinChange;

  SkinsManager() = default;
  // A copy has the authored values and none of the run-time state.
  SkinsManager(const SkinsManager& other)
      : SceneSingleton(other),
        activeSkin(other.activeSkin),
        skins(other.skins),
        lerpTime(other.lerpTime),
        levelsPerSkin(other.levelsPerSkin),
        skinsTagManager(other.skinsTagManager) {}

  Skin* ActiveSkin() const { return activeSkin.Get(); }
  const std::vector<platform::Handle<Skin>>& Skins() const { return skins; }
  // Replaces the list, then switches to its first skin.
  void SetSkins(std::vector<platform::Handle<Skin>> value);
  // The list as stored, for the persistence manager: changing it changes no skin.
  std::vector<platform::Handle<Skin>>& SkinsInPlace() { return skins; }
  float LerpTime() const { return lerpTime; }
  Skin* LerpingSkin() const { return lerpingSkin_.get(); }
  // Whether an animated change is under way (its blends are still to come).
  bool IsLerping() const { return skinLerpProcess.Running(); }
  int LevelsPerSkin() const { return levelsPerSkin; }
  void SetLevelsPerSkin(int value) { levelsPerSkin = value; }
  int SelectedSkinIndex() const { return selectedSkinIndex; }
  const Hypercasual::Core::SkinsTagManager* SkinsTagManager() const { return skinsTagManager.Get(); }
  void SetSkinsTagManager(Hypercasual::Core::SkinsTagManager* catalogue) { skinsTagManager = catalogue; }
  void SetLerpTime(float seconds) { lerpTime = seconds; }
  void SetActiveSkinField(Skin* skin) { activeSkin = skin; }

  // ((level - 1) div levelsPerSkin) mod skin count; a levelsPerSkin below 1
  // counts as 1, and a level below 1 wraps backwards. With no skins: index
  // 0 and no skin.
  int GetSkinIndexForLevel(int level) const;
  Skin* GetSkinForLevel(int level) const;

  void ChangeSkin(Skin* skin, float seconds);
  void ChangeSkin(Skin* skin) { ChangeSkin(skin, LerpTime()); }
  // The skin at `index` wrapped into the list (-1 is the last); none with no skins.
  void ChangeSkin(int index);
  void ChangeSkin(SkinChangeProcessType type);

  // Skins made at run time (read back from the preference store) become the
  // list, or its entry `index` (an index outside the list changes nothing).
  // The manager owns them, and frees those of its own it no longer lists,
  // shows or animates from, so loading again and again keeps one set.
  // Changing the list changes no skin.
  void AdoptSkins(std::vector<std::unique_ptr<Skin>> made);
  void AdoptSkin(int index, std::unique_ptr<Skin> made);

  void Describe(platform::FieldVisitor& v) override;

 protected:
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  platform::Routine LerpSkin(platform::Handle<Skin> previous, float seconds);
  void FollowLevel();
  void FreeUnusedAdopted();

  // Authored. The active skin; may be set in the scene to animate from it at start.
  platform::Handle<Skin> activeSkin;
  int selectedSkinIndex = 0;
  // Authored: the skins in cycling order.
  std::vector<platform::Handle<Skin>> skins;
  // Authored: seconds an animated change lasts; 0 or less switches at once.
  float lerpTime = 0;
  // Authored: levels played with each skin, >= 1. Default 1.
  int levelsPerSkin = 1;
  // Authored: the tag catalogue.
  platform::Handle<Hypercasual::Core::SkinsTagManager> skinsTagManager;

  // Shared so that a step's blend outlives a change made by one of its own
  // listeners, which replaces LerpingSkin while the event still runs.
  std::shared_ptr<Skin> lerpingSkin_;
  platform::RoutineHandle skinLerpProcess;
  platform::Handle<Skin> lerpFrom_;  // the skin the running animation starts from
  std::vector<std::unique_ptr<Skin>> adopted_;
  platform::Subscriptions following_;  // the level changes, from the first frame until destroyed
};

}  // namespace Hypercasual::Core

/*
 * Keeps the active skin in step with the level and publishes the blends between the old skin and
 * the new. Choosing by level, index or step ends in ChangeSkin(Skin*, float), which stops a
 * running blend, starts one from the skin that was active and then raises OnActiveSkinChange.
 * LerpSkin is a coroutine that takes one step a frame. Skins made at run time are owned by
 * adopted_; the list, the active skin and the blend's start refer to them by handle.
 */
#include "skins/skins_manager.h"

#include <algorithm>
#include <string>

#include "core/level_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene/time.h"

namespace Hypercasual::Core {

void SkinsManager::SetSkins(std::vector<platform::Handle<Skin>> value) {
  skins = std::move(value);
  ChangeSkin(0);
}

// With levelsPerSkin 3 and 4 skins, level 8 gives 7 / 3 = 2, and level 13 gives 12 / 3 = 4, which
// wraps to 0. In C++ the remainder keeps the sign, so with levelsPerSkin 1 level 0 gives -1, which
// the last line turns into 3.
int SkinsManager::GetSkinIndexForLevel(int level) const {
  const int count = static_cast<int>(skins.size());
  if (count == 0) return 0;
  // A scene that authors levelsPerSkin below 1 gets 1 (warned of at the
  // first frame) rather than a division by zero.
  const int index = ((level - 1) / std::max(levelsPerSkin, 1)) % count;
  return index < 0 ? index + count : index;
}

Skin* SkinsManager::GetSkinForLevel(int level) const {
  if (skins.empty()) return nullptr;
  return skins[static_cast<std::size_t>(GetSkinIndexForLevel(level))].Get();
}

void SkinsManager::ChangeSkin(int index) {
  if (skins.empty()) return;
  const int count = static_cast<int>(skins.size());
  // A negative index counts back from the end of the list.
  const int i = (index % count + count) % count;
  selectedSkinIndex = i;
  ChangeSkin(skins[i].Get(), lerpTime);
}

// ChangeSkin(int) stores the wrapped index back, so steps go round: of 3 skins, 2 goes forward to
// 3 % 3 = 0, and 0 goes back to (3 - 1) % 3 = 2. Random may choose the skin already active.
void SkinsManager::ChangeSkin(SkinChangeProcessType type) {
  const int count = static_cast<int>(skins.size());
  switch (type) {
    case SkinChangeProcessType::Incremental:
      ++selectedSkinIndex;
      if (count > 0) ChangeSkin(selectedSkinIndex % count);
      break;
    case SkinChangeProcessType::Decremental:
      --selectedSkinIndex;
      if (count > 0) ChangeSkin((count + selectedSkinIndex) % count);
      break;
    case SkinChangeProcessType::Random:
      if (count > 0) ChangeSkin(platform::Random::Range(0, count));
      break;
  }
}

// With no previous skin there is nothing to blend from, so no routine starts and only
// OnActiveSkinChange is raised. A change made during a blend starts from the skin that was active,
// not from the blend last shown.
void SkinsManager::ChangeSkin(Skin* skin, float seconds) {
  platform::Handle<Skin> previous = activeSkin;
  activeSkin = skin;
  if (skinLerpProcess.Running()) StopRoutine(skinLerpProcess);
  skinLerpProcess = {};
  lerpFrom_ = previous;
  if (previous) skinLerpProcess = StartRoutine(LerpSkin(previous, seconds));
  OnActiveSkinChange.Invoke(activeSkin.Get());
}

platform::Routine SkinsManager::LerpSkin(platform::Handle<Skin> previous, float seconds) {
  // Every step blends toward the active skin as it is then; a blend needs
  // both ends, so the animation ends if either has gone.
  if (!previous || !activeSkin) co_return;
  std::shared_ptr<Skin> shown;
  // Avoids a division by zero below, yet still publishes one finished blend for listeners that
  // follow only OnLerpingSkinChange.
  if (seconds <= 0) {
    shown = lerpingSkin_ = Skin::Lerp(*previous, *activeSkin, 1);
    OnLerpingSkinChange.Invoke(shown.get());
    co_return;
  }
  float progress = 0;
  shown = lerpingSkin_ = Skin::Lerp(*previous, *activeSkin, 0);
  OnLerpingSkinChange.Invoke(shown.get());
  co_await platform::NextFrame{};
  while (previous && activeSkin) {
    // With seconds at 0.5 and frames of 0.25 s, progress runs 0, 0.5, 1, so three blends are
    // published.
    progress += platform::Time::DeltaTime() / seconds;
    shown = lerpingSkin_ = Skin::Lerp(*previous, *activeSkin, progress);
    OnLerpingSkinChange.Invoke(shown.get());
    if (progress >= 1) co_return;
    co_await platform::NextFrame{};
  }
}

void SkinsManager::AdoptSkins(std::vector<std::unique_ptr<Skin>> made) {
  skins.clear();
  for (auto& skin : made) {
    skins.emplace_back(skin.get());
    adopted_.push_back(std::move(skin));
  }
  FreeUnusedAdopted();
}

void SkinsManager::AdoptSkin(int index, std::unique_ptr<Skin> made) {
  if (index < 0 || index >= static_cast<int>(skins.size())) return;
  skins[static_cast<std::size_t>(index)] = made.get();
  adopted_.push_back(std::move(made));
  FreeUnusedAdopted();
}

// Call it after the list has changed, or new skins would count as unused. A skin kept only because
// it is active stays until a later call: adopting 3 skins while one of the previous 3 is active
// and nothing animates leaves 4 owned.
void SkinsManager::FreeUnusedAdopted() {
  auto used = [this](const Skin* skin) {
    if (skin == activeSkin.Get() || (IsLerping() && skin == lerpFrom_.Get())) return true;
    return std::any_of(skins.begin(), skins.end(), [skin](const platform::Handle<Skin>& s) { return s.Get() == skin; });
  };
  std::erase_if(adopted_, [&](const std::unique_ptr<Skin>& skin) { return !used(skin.get()); });
}

void SkinsManager::OnFirstFrame() {
  if (levelsPerSkin < 1) {
    platform::Log::Warning(
        Owner().Path() + ": SkinsManager.levelsPerSkin is " + std::to_string(levelsPerSkin) + "; it counts as 1", this);
  }
  if (skins.empty()) return;
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  ChangeSkin(GetSkinIndexForLevel(levels->LevelTracker().Level()));
  following_ = {levels->OnLevelChange().Connect(this, &SkinsManager::FollowLevel)};
}

void SkinsManager::OnDestroyed() {
  SceneSingleton::OnDestroyed();
  // The level manager may outlive this one; it must not call a destroyed manager.
  following_.Clear();
}

void SkinsManager::FollowLevel() {
  // The list may have been emptied since (loading a stored set of none).
  LevelManager* levels = LevelManager::Instance();
  if (levels && !skins.empty()) ChangeSkin(GetSkinIndexForLevel(levels->LevelTracker().Level()));
}

void SkinsManager::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "activeSkin", activeSkin);
  platform::VisitField(v, "skins", skins);
  platform::VisitField(v, "lerpTime", lerpTime);
  platform::VisitField(v, "levelsPerSkin", levelsPerSkin);
  platform::VisitField(v, "skinsTagManager", skinsTagManager);
}

}  // namespace Hypercasual::Core

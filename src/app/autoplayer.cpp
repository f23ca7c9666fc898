#include "app/autoplayer.h"

#include <algorithm>

#include "app/battle_view.h"
#include "battle/level_behaviour.h"
#include "core/level_manager.h"
#include "platform/render/camera.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/panels.h"
#include "ui/lose_panel.h"
#include "ui/win_panel.h"

namespace app {
namespace {

using State = LevelManager::LevelStateType;
}  // namespace

PlayerProfile& Autoplayer::Profile() {
  if (!profile) profile = MakeProfile(profileName, profileSeed);
  if (!profile) profile = MakeProfile(DEFAULT_PROFILE, profileSeed);
  return *profile;
}

void Autoplayer::Steer(const LevelBehaviour& level, float elapsed) {
  FingerPlan plan = Profile().Decide(LookAtBattle(level), elapsed);
  if (!plan.down) {
    if (finger.IsDown()) finger.Release();
    return;
  }
  platform::Camera* camera = platform::Camera::Main();
  if (!camera || !level.spawnPointPlayer) return;
  glm::vec3 spawn = level.spawnPointPlayer->GetTransform().Position();
  float x = std::clamp(plan.x, -PlayerProfile::TRACK_HALF_WIDTH, PlayerProfile::TRACK_HALF_WIDTH);
  glm::vec3 screen = camera->WorldToScreenPoint({x, spawn.y, spawn.z});
  glm::vec2 pixel{std::clamp(screen.x, 1.0f, static_cast<float>(platform::Screen::Width() - 1)),
                  std::clamp(screen.y, 1.0f, static_cast<float>(platform::Screen::Height() - 1))};
  if (finger.IsDown()) {
    finger.MoveTo(pixel);
  } else {
    finger.Press(pixel);
  }
}

void Autoplayer::TapResultButton() {
  platform::ui::Button* button = nullptr;
  if (auto* win = platform::ui::Panels::Get<WinPanel>(); win && win->IsOpen()) button = win->CloseButton.Get();
  if (auto* lose = platform::ui::Panels::Get<LosePanel>(); !button && lose && lose->IsOpen()) {
    button = lose->CloseButton.Get();
  }
  if (!button) return;
  if (auto* rect = button->GetComponent<platform::ui::LayoutRect>()) {
    platform::ui::Rect r = rect->ScreenRect();
    glm::vec2 centre = r.min + r.size * 0.5f;
    finger.Press(centre);
    finger.Release(centre);
  } else {
    button->Click();
  }
}

void Autoplayer::OnFrame() {
  LevelManager* manager = LevelManager::Instance();
  if (!manager) return;
  float dt = platform::Time::UnscaledDeltaTime();
  State state = manager->LevelState();
  switch (phase) {
    case Phase::Waiting:
      if (state == State::NotPlaying) {
        timer += dt;
        if (timer >= START_PAUSE) {
          // The first touch starts the level, whatever the profile does next.
          if (LevelBehaviour* level = CurrentLevel()) Steer(*level, 0);
          if (!finger.IsDown()) finger.Press({platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.3f});
          phase = Phase::Holding;
          steerTimer = 0;
        }
      }
      break;
    case Phase::Holding:
      if (state == State::Won || state == State::Lost) {
        if (finger.IsDown()) finger.Release();
        phase = Phase::Result;
        timer = 0;
      } else if (state == State::Playing) {
        steerTimer += dt;
        if (steerTimer >= Profile().Period()) {
          float elapsed = steerTimer;
          steerTimer = 0;
          if (LevelBehaviour* level = CurrentLevel()) Steer(*level, elapsed);
        }
      }
      break;
    case Phase::Result:
      if (state == State::NotPlaying) {
        phase = Phase::Waiting;
        timer = 0;
      } else {
        timer += dt;
        if (timer >= RESULT_PAUSE) {
          timer = 0;  // tap again a little later if this one did not take
          TapResultButton();
        }
      }
      break;
  }
}

}  // namespace app

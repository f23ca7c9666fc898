#include "app/autoplayer.h"

#include <algorithm>
#include <cmath>

#include "app/battle_view.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "core/input_panel.h"
#include "core/level_manager.h"
#include "platform/device/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/time.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/panels.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_system.h"
#include "ui/lose_panel.h"
#include "ui/win_panel.h"

namespace app {
namespace {

using State = LevelManager::LevelStateType;

// Whether a press at this screen point reaches the game's input panel (and
// so starts the level) rather than a control drawn over it, such as the
// start screen's music and sound buttons.
bool ReachesInput(glm::vec2 screen) {
  auto* input = platform::ui::Panels::Get<Hypercasual::Core::InputPanel>();
  if (!input) return true;
  platform::ui::Graphic* hit = platform::ui::UiSystem::Raycast(screen);
  if (!hit) return false;
  for (platform::SceneObject* o = &hit->Owner(); o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (dynamic_cast<platform::ui::PointerHandler*>(c.get()) && c->IsActiveAndEnabled()) {
        return o == &input->Owner();
      }
    }
  }
  return false;
}
}  // namespace

PlayerProfile& Autoplayer::Profile() {
  if (!profile) profile = MakeProfile(profileName, profileSeed);
  if (!profile) profile = MakeProfile(DEFAULT_PROFILE, profileSeed);
  return *profile;
}

LevelBehaviour* Autoplayer::Level() {
  LevelManager* manager = LevelManager::Instance();
  if (!manager || manager->LevelState() != State::Playing) {
    playing = nullptr;
    return CurrentLevel();
  }
  LevelBehaviour* level = playing.Get();
  if (!level || playingNumber != manager->Level() || !level->Owner().ActiveInHierarchy()) {
    level = CurrentLevel();
    playing = level;
    playingNumber = manager->Level();
  }
  return level;
}

void Autoplayer::Decide(const LevelBehaviour& level) {
  FingerPlan plan = Profile().Decide(LookAtBattle(level), sinceDecision);
  sinceDecision = 0;
  // Aimed at the spawner's grid, so the ray back from the screen lands on it.
  float x = std::round(plan.x / LevelBehaviour::SPAWN_X_GRID) * LevelBehaviour::SPAWN_X_GRID;
  targetX = std::clamp(x, -PlayerProfile::TRACK_HALF_WIDTH, PlayerProfile::TRACK_HALF_WIDTH);
  targetDown = plan.down;
  hasTarget = true;
}

bool Autoplayer::SteerDue(const LevelBehaviour& level, float dt) {
  float clock = level.SpawnClock();
  float half = level.spawnFrequency * 0.5f;
  bool due;
  if (clock < level.spawnFrequency) {
    // Halfway between two characters (the clock restarts at each one).
    due = clock >= half && (lastSpawnClock < half || clock < lastSpawnClock);
    steerTimer = 0;
  } else {
    steerTimer += dt;
    due = steerTimer >= STEER_PERIOD;
    if (due) steerTimer -= STEER_PERIOD;
  }
  lastSpawnClock = clock;
  return due;
}

void Autoplayer::PointAt(const LevelBehaviour& level, float x, bool start) {
  platform::Camera* camera = platform::Camera::Main();
  if (!camera || !level.spawnPointPlayer) return;
  glm::vec3 spawn = level.spawnPointPlayer->GetTransform().Position();
  // Only the x of where the ray meets the track counts. Once the camera has
  // followed the log forward, the spawn point itself is off the bottom of
  // the screen; a point clamped to the edge would meet the track elsewhere,
  // by an amount that depends on the screen's size and the camera. So the
  // finger goes over the first spot of the line x that is well on screen
  // (for the touch that starts the level, and not under a button: a press
  // there would toggle the sound and the level would never start).
  const float width = static_cast<float>(platform::Screen::Width());
  const float height = static_cast<float>(platform::Screen::Height());
  const float margin = std::min(width, height) * SCREEN_MARGIN;
  float toward = level.log ? level.log->GetTransform().Position().z : spawn.z;
  float stepZ = toward >= spawn.z ? 0.5f : -0.5f;
  glm::vec3 screen = camera->WorldToScreenPoint({x, spawn.y, spawn.z});
  for (float z = spawn.z; (toward - z) * stepZ > 0; z += stepZ) {
    screen = camera->WorldToScreenPoint({x, spawn.y, z});
    if (screen.z > 0 && screen.x >= margin && screen.x <= width - margin && screen.y >= margin &&
        screen.y <= height - margin && (!start || ReachesInput(screen))) {
      break;
    }
  }
  glm::vec2 pixel{std::clamp(screen.x, 1.0f, width - 1), std::clamp(screen.y, 1.0f, height - 1)};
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

platform::Routine Autoplayer::PointAtEndOfFrame(float x) {
  co_await platform::WaitEndOfFrame{};
  LevelManager* manager = LevelManager::Instance();
  if (!manager || phase != Phase::Holding || manager->LevelState() != State::Playing) co_return;
  if (LevelBehaviour* level = Level()) PointAt(*level, x);
}

// The start and the steering run on physics steps: the battle is looked at
// at the same moments at any frame rate.
void Autoplayer::OnPhysicsStep() {
  LevelManager* manager = LevelManager::Instance();
  if (!manager) return;
  if (adOverlay && adOverlay->Visible()) return;
  float dt = platform::Time::DeltaTime();
  State state = manager->LevelState();
  if (phase == Phase::Waiting && state == State::NotPlaying && !hasTarget) {
    timer += dt;
    if (timer >= START_PAUSE) {
      sinceDecision = 0;
      if (LevelBehaviour* level = Level()) {
        Decide(*level);
      } else {
        targetX = 0;
        hasTarget = true;
      }
      // The first touch starts the level, whatever the profile does next.
      targetDown = true;
    }
  } else if (phase == Phase::Holding && state == State::Playing) {
    sinceDecision += dt;
    LevelBehaviour* level = Level();
    if (level && SteerDue(*level, dt)) Decide(*level);
  }
}

void Autoplayer::LevelReplaced() {
  if (finger.IsDown()) finger.Release();
  phase = Phase::Waiting;
  timer = 0;
  hasTarget = false;
}

bool Autoplayer::DealWithAd() {
  if (!adOverlay || !adOverlay->Visible()) return false;
  if (finger.IsDown()) finger.Release();
  if (adOverlay->CanClose()) {
    glm::vec2 screen{static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())};
    platform::ui::Rect close = platform::AdOverlay::CloseRect(screen);
    adOverlay->Press(close.min + close.size * 0.5f, screen);
  }
  // The look at the start screen begins once the card is gone.
  timer = 0;
  hasTarget = false;
  return true;
}

void Autoplayer::OnFrame() {
  LevelManager* manager = LevelManager::Instance();
  if (!manager) return;
  if (DealWithAd()) return;
  float dt = platform::Time::UnscaledDeltaTime();
  State state = manager->LevelState();
  switch (phase) {
    case Phase::Waiting:
      if (state == State::NotPlaying && hasTarget) {
        hasTarget = false;
        if (LevelBehaviour* level = Level()) {
          PointAt(*level, targetX, true);
        } else {
          finger.Press({platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.3f});
        }
        if (finger.IsDown()) {
          phase = Phase::Holding;
          steerTimer = 0;
          lastSpawnClock = 0;
        }
      }
      break;
    case Phase::Holding:
      if (state == State::Won || state == State::Lost) {
        if (finger.IsDown()) finger.Release();
        phase = Phase::Result;
        timer = 0;
        framesSinceTap = TAP_FRAMES;
        hasTarget = false;
      } else if (state == State::Playing && hasTarget) {
        hasTarget = false;
        if (targetDown) {
          StartRoutine(PointAtEndOfFrame(targetX));
        } else if (finger.IsDown()) {
          finger.Release();
        }
      }
      break;
    case Phase::Result:
      if (state == State::NotPlaying) {
        phase = Phase::Waiting;
        timer = 0;
        hasTarget = false;
      } else {
        timer += dt;
        ++framesSinceTap;
        // Tap again a little later if this one did not take, but never while
        // the last one is still on its way: a second tap would land on the
        // next level's start screen and start the level behind the player's back.
        if (timer >= RESULT_PAUSE && framesSinceTap >= TAP_FRAMES) {
          timer -= RESULT_PAUSE;
          framesSinceTap = 0;
          TapResultButton();
        }
      }
      break;
  }
}

}  // namespace app

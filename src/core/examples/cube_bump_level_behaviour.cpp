/*
 * Drives the example level from a held press. Enabling subscribes the handlers, makes the cube the
 * shared camera target and measures the starting distance; after each frame's updates the cube
 * then moves and its remaining distance becomes a progress fraction. Managers and the panel are
 * looked up at each use, and whichever is absent is simply skipped.
 */
#include "core/examples/cube_bump_level_behaviour.h"

#include <algorithm>

#include "core/input_manager.h"
#include "core/level_manager.h"
#include "core/target_manager.h"
#include "platform/scene/time.h"
#include "ui/level_progress_panel.h"

namespace Hypercasual::Examples {

void CubeBumpLevelBehaviour::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "MoveSpeed", MoveSpeed);
  platform::VisitField(v, "cube", cube);
  platform::VisitField(v, "finishTransform", finishTransform);
}

void CubeBumpLevelBehaviour::OnEnabled() {
  if (InputManager* input = InputManager::Instance()) {
    subscriptions_.Add(input->ConnectOnTap(this, &CubeBumpLevelBehaviour::OnTap));
    subscriptions_.Add(input->ConnectOnInputStart(this, &CubeBumpLevelBehaviour::OnInputStart));
    subscriptions_.Add(input->ConnectOnInputEnd(this, &CubeBumpLevelBehaviour::OnInputEnd));
    subscriptions_.Add(input->ConnectOnInputMove(this, &CubeBumpLevelBehaviour::OnInputMove));
    subscriptions_.Add(input->ConnectOnInputMovePosition(this, &CubeBumpLevelBehaviour::OnInputMovePosition));
    subscriptions_.Add(input->ConnectOnSwipeLeft(this, &CubeBumpLevelBehaviour::OnSwipeLeft));
    subscriptions_.Add(input->ConnectOnSwipeRight(this, &CubeBumpLevelBehaviour::OnSwipeRight));
    subscriptions_.Add(input->ConnectOnSwipeUp(this, &CubeBumpLevelBehaviour::OnSwipeUp));
    subscriptions_.Add(input->ConnectOnSwipeDown(this, &CubeBumpLevelBehaviour::OnSwipeDown));
  }
  if (LevelManager* levels = LevelManager::Instance()) {
    subscriptions_.Add(levels->OnLevelStart.Connect(this, &CubeBumpLevelBehaviour::SetIndicator));
  }
  if (Core::TargetManager* targets = Core::TargetManager::Instance()) targets->SetTarget(cube.Get());
  // Measured in world z, as OnAfterFrame does. Without both objects the distance keeps its earlier
  // value, 0 at first.
  if (cube && finishTransform) {
    distanceToFinishOnStart = finishTransform->GetTransform().Position().z - cube->GetTransform().Position().z;
  }
}

// Dropping the handles ends the subscriptions, so enabling again doesn't connect each handler
// twice.
void CubeBumpLevelBehaviour::OnDisabled() { subscriptions_.Clear(); }

void CubeBumpLevelBehaviour::SetIndicator() {
  Core::LevelProgressPanel* panel = Core::LevelProgressPanel::Instance();
  if (!panel) return;
  panel->RegisterRaceIndicator(0, platform::Color(1, 0, 0, 1), 0);
  panel->RegisterRaceIndicator(1, platform::Color(1, 0.92f, 0.016f, 1), 0);
  // Stays at 0, since OnAfterFrame moves only indicators 0 and 1.
  panel->RegisterRaceIndicator(2, platform::Color(0, 1, 0, 1), 0);
}

void CubeBumpLevelBehaviour::OnAfterFrame() {
  InputManager* input = InputManager::Instance();
  if (!input || !input->HasInputStarted() || !cube || !finishTransform) return;
  platform::Transform& t = cube->GetTransform();
  // Scaled by frame time so speed doesn't depend on frame rate, and moved before progress is
  // computed so that this frame's step counts.
  t.SetLocalPosition(t.LocalPosition() + MoveSpeed * platform::Time::DeltaTime());
  // A finish level with the cube at enable time makes no progress rather than a division by zero.
  if (distanceToFinishOnStart == 0) return;
  // With a starting distance of 20 and 15 left, p is 1 - 15/20 = 0.25. A finish toward lower z
  // works too, since both distances are then negative and the signs cancel. Past the finish p
  // exceeds 1.
  float p = 1 - (finishTransform->GetTransform().Position().z - t.Position().z) / distanceToFinishOnStart;
  if (LevelManager* levels = LevelManager::Instance()) levels->SetProgress(p);
  if (Core::LevelProgressPanel* panel = Core::LevelProgressPanel::Instance()) {
    // The cube slides on past the finish while the finger stays down; the
    // marks stay on their bar as the level progress does.
    p = std::clamp(p, 0.0f, 1.0f);
    panel->UpdateRaceIndicatorProgress(0, p);
    // The second mark runs at half the cube's progress, so it ends at 0.5 when the cube finishes.
    panel->UpdateRaceIndicatorProgress(1, p * 0.5f);
  }
}

}  // namespace Hypercasual::Examples

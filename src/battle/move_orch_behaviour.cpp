/*
 * Puts the body at the start point's x on its first frame and hands it to a looping tween of two
 * legs, which does all the moving from then on.
 */
#include "battle/move_orch_behaviour.h"

#include "platform/tween/tweens.h"

void MoveOrchBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "body", body);
  platform::VisitField(visitor, "startPos", startPos);
  platform::VisitField(visitor, "endPos", endPos);
  platform::VisitField(visitor, "time", time);
}

void MoveOrchBehaviour::OnFirstFrame() {
  if (!body || !startPos || !endPos) return;
  platform::Transform& moved = body->GetTransform();
  // Both x values are read once, so moving an end point later does not change the path.
  float startX = startPos->GetTransform().Position().x;
  float endX = endPos->GetTransform().Position().x;
  glm::vec3 position = moved.Position();
  position.x = startX;
  moved.SetPosition(position);
  platform::TweenSequence sequence = platform::Tweens::Sequence();
  sequence.Append(platform::Tweens::MoveX(moved, endX, time).SetEase(platform::Ease::Linear))
      .Append(platform::Tweens::MoveX(moved, startX, time).SetEase(platform::Ease::Linear));
  // -1 repeats without end. A loop finishes at startX, where the next begins, so the body never
  // jumps; with a time of 3 a round trip takes 6 seconds.
  sequence.SetLoops(-1);
  // The body is met by the physics at the same place on the same step at any frame rate.
  sequence.SetUpdateInPhysicsSteps();
  mySequence.Start(sequence);
}

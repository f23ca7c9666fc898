/*
 * Makes the tweens that game code asks for: movements, scalings and punches of a transform, plus
 * sequences and delayed calls. A transform tween is a getter and a setter closure over the
 * transform, passed to a value or punch tween and then tied to the owning object as its target.
 * Sequences and delayed calls carry no values, so their cores are built here and added directly to
 * the current world's tween system, which advances them from its next tweens phase.
 */
#include "platform/tween/tweens.h"

#include "platform/scene/scene_object.h"

namespace platform::Tweens {
namespace {

// The closures hold a bare Transform pointer, so each transform tween must pass through here: the
// core checks the target before every write and stops once the object is destroyed. The target is
// also what Kill(target) matches on.
Tween OnTransform(Tween tween, Transform& transform) {
  tween.SetTarget(transform.Owner());
  return tween;
}

// One axis of a vector held by the transform, leaving the other axes to
// whoever else moves them.
template <class Get, class Set>
Tween Axis(Transform& transform, int axis, float to, float duration, Get get, Set set) {
  Transform* t = &transform;
  return OnTransform(detail::MakeValueTween<float>([t, axis, get] { return (t->*get)()[axis]; },
                                                   [t, axis, get, set](float v) {
                                                     // Read afresh on every write, so tweens of different
                                                     // axes can run together: with x at 3 and the vector
                                                     // now (1, 5, 0), this writes (3, 5, 0). A copy kept
                                                     // from the start would undo the other axes'
                                                     // movement.
                                                     glm::vec3 p = (t->*get)();
                                                     p[axis] = v;
                                                     (t->*set)(p);
                                                   },
                                                   to, duration),
                     transform);
}

// A whole vector held by the transform.
template <class Get, class Set>
Tween Whole(Transform& transform, const glm::vec3& to, float duration, Get get, Set set) {
  // Writes all three axes, so it overrides an Axis tween of the same vector that advanced earlier
  // in the frame.
  Transform* t = &transform;
  return OnTransform(detail::MakeValueTween<glm::vec3>([t, get] { return glm::vec3((t->*get)()); },
                                                       [t, set](const glm::vec3& v) { (t->*set)(v); }, to, duration),
                     transform);
}

using WorldGet = glm::vec3 (Transform::*)() const;
using WorldSet = void (Transform::*)(const glm::vec3&);
using LocalGet = const glm::vec3& (Transform::*)() const;

// World position is returned by value, the local vectors by const reference, hence two getter
// types.
constexpr WorldGet kPosition = &Transform::Position;
constexpr WorldSet kSetPosition = &Transform::SetPosition;
constexpr LocalGet kLocalPosition = &Transform::LocalPosition;
constexpr WorldSet kSetLocalPosition = &Transform::SetLocalPosition;
constexpr LocalGet kLocalScale = &Transform::LocalScale;
constexpr WorldSet kSetLocalScale = &Transform::SetLocalScale;

}  // namespace

// The default belongs to the current world's system, so another world starts again from OutQuad.
Ease DefaultEase() { return TweenSystem::Current().DefaultEase(); }
void SetDefaultEase(Ease ease) { TweenSystem::Current().SetDefaultEase(ease); }

Tween Move(Transform& transform, const glm::vec3& to, float duration) {
  return Whole(transform, to, duration, kPosition, kSetPosition);
}

Tween MoveX(Transform& transform, float x, float duration) {
  return Axis(transform, 0, x, duration, kPosition, kSetPosition);
}
Tween MoveY(Transform& transform, float y, float duration) {
  return Axis(transform, 1, y, duration, kPosition, kSetPosition);
}
Tween MoveZ(Transform& transform, float z, float duration) {
  return Axis(transform, 2, z, duration, kPosition, kSetPosition);
}

Tween LocalMove(Transform& transform, const glm::vec3& to, float duration) {
  return Whole(transform, to, duration, kLocalPosition, kSetLocalPosition);
}

Tween LocalMoveX(Transform& transform, float x, float duration) {
  return Axis(transform, 0, x, duration, kLocalPosition, kSetLocalPosition);
}
Tween LocalMoveY(Transform& transform, float y, float duration) {
  return Axis(transform, 1, y, duration, kLocalPosition, kSetLocalPosition);
}
Tween LocalMoveZ(Transform& transform, float z, float duration) {
  return Axis(transform, 2, z, duration, kLocalPosition, kSetLocalPosition);
}

Tween Scale(Transform& transform, const glm::vec3& to, float duration) {
  return Whole(transform, to, duration, kLocalScale, kSetLocalScale);
}

// The same factor on every axis: 2 becomes (2, 2, 2).
Tween Scale(Transform& transform, float to, float duration) { return Scale(transform, glm::vec3(to), duration); }

Tween PunchScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return OnTransform(
      detail::MakePunch<glm::vec3>([t] { return t->LocalScale(); }, [t](const glm::vec3& s) { t->SetLocalScale(s); },
                                   strength, duration, vibrato, elasticity),
      transform);
}

Tween PunchPosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato, float elasticity) {
  Transform* t = &transform;
  return OnTransform(detail::MakePunch<glm::vec3>([t] { return t->LocalPosition(); },
                                                  [t](const glm::vec3& p) { t->SetLocalPosition(p); }, strength,
                                                  duration, vibrato, elasticity),
                     transform);
}

TweenSequence Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenSystem::Current().Add(core);
  return TweenSequence(core);
}

Tween DelayedCall(float seconds, TweenCallback call) {
  auto core = std::make_shared<detail::CallCore>();
  // The wait is the duration, not the delay. Zero or a negative time still waits for the tween's
  // first advance; the call never runs inside this function.
  core->duration = std::max(0.0f, seconds);
  // As the completion callback it runs once after the last loop: 0.5 seconds with SetLoops(3)
  // calls at 1.5. Setting OnComplete on the returned handle replaces it, and Kill() without
  // `complete` cancels it.
  core->onComplete = std::move(call);
  TweenSystem::Current().Add(core);
  return Tween(core);
}

// Tweens inside a sequence are passed over and not counted.
int Kill(const Object& target, bool complete) { return TweenSystem::Current().Kill(target, complete); }
int KillAll(bool complete) { return TweenSystem::Current().KillAll(complete); }

}  // namespace platform::Tweens

// Making tweens: the calls game code uses.
//
//   Tweens::MoveY(transform, 1.0f, 0.2f).OnComplete([this] { canMove = true; });
//   Tweens::Scale(transform, glm::vec3(2.0f), 0.2f);
//   Tweens::PunchScale(transform, glm::vec3(0.5f), 0.2f, 10, 1.0f);
//   Tweens::To([this] { return score; }, [this](int v) { SetScore(v); }, 40, 0.3f);
//   Tweens::DelayedCall(2.5f, [this] { Destroy(Owner()); }).SetTarget(Owner());
//
// A tween made here plays at once: it reads its start values in its first
// frame and then runs with the default ease, in game time, once, and is
// removed when complete; the handle's settings change that. Durations and
// delays are seconds; a negative duration counts as 0 (the tween jumps to its
// end in its first frame).
#pragma once

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tween_system.h"
#include "platform/tween/value_tween.h"

namespace platform {

namespace detail {

// The value type a getter returns.
template <class Get>
using ValueOf = std::decay_t<std::invoke_result_t<Get&>>;

template <class W>
concept HasAlpha = requires(W& w, float a) {
  static_cast<float>(w.Alpha());
  w.SetAlpha(a);
};

template <class R>
concept HasAnchoredPosition = requires(R& r, const glm::vec2& p) {
  static_cast<glm::vec2>(r.AnchoredPosition());
  r.SetAnchoredPosition(p);
};

template <class T, class Get, class Set>
Tween MakeValueTween(Get get, Set set, const T& end, float duration) {
  TweenSystem& system = TweenSystem::Current();
  auto core = std::make_shared<ValueTweenOf<T, Get, Set>>(system.DefaultEase(), end, std::move(get), std::move(set));
  core->duration = std::max(0.0f, duration);
  system.Add(core);
  return Tween(core);
}

template <class T, class Get, class Set>
Tween MakePunch(Get get, Set set, const T& strength, float duration, int vibrato, float elasticity) {
  auto core =
      std::make_shared<PunchTweenOf<T, Get, Set>>(strength, vibrato, elasticity, std::move(get), std::move(set));
  core->duration = std::max(0.0f, duration);
  TweenSystem::Current().Add(core);
  return Tween(core);
}

}  // namespace detail

namespace Tweens {

// The ease of tweens that set none (OutQuad unless changed), for tweens
// made from now on in the current world.
Ease DefaultEase();
void SetDefaultEase(Ease ease);

// --- Transforms; each tween targets the transform's scene object.

// World position, and one of its axes (the other axes stay free for other
// tweens or code).
Tween Move(Transform& transform, const glm::vec3& to, float duration);
Tween MoveX(Transform& transform, float x, float duration);
Tween MoveY(Transform& transform, float y, float duration);
Tween MoveZ(Transform& transform, float z, float duration);
// Local position, and one of its axes.
Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween LocalMoveX(Transform& transform, float x, float duration);
Tween LocalMoveY(Transform& transform, float y, float duration);
Tween LocalMoveZ(Transform& transform, float z, float duration);
// Local scale; a number scales all three axes to it.
Tween Scale(Transform& transform, const glm::vec3& to, float duration);
Tween Scale(Transform& transform, float to, float duration);
// Shakes the local scale (or local position) around where it stands and
// ends exactly there: `vibrato` oscillations over the duration (at least
// 1), first toward +strength, the amplitude falling to 0, swinging back past
// the start by `elasticity` (0..1) of the forward swing. Never further than
// `strength` from the start. Another tween of the same value may run at the
// same time: the punch rides on it. Linear unless an ease is set.
Tween PunchScale(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
Tween PunchPosition(Transform& transform, const glm::vec3& strength, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

// --- Any value through a getter and a setter: float, int (rounded), double,
// glm::vec2/3/4 or Color. The value type is what the getter returns. Give the
// tween a target (SetTarget) when the getter or setter reaches an object that
// may be destroyed.
template <class Get, class Set>
Tween To(Get get, Set set, const detail::ValueOf<Get>& end, float duration) {
  return detail::MakeValueTween<detail::ValueOf<Get>>(std::move(get), std::move(set), end, duration);
}

template <class Get, class Set>
Tween Punch(Get get, Set set, const detail::ValueOf<Get>& strength, float duration, int vibrato = 10,
            float elasticity = 1.0f) {
  return detail::MakePunch<detail::ValueOf<Get>>(std::move(get), std::move(set), strength, duration, vibrato,
                                                 elasticity);
}

// An alpha (0 transparent .. 1 opaque) through its getter and setter.
template <class Get, class Set>
Tween Fade(Get get, Set set, float alpha, float duration) {
  return detail::MakeValueTween<float>(std::move(get), std::move(set), alpha, duration);
}

// Anything with Alpha() and SetAlpha(float): labels, images. The tween
// targets it when it is an engine object.
template <class Widget>
requires detail::HasAlpha<Widget> Tween Fade(Widget& widget, float alpha, float duration) {
  Widget* w = &widget;
  Tween tween = Fade([w] { return static_cast<float>(w->Alpha()); }, [w](float a) { w->SetAlpha(a); }, alpha, duration);
  if constexpr (std::is_base_of_v<Object, Widget>) tween.SetTarget(widget);
  return tween;
}

// The anchored position of a layout rectangle through its getter and setter.
template <class Get, class Set>
Tween AnchoredMove(Get get, Set set, const glm::vec2& to, float duration) {
  return detail::MakeValueTween<glm::vec2>(std::move(get), std::move(set), to, duration);
}

// Anything with AnchoredPosition() and SetAnchoredPosition(vec2).
template <class Rect>
requires detail::HasAnchoredPosition<Rect> Tween AnchoredMove(Rect& rect, const glm::vec2& to, float duration) {
  Rect* r = &rect;
  Tween tween = AnchoredMove([r] { return static_cast<glm::vec2>(r->AnchoredPosition()); },
                             [r](const glm::vec2& p) { r->SetAnchoredPosition(p); }, to, duration);
  if constexpr (std::is_base_of_v<Object, Rect>) tween.SetTarget(rect);
  return tween;
}

// --- Timelines and calls

// An empty sequence, playing once, Linear; fill it in the frame it is made.
TweenSequence Sequence();
// Calls `call` after `seconds` (game time unless SetUpdate(true)). Give it
// the object it works on as target so that it is dropped with it.
Tween DelayedCall(float seconds, TweenCallback call);

// Kills the tweens and sequences made here whose target is `target`;
// returns how many.
int Kill(const Object& target, bool complete = false);
int KillAll(bool complete = false);

}  // namespace Tweens
}  // namespace platform

// Tweens of one value read and written through a getter and a setter, and
// punches that shake a value around where it stands.
#pragma once

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>

#include "platform/color.h"
#include "platform/tween/tween_core.h"

namespace platform {

// The values a tween can carry: a way from a to b (`t` may leave 0..1 on
// overshooting eases) and a sum, for relative tweens.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline double TweenLerp(double a, double b, float t) { return a + (b - a) * static_cast<double>(t); }
// Whole numbers round to the nearest.
inline int TweenLerp(int a, int b, float t) {
  return static_cast<int>(std::lround(a + (static_cast<double>(b) - a) * static_cast<double>(t)));
}
inline glm::vec2 TweenLerp(const glm::vec2& a, const glm::vec2& b, float t) { return a + (b - a) * t; }
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) { return Lerp(a, b, t); }

template <class T>
T TweenAdd(const T& a, const T& b) {
  return a + b;
}
inline Color TweenAdd(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

namespace detail {

template <class T>
class ValueTween : public TweenCore {
 public:
  ValueTween(Ease curve, const T& end) : TweenCore(curve), endGiven_(end) {}

  void ChangeStart(const T& start) {
    start_ = start;
    startSet_ = true;
    ResolveEnd();
  }
  void ChangeEnd(const T& end, bool startFromCurrent) {
    endGiven_ = end;
    if (startFromCurrent && !OwnTargetGone()) {
      start_ = Read();
      startSet_ = true;
    }
    ResolveEnd();
  }
  // Meaningful once started or given a start value.
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return started_ ? end_ : endGiven_; }

 protected:
  virtual T Read() = 0;
  virtual void Write(const T& value) = 0;

  void Begin() override {
    if (!startSet_) start_ = Read();
    startSet_ = true;
    ResolveEnd();
  }
  void Render(long long, double, float eased) override {
    // The ends are written as given, not as a sum that may round.
    if (eased == 1) {
      Write(end_);
    } else if (eased == 0) {
      Write(start_);
    } else {
      Write(TweenLerp(start_, end_, eased));
    }
  }
  void RewindValues() override { Write(start_); }

 private:
  void ResolveEnd() {
    if (startSet_) end_ = relative ? TweenAdd(start_, endGiven_) : endGiven_;
  }

  T start_{};
  T end_{};
  T endGiven_;
  bool startSet_ = false;
};

template <class T, class Get, class Set>
class ValueTweenOf final : public ValueTween<T> {
 public:
  ValueTweenOf(Ease curve, const T& end, Get get, Set set)
      : ValueTween<T>(curve, end), get_(std::move(get)), set_(std::move(set)) {}

 protected:
  T Read() override { return static_cast<T>(get_()); }
  void Write(const T& value) override { set_(value); }

 private:
  Get get_;
  Set set_;
};

// Shakes the value around its base by `strength` x PunchCurve. When
// something else moves the value meanwhile (a scale tween running at the
// same time), the punch rides on the new value instead of pulling it back,
// so both can run together and the value ends where the other left it.
template <class T>
class PunchTween : public TweenCore {
 public:
  PunchTween(const T& strength, int vibrato, float elasticity)
      : TweenCore(Ease::Linear), strength_(strength), vibrato_(vibrato), elasticity_(elasticity) {}

 protected:
  virtual T Read() = 0;
  virtual void Write(const T& value) = 0;

  void Begin() override {
    base_ = Read();
    written_ = base_;
  }
  void Render(long long, double, float eased) override {
    const T current = Read();
    if (!(current == written_)) base_ = current;
    written_ = (eased >= 1 || eased <= 0) ? base_ : base_ + strength_ * PunchCurve(eased, vibrato_, elasticity_);
    Write(written_);
  }
  void RewindValues() override {
    written_ = base_;
    Write(base_);
  }

 private:
  T strength_;
  int vibrato_;
  float elasticity_;
  T base_{};
  T written_{};
};

template <class T, class Get, class Set>
class PunchTweenOf final : public PunchTween<T> {
 public:
  PunchTweenOf(const T& strength, int vibrato, float elasticity, Get get, Set set)
      : PunchTween<T>(strength, vibrato, elasticity), get_(std::move(get)), set_(std::move(set)) {}

 protected:
  T Read() override { return static_cast<T>(get_()); }
  void Write(const T& value) override { set_(value); }

 private:
  Get get_;
  Set set_;
};

}  // namespace detail
}  // namespace platform

// Authored bounds that code draws random values from (reward scatter,
// decoration shifts). Every draw uses the shared generator, platform::Random.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/fields.h"

template <class TValue>
class Range : public platform::Serializable {
 public:
  TValue Min{};
  TValue Max{};

  Range() = default;
  Range(TValue min, TValue max) : Min(min), Max(max) {}

  virtual TValue GetRandom() const = 0;

  void Describe(platform::FieldVisitor& v) override {
    platform::VisitField(v, "Min", Min);
    platform::VisitField(v, "Max", Max);
  }

 protected:
  // Copied only as part of a concrete range, never sliced through the base.
  Range(const Range&) = default;
  Range& operator=(const Range&) = default;
};

class RangeFloat : public Range<float> {
 public:
  RangeFloat() = default;
  RangeFloat(float min, float max) : Range(min, max) {}
  RangeFloat(const RangeFloat&) = default;
  RangeFloat& operator=(const RangeFloat&) = default;

  // Uniform in [Min, Max], both ends included.
  float GetRandom() const override;
  // `value` limited to [Min, Max]; with Min above Max, values below Min give
  // Min and the rest give Max.
  float Clamp(float value) const;
};

class RangeInt : public Range<int> {
 public:
  RangeInt() = default;
  RangeInt(int min, int max) : Range(min, max) {}
  RangeInt(const RangeInt&) = default;
  RangeInt& operator=(const RangeInt&) = default;

  // Uniform in [Min, Max): Max excluded; Min when Max is not above Min.
  int GetRandom() const override;
};

template <class TVector>
class RangeVector : public Range<TVector> {
 public:
  RangeVector() = default;
  RangeVector(TVector min, TVector max) : Range<TVector>(min, max) {}

  // Min + (Max - Min) * t for one uniform t in [0, 1]: all components move together.
  virtual TVector GetRandomPointOnLine() const = 0;

 protected:
  RangeVector(const RangeVector&) = default;
  RangeVector& operator=(const RangeVector&) = default;
};

class RangeVector2 : public RangeVector<glm::vec2> {
 public:
  RangeVector2() = default;
  RangeVector2(glm::vec2 min, glm::vec2 max) : RangeVector(min, max) {}
  RangeVector2(const RangeVector2&) = default;
  RangeVector2& operator=(const RangeVector2&) = default;

  // Each component drawn on its own as in RangeFloat, x first.
  glm::vec2 GetRandom() const override;
  glm::vec2 GetRandomPointOnLine() const override;
};

class RangeVector3 : public RangeVector<glm::vec3> {
 public:
  RangeVector3() = default;
  RangeVector3(glm::vec3 min, glm::vec3 max) : RangeVector(min, max) {}
  RangeVector3(const RangeVector3&) = default;
  RangeVector3& operator=(const RangeVector3&) = default;

  // Each component drawn on its own as in RangeFloat, in the order x, y, z.
  glm::vec3 GetRandom() const override;
  glm::vec3 GetRandomPointOnLine() const override;
};

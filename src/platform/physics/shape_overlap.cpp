#include "platform/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

struct Segment {
  btVector3 a;
  btVector3 b;
};

// A box as its transform and half extents; the library's margin lies inside them.
struct Box {
  btTransform transform;
  btVector3 half;
};

Segment CapsuleSegment(const btCapsuleShape& capsule, const btTransform& t) {
  btVector3 axis(0, 0, 0);
  axis[capsule.getUpAxis()] = capsule.getHalfHeight();
  return {t * -axis, t * axis};
}

btScalar PointBoxDistance2(const btVector3& local, const btVector3& half) {
  btScalar d = 0;
  for (int i = 0; i < 3; ++i) {
    btScalar e = std::abs(local[i]) - half[i];
    if (e > 0) d += e * e;
  }
  return d;
}

// The squared distance of the closest points of two segments (either may be a point).
btScalar SegmentSegmentDistance2(const Segment& s1, const Segment& s2) {
  btVector3 d1 = s1.b - s1.a;
  btVector3 d2 = s2.b - s2.a;
  btVector3 r = s1.a - s2.a;
  btScalar a = d1.length2();
  btScalar e = d2.length2();
  btScalar f = d2.dot(r);
  constexpr btScalar TINY = btScalar(1e-12);
  btScalar s = 0;
  btScalar t = 0;
  if (a <= TINY && e <= TINY) return r.length2();
  if (a <= TINY) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    btScalar c = d1.dot(r);
    if (e <= TINY) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      btScalar b = d1.dot(d2);
      btScalar denominator = a * e - b * b;
      s = denominator > TINY ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((s1.a + d1 * s) - (s2.a + d2 * t)).length2();
}

// Whether a segment comes within `radius` of a box: the squared distance to
// a box is convex along a segment, so its least value is found by narrowing.
bool SegmentNearBox(const Segment& world, const Box& box, btScalar radius) {
  btTransform inverse = box.transform.inverse();
  btVector3 a = inverse * world.a;
  btVector3 b = inverse * world.b;
  btScalar r2 = radius * radius;
  // Outside the box grown by the radius on one side for the whole segment: apart.
  for (int i = 0; i < 3; ++i) {
    btScalar reach = box.half[i] + radius;
    if ((a[i] >= reach && b[i] >= reach) || (a[i] <= -reach && b[i] <= -reach)) return false;
  }
  if (PointBoxDistance2(a, box.half) < r2 || PointBoxDistance2(b, box.half) < r2) return true;
  btVector3 ab = b - a;
  btScalar lo = 0;
  btScalar hi = 1;
  for (int i = 0; i < 40; ++i) {
    btScalar m1 = lo + (hi - lo) / 3;
    btScalar m2 = hi - (hi - lo) / 3;
    btScalar f1 = PointBoxDistance2(a + ab * m1, box.half);
    if (f1 < r2) return true;
    btScalar f2 = PointBoxDistance2(a + ab * m2, box.half);
    if (f2 < r2) return true;
    if (f1 < f2) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return false;
}

struct Shape {
  enum Kind { Sphere, Capsule, Box } kind;
  btTransform transform;
  btScalar radius = 0;  // sphere, capsule
  Segment segment;      // capsule (a point for a sphere)
  btVector3 half;       // box
};

std::optional<Shape> Describe(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  const btTransform& t = object.getWorldTransform();
  Shape s{Shape::Sphere, t, 0, {t.getOrigin(), t.getOrigin()}, btVector3(0, 0, 0)};
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      s.radius = static_cast<const btSphereShape*>(shape)->getRadius();
      return s;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      s.kind = Shape::Capsule;
      s.radius = capsule->getRadius();
      s.segment = CapsuleSegment(*capsule, t);
      return s;
    }
    case BOX_SHAPE_PROXYTYPE:
      s.kind = Shape::Box;
      s.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return s;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<bool> SimpleShapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  std::optional<Shape> x = Describe(a);
  std::optional<Shape> y = Describe(b);
  if (!x || !y) return std::nullopt;
  if (x->kind == Shape::Box && y->kind == Shape::Box) return std::nullopt;  // the library has a box-box test of its own
  if (x->kind == Shape::Box) std::swap(x, y);
  if (y->kind == Shape::Box) {
    // A sphere is a capsule whose segment is a point.
    return SegmentNearBox(x->segment, Box{y->transform, y->half}, x->radius);
  }
  btScalar reach = x->radius + y->radius;
  return SegmentSegmentDistance2(x->segment, y->segment) < reach * reach;
}

}  // namespace platform

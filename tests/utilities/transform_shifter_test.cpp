/*
 * Checks the components that move, turn or scale an object by a drawn amount. The shifting tests
 * build a fresh world for each case, add a shifter, set its fields and only then run a frame,
 * because the start shift happens in the first frame and uses the fields as they stand by then.
 * Randomness is held in check by a range with equal bounds, by statistics over many objects, or by
 * reseeding the generator and replaying its draws. The last test runs no frame and visits the
 * authored fields for their names, order and defaults.
 */
#include "utilities/transform_shifter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/scene/world.h"

namespace {

using platform::Space;

// Compares axis by axis with EXPECT, so one failure reports all the wrong axes and the test goes
// on.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// With both bounds equal, a draw has only one possible result, which lets a test name the exact
// outcome.
RangeVector3 Exactly(glm::vec3 value) { return RangeVector3(value, value); }

// Has no behaviour; it only has to be still there after a shifter has removed itself.
class Bystander : public platform::Component {};

TEST(TransformShifterTest, PositionShiftAddsToLocalOrWorldPosition) {
  struct Case {
    bool local;
    // From (1, 1, 1), the local case adds (1, 2, 3) and gives (2, 3, 4); the world case adds (0.5,
    // 1, 1.5) and gives (1.5, 2, 2.5).
    glm::vec3 expectedLocal;
  };
  // Parent at (10, 0, 0) scaled 2: a world offset of (1, 2, 3) is half that locally.
  for (const Case& c : {Case{true, {2, 3, 4}}, Case{false, {1.5f, 2, 2.5f}}}) {
    SCOPED_TRACE(c.local);
    platform::World world;
    platform::SceneObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    platform::SceneObject& object = parent.CreateChild("Rock");
    object.GetTransform().SetLocalPosition({1, 1, 1});
    auto& shifter = object.AddComponent<TransformPositionShifter>();
    shifter.range = Exactly({1, 2, 3});
    shifter.local = c.local;
    world.Frame(1.0f / 60.0f);
    ExpectNear(object.GetTransform().LocalPosition(), c.expectedLocal, "local position");
  }
}

TEST(TransformShifterTest, RotationShiftTurnsAboutOwnOrWorldAxes) {
  struct Case {
    Space space;
    // Self: the pitch takes forward from (1, 0, 0) down to (0, -1, 0) and up to (1, 0, 0). World:
    // forward already lies on the x axis and stays there, so only up shows the turn, from (0, 1,
    // 0) to (0, 0, 1).
    glm::vec3 forward, up;
  };
  // Yawed 90 degrees, then pitched 90 about x: its own x axis is the world's -z.
  const Case cases[] = {
      {Space::Self, {0, -1, 0}, {1, 0, 0}},
      {Space::World, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    platform::World world;
    platform::SceneObject& object = world.CreateObject("Sign");
    object.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& shifter = object.AddComponent<TransformRotationShifter>();
    shifter.range = Exactly({90, 0, 0});
    shifter.space = c.space;
    world.Frame(1.0f / 60.0f);
    ExpectNear(object.GetTransform().Forward(), c.forward, "forward");
    ExpectNear(object.GetTransform().Up(), c.up, "up");
  }
}

TEST(TransformShifterTest, UniformScalingAddsOneAmountToEveryAxis) {
  for (bool uniform : {true, false}) {
    SCOPED_TRACE(uniform);
    platform::World world;
    std::vector<platform::SceneObject*> objects;
    // Thirty objects give enough draws to tell one shared amount from three separate ones without
    // fixing a seed.
    for (int i = 0; i < 30; ++i) {
      platform::SceneObject& object = world.CreateObject("Bush");
      // Unequal starting axes tell adding from multiplying: a common factor of 1.5 would add (0.5,
      // 1, 1.5), which counts as unequal below.
      object.GetTransform().SetLocalScale({1, 2, 3});
      auto& shifter = object.AddComponent<TransformScaleShifter>();
      shifter.range = RangeVector3({0, 0, 0}, {1, 1, 1});
      shifter.uniformScaling = uniform;
      objects.push_back(&object);
    }
    world.Frame(1.0f / 60.0f);
    int unequal = 0;
    // Each starts at the opposite end of the 0 to 1 range, so the first amounts measured pull both
    // into place.
    float smallest = 1, largest = 0;
    for (platform::SceneObject* object : objects) {
      const glm::vec3 added = object->GetTransform().LocalScale() - glm::vec3(1, 2, 3);
      for (int axis = 0; axis < 3; ++axis) {
        // The slack absorbs rounding from adding the amount to the scale and subtracting the start
        // again.
        ASSERT_GE(added[axis], -1e-6f);
        ASSERT_LE(added[axis], 1 + 1e-6f);
      }
      // Comparing x with y and with z is enough, since y and z cannot differ clearly while both
      // match x.
      if (std::fabs(added.x - added.y) > 1e-5f || std::fabs(added.x - added.z) > 1e-5f) ++unequal;
      smallest = std::min(smallest, added.x);
      largest = std::max(largest, added.x);
    }
    EXPECT_LT(smallest + 0.2f, largest);  // the amount is drawn, not fixed
    if (uniform) {
      EXPECT_EQ(unequal, 0);
    } else {
      // Separate draws almost never agree to 1e-5, so nearly all 30 should count; the bound leaves
      // room for chance.
      EXPECT_GT(unequal, 25);
    }
  }
}

TEST(TransformShifterTest, WithoutShiftOnStartNothingHappensAndTheShifterStays) {
  for (bool autoDestroy : {true, false}) {
    SCOPED_TRACE(autoDestroy);
    platform::World world;
    platform::SceneObject& object = world.CreateObject("Rock");
    auto& shifter = object.AddComponent<TransformPositionShifter>();
    shifter.range = Exactly({1, 0, 0});
    shifter.shiftOnStart = false;
    shifter.autoDestroyOnshift = autoDestroy;
    // Runs well past the first frame, so a shift that came late would show too.
    world.RunFor(0.5f);
    ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 0}, "not shifted");
    // An ASSERT, because the next step calls through this reference and must not do so if the
    // component is gone.
    ASSERT_EQ(object.GetComponent<TransformPositionShifter>(), &shifter);
    shifter.Shift();  // from outside, still possible
    ExpectNear(object.GetTransform().LocalPosition(), {1, 0, 0}, "shifted on request");
    world.RunFor(0.5f);
    // Holds with autoDestroy set as well: a shift requested from outside does not remove the
    // shifter.
    EXPECT_EQ(object.GetComponent<TransformPositionShifter>(), &shifter);
  }
}

TEST(TransformShifterTest, ShiftsOnceOnTheFirstFrameAndAutoDestroyRemovesOnlyTheShifter) {
  for (bool autoDestroy : {true, false}) {
    SCOPED_TRACE(autoDestroy);
    platform::World world;
    platform::SceneObject& object = world.CreateObject("Rock");
    platform::SceneObject& child = object.CreateChild("Moss");
    object.AddComponent<Bystander>();
    auto& shifter = object.AddComponent<TransformPositionShifter>();
    shifter.range = Exactly({0, 0, 2});
    shifter.autoDestroyOnshift = autoDestroy;
    // Handles are taken before the frame because the plain reference to the shifter may not be
    // used once it is destroyed, while a handle can still be tested.
    platform::Handle<platform::SceneObject> objectHandle(&object);
    platform::Handle<platform::SceneObject> childHandle(&child);
    platform::Handle<TransformPositionShifter> shifterHandle(&shifter);

    world.Frame(1.0f / 60.0f);
    ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 2}, "after the first frame");
    // A shifter that stays must not shift again in later frames; a second shift would put z at 4.
    world.RunFor(0.5f);
    ExpectNear(object.GetTransform().LocalPosition(), {0, 0, 2}, "still shifted once");

    EXPECT_TRUE(objectHandle);
    EXPECT_TRUE(childHandle);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_NE(object.GetComponent<Bystander>(), nullptr);
    // The handle shows whether the component still exists, the lookup below whether the object
    // still lists it.
    EXPECT_EQ(static_cast<bool>(shifterHandle), !autoDestroy);
    EXPECT_EQ(object.GetComponent<TransformPositionShifter>() != nullptr, !autoDestroy);
  }
}

TEST(TransformShifterTest, PRSShiftDrawsPositionThenRotationThenScale) {
  platform::World world;
  platform::SceneObject& object = world.CreateObject("Crate");
  object.GetTransform().SetLocalPosition({5, 0, 0});
  // Different bounds per step, so draws taken in another order give other values.
  const RangeVector3 positionRange({0, 0, 0}, {10, 20, 30});
  const RangeVector3 rotationRange({0, 0, 0}, {40, 50, 60});
  const RangeVector3 localScaleRange({0, 0, 0}, {1, 2, 3});
  auto& shifter = object.AddComponent<TransformPRSShifter>();
  // The ranges also stay in locals, since the replay needs them after the shifter is gone.
  shifter.positionRange = positionRange;
  shifter.rotationRange = rotationRange;
  shifter.localScaleRange = localScaleRange;

  constexpr std::uint32_t SEED = 99;
  // Seeded directly before the frame, so that the shifter's draws are the first ones after the
  // seed.
  platform::Random::InitState(SEED);
  world.Frame(1.0f / 60.0f);  // the shifter is gone after this frame

  // The same seed and the same three calls in the same order must repeat what the shifter drew.
  platform::Random::InitState(SEED);
  const glm::vec3 offset = positionRange.GetRandom();
  const glm::vec3 turn = rotationRange.GetRandom();
  // One draw picks a point between the two bounds, so the axes keep the ratio 1:2:3. Drawing each
  // axis separately would use up the generator differently.
  const glm::vec3 grow = localScaleRange.GetRandomPointOnLine();

  const platform::Transform& transform = object.GetTransform();
  ExpectNear(transform.LocalPosition(), glm::vec3(5, 0, 0) + offset, "position");
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
  // object started unrotated, so the turn is its whole rotation.
  EXPECT_NEAR(std::fabs(glm::dot(transform.LocalRotation(), platform::Transform::FromEuler(turn))), 1.0f, 1e-5f);
  ExpectNear(transform.LocalScale(), glm::vec3(1) + grow, "scale");
  EXPECT_NEAR(grow.y, 2 * grow.x, 1e-5f);  // uniform by default: one draw along the line
}

// Records "name=value" for each authored field; ranges by name only.
class FieldList : public platform::FieldVisitor {
 public:
  using platform::FieldVisitor::Visit;
  void Visit(const char* name, bool& value) override {
    fields.push_back(std::string(name) + "=" + (value ? "1" : "0"));
  }
  // Finds the name whose value matches and records it, as in "space=Self"; with no match the text
  // ends at the equals sign. The value is overwritten only after it has been recorded.
  void VisitEnum(const char* name, int& value, const platform::EnumNames& names) override {
    std::string text = std::string(name) + "=";
    for (std::size_t i = 0; i < names.values.size(); ++i) {
      if (names.values[i] == value) text += names.names[i];
    }
    fields.push_back(text);
    value = static_cast<int>(Space::World);
  }
  // Does not descend into the record, so a range's bounds never appear in the list.
  void VisitRecord(const char* name, platform::Serializable&) override { fields.push_back(name); }
  std::vector<std::string> fields;
};

TEST(TransformShifterTest, AuthoredFieldsInOrderWithTheirDefaults) {
  using Fields = std::vector<std::string>;
  const Fields base = {"shiftOnStart=1", "autoDestroyOnshift=1"};
  // Puts a type's own fields after the shared ones, which is the order the visit must produce.
  auto with = [&base](Fields own) {
    Fields all = base;
    all.insert(all.end(), own.begin(), own.end());
    return all;
  };
  struct Case {
    const char* type;
    // AddComponent needs the concrete type, so each case wraps it in a function that returns the
    // common base.
    std::function<TransformShifter&(platform::SceneObject&)> add;
    Fields expected;
  };
  const std::vector<Case> cases = {
      {"position",
       [](platform::SceneObject& o) -> TransformShifter& { return o.AddComponent<TransformPositionShifter>(); },
       with({"range", "local=1"})},
      {"rotation",
       [](platform::SceneObject& o) -> TransformShifter& { return o.AddComponent<TransformRotationShifter>(); },
       with({"range", "space=Self"})},
      {"scale", [](platform::SceneObject& o) -> TransformShifter& { return o.AddComponent<TransformScaleShifter>(); },
       with({"range", "uniformScaling=1"})},
      {"PRS", [](platform::SceneObject& o) -> TransformShifter& { return o.AddComponent<TransformPRSShifter>(); },
       with({"positionRange", "rotationRange", "localScaleRange", "local=1", "space=Self", "uniformScaling=1"})},
  };
  platform::World world;
  platform::SceneObject& object = world.CreateObject("Decoration");
  object.SetActive(false);  // no first frame: only the fields are of interest
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FieldList visitor;
    c.add(object).Describe(visitor);
    EXPECT_EQ(visitor.fields, c.expected);
  }
  // The enum visit writes back: a loaded "World" reaches the field.
  auto& rotation = *object.GetComponent<TransformRotationShifter>();
  // The recorded default was Self, so World can only have come from the visitor.
  EXPECT_EQ(rotation.space, Space::World);
}

}  // namespace

/*
 * Runs an Animator inside a World and checks its trigger-driven state table, its parameters, what
 * a copy keeps, and the IK pass. Setting a trigger only marks it; the state moves in world.Frame,
 * so the tests set, step a frame and then read the state. The fixture gives the character a
 * five-row table that the state tests share. For the IK pass a listener component on the same
 * object is called during the frame and writes hand and bone poses back into the animator.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include "platform/render/name_hash.h"
#include "platform/scene/world.h"
#include "support/math_expect.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(AnimatorHashTest, NamesHashToFixedIds) {
  // FNV-1a reference values: ids are stored in data, so they must never change.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(0x811c9dc5u));
  // The top bit of these hashes is set, so as int ids they are negative; the cast keeps the
  // comparison in the type that StringToHash returns.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
  // HashName works at compile time, so a collision of these two names would already stop the
  // build.
  static_assert(HashName("Run") != HashName("Push"));
  // Ids hashed at compile time and at run time must be equal, or a trigger set through one would
  // not match a row looked up through the other.
  EXPECT_EQ(Animator::StringToHash("Run"), HashName("Run"));
}

// The table a crowd character's template authors.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject& character = world.CreateObject("Character");
    animator = &character.AddComponent<Animator>();
    // A row reads: from state, trigger, to state. An empty from state matches any state, so the
    // trigger "Lose" leads to the state "Fall" from anywhere, while "Push" works only from Run.
    animator->transitions = {
        {"Idle", "Run", "Run"},        {"Run", "Push", "Push"}, {"", "ChikenDance", "Dance1"},
        {"", "HipHopDance", "Dance2"}, {"", "Lose", "Fall"},
    };
  }

  World world;
  // Points at a component that lives in world, so it is valid only as long as the character is.
  Animator* animator = nullptr;
  const int run = Animator::StringToHash("Run");
  const int push = Animator::StringToHash("Push");
  const int lose = Animator::StringToHash("Lose");
};

TEST_F(AnimatorTest, TriggersMoveTheStateAtTheNextUpdate) {
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  animator->SetTrigger(run);
  EXPECT_TRUE(animator->IsTriggerSet(run));
  EXPECT_EQ(animator->CurrentStateName(), "Idle") << "nothing moves before the update";
  world.Frame(kFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Run");
  EXPECT_FALSE(animator->IsTriggerSet(run)) << "the transition used the trigger up";

  animator->SetTrigger("Push");  // by name: the same id
  world.Frame(kFrame);
  EXPECT_TRUE(animator->IsInState("Push"));

  animator->SetTrigger(lose);
  world.Frame(kFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Fall") << "a row from any state";
}

TEST_F(AnimatorTest, TriggersSetTogetherChainInOneUpdate) {
  // Set in the opposite order to the one needed. Push has no row out of Idle, so the update must
  // take Run first and then look at Push again from the new state.
  animator->SetTrigger(push);
  animator->SetTrigger(run);
  world.Frame(kFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Push") << "Idle -> Run -> Push, whatever the order they were set in";
}

TEST_F(AnimatorTest, TriggerNoRowTakesIsDroppedNotKeptForLater) {
  animator->SetTrigger(push);  // no row leads from Idle on Push
  world.Frame(kFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(animator->IsTriggerSet(push));
  // Only Run is set now. Had Push been kept from the frame before, the two would chain as in the
  // test above and end in Push.
  animator->SetTrigger(run);
  world.Frame(kFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Run") << "the old Push trigger did not fire on reaching Run";
}

TEST_F(AnimatorTest, ResetTriggerCancelsAndAnyStateRowDoesNotRestartItsOwnState) {
  animator->SetTrigger(run);
  // Cancels by name what was set by id, before any update has seen it.
  animator->ResetTrigger("Run");
  world.Frame(kFrame);
  EXPECT_EQ(animator->CurrentStateName(), "Idle");

  animator->SetTrigger(lose);
  world.Frame(kFrame);
  ASSERT_EQ(animator->CurrentStateName(), "Fall");
  // A second frame in Fall gives a state time above zero to compare with.
  world.Frame(kFrame);
  float before = animator->StateTime();
  EXPECT_GT(before, 0);
  // The row from any state matches in Fall too. If it fired again, the state time would start over
  // instead of growing.
  animator->SetTrigger(lose);
  world.Frame(kFrame);
  EXPECT_GT(animator->StateTime(), before) << "still the same Fall, not a new one";
}

TEST_F(AnimatorTest, ParametersReadDefaultsUntilSet) {
  EXPECT_FALSE(animator->GetBool("Grounded"));
  EXPECT_EQ(animator->GetFloat("Speed"), 0);
  // One parameter is set by name and read by id, the other the other way round, so both forms must
  // reach the same entry.
  animator->SetBool("Grounded", true);
  animator->SetFloat(Animator::StringToHash("Speed"), 2.5f);
  EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Grounded")));
  EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
}

TEST_F(AnimatorTest, CopyOfALiveAnimatorStartsFromItsEntryState) {
  animator->SetTrigger(run);
  world.Frame(kFrame);
  // Gives the original a state and a weight that differ from a fresh animator's. The copy must
  // drop both and keep the authored table.
  animator->SetHandGoalWeight(HandGoal::Left, 1);
  SceneObject& copy = world.Instantiate(animator->Owner());
  auto* copied = copy.GetComponent<Animator>();
  EXPECT_EQ(copied->CurrentStateName(), "Idle");
  EXPECT_EQ(copied->HandGoalWeight(HandGoal::Left), 0);
  EXPECT_EQ(copied->transitions.size(), animator->transitions.size());
}

// Puts the left hand on a point and turns the spine in every IK pass, as a
// character's IK controller does.
class HandOnPoint final : public Component, public IkPassListener {
 public:
  glm::vec3 point{1, 2, 3};
  int passes = 0;
  // Finds the animator on its own object and writes through it during the pass, so the values can
  // be read once the frame is over. The table has a single layer, hence index 0.
  void OnIkPass(int layerIndex) override {
    EXPECT_EQ(layerIndex, 0);
    ++passes;
    auto* animator = GetComponent<Animator>();
    animator->SetHandGoalPosition(HandGoal::Left, point);
    animator->SetBoneLocalRotation(PoseBone::Spine, Transform::FromEuler({0, 30, 0}));
  }
};

TEST_F(AnimatorTest, IkPassReachesEnabledListenersOnTheObjectAfterEveryFrame) {
  auto& hand = animator->Owner().AddComponent<HandOnPoint>();
  // Both weights are out of range on purpose: 2 is cut to 1 and the -1 below is raised to 0.
  animator->SetHandGoalWeight(HandGoal::Left, 2);
  animator->SetLookAtWeight(-1);
  EXPECT_EQ(animator->HandGoalWeight(HandGoal::Left), 1) << "weights are kept within 0..1";
  EXPECT_EQ(animator->LookAtWeight(), 0);

  world.Frame(kFrame);
  EXPECT_EQ(hand.passes, 1);
  EXPECT_TRUE(test_support::VecNear(animator->HandGoalPosition(HandGoal::Left), {1, 2, 3}));
  EXPECT_TRUE(
      test_support::SameRotation(animator->BoneLocalRotation(PoseBone::Spine), Transform::FromEuler({0, 30, 0})));
  // The listener never turns the chest, so it still has the identity rotation; glm::quat takes w
  // first.
  EXPECT_TRUE(test_support::SameRotation(animator->BoneLocalRotation(PoseBone::Chest), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(animator->HandGoalWeight(HandGoal::Left), 1) << "weights stay until changed";

  // The count stays at 1 over the next frame, which shows that a disabled listener is skipped.
  hand.SetEnabled(false);
  world.Frame(kFrame);
  EXPECT_EQ(hand.passes, 1);
}

}  // namespace
}  // namespace platform

/*
 * Follows bursts of reward entities from spawn to removal. Each burst is requested through the
 * effects manager, and the resulting entities are read back from the reward container. The waits
 * are tied to the time ranges set in EffectsScene, so the two must change together.
 */
#include "feedback/reward_machine.h"

#include <gtest/gtest.h>

#include "feedback/effects_scene.h"

namespace {

using namespace feedback_test;

TEST(RewardMachineTest, ABurstOfZeroCreatesNothing) {
  EffectsScene s;
  s.effects->ShowRewardBurstScreenSpace(0);
  s.Frames(1);
  EXPECT_EQ(s.rewardContainer->Owner().ChildCount(), 0u);
}

TEST(RewardMachineTest, EntitiesScatterThenFlyToTheDefaultTargetAndGoAway) {
  EffectsScene s;
  glm::vec2 spawn{-100, -200};
  s.effects->ShowRewardBurstScreenSpace(8, spawn);
  auto entities = s.Entities();
  ASSERT_EQ(entities.size(), 8u);
  // Handles turn false when their entity is removed, which the raw pointers cannot show.
  std::vector<platform::Handle<RewardEntityComponents>> alive(entities.begin(), entities.end());
  for (auto* e : entities) EXPECT_EQ(e->Rect()->AnchoredPosition(), spawn);
  // Below the shortest scatter time of 0.2 s.
  s.Seconds(0.15f);  // every entity is still on its way out
  float farthest = 0;
  for (auto* e : entities) {
    float d = glm::distance(e->Rect()->AnchoredPosition(), spawn);
    EXPECT_LE(d, 100.01f) << "within the largest burst radius";
    farthest = std::max(farthest, d);
  }
  EXPECT_GT(farthest, 1) << "they scatter";
  // Now 0.85 s in: past the longest flight, 0.8 s, but before the earliest removal at 1.1 s, so
  // the raw pointers can still be read.
  s.Seconds(0.7f);  // every flight is over
  for (auto* e : entities) EXPECT_EQ(e->Rect()->AnchoredPosition(), s.target->AnchoredPosition());
  s.Seconds(0.5f);
  for (auto& e : alive) EXPECT_FALSE(e) << "removed DisableAfterSeconds after landing";
}

TEST(RewardMachineTest, AGivenDestinationWinsOverTheDefault) {
  EffectsScene s;
  s.effects->ShowRewardBurstScreenSpace(3, std::nullopt, glm::vec2(-50, 60));
  auto entities = s.Entities();
  ASSERT_EQ(entities.size(), 3u);
  for (auto* e : entities) EXPECT_EQ(e->Rect()->AnchoredPosition(), glm::vec2(0, 0)) << "no spawn point: (0, 0)";
  s.Seconds(0.9f);
  for (auto* e : entities) EXPECT_EQ(e->Rect()->AnchoredPosition(), glm::vec2(-50, 60));
}

TEST(RewardMachineTest, AWorldBurstStartsOnTheScreenPointOfTheWorldPoint) {
  EffectsScene s;
  glm::vec3 world{3, -1, 12};
  s.effects->ShowRewardBurstWorldSpace(2, world);
  glm::vec3 screen = s.camera->WorldToScreenPoint(world);
  for (auto* e : s.Entities()) {
    glm::vec3 at = e->GetTransform().Position();
    EXPECT_NEAR(at.x, screen.x, 1e-3f);
    EXPECT_NEAR(at.y, screen.y, 1e-3f);
  }
  // Without arguments a burst holds one entity, which joins the two above as the last in the list.
  s.effects->ShowRewardBurstWorldSpace();
  glm::vec3 origin = s.camera->WorldToScreenPoint({0, 0, 0});
  ASSERT_EQ(s.Entities().size(), 3u);
  EXPECT_NEAR(s.Entities()[2]->GetTransform().Position().x, origin.x, 1e-3f) << "no spawn point: the world origin";
}

TEST(RewardMachineTest, ManyBurstsLeaveNothingBehind) {
  EffectsScene s;
  for (int i = 0; i < 50; ++i) {
    s.effects->ShowRewardBurstScreenSpace(10, glm::vec2(i, -i));
    s.Frames(1);
  }
  // Spawning takes 50 frames, about 0.83 s, which is shorter than the earliest removal at 1.1 s,
  // so even the first burst is still present.
  EXPECT_GT(s.Entities().size(), 100u);
  s.Seconds(1.5f);
  EXPECT_EQ(s.rewardContainer->Owner().ChildCount(), 0u);
}

}  // namespace

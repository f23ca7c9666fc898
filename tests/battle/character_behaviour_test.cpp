/*
 * Checks a battle character through its life: who absorbs whom on contact, what merging and
 * splitting do to scale, force and count, and how it runs, falls, ends a level, pulses and comes
 * back from a file. The tests build a template, put copies of it into a simulated world and
 * advance that world by frames or seconds before reading the result. Some let physics produce the
 * contact, while others call Merge or Disconnect, or dispatch a trigger by hand, to isolate one
 * rule. Destruction and tweens take effect as the world advances, so handles and local scales are
 * read after a wait.
 */
#include "battle/character_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/register_types.h"
#include "battle_fixture.h"
#include "platform/assets/scene_file.h"
#include "support/math_expect.h"

namespace battle_test {
namespace {

using platform::HapticKind;
using test_support::VecNear;

// Characters that a test expects to lose are held through Ref, because the handle turns false once
// its object is destroyed, where a plain reference would dangle.
class CharacterTest : public BattleTest {
 protected:
  using Ref = platform::Handle<CharacterBehaviour>;
};

// --- Who absorbs whom, on real contacts

struct ContactCase {
  const char* name;
  // Puts both characters on one side, and with that decides which way is ahead: greater z for
  // players, smaller z for bots.
  bool bot;
  glm::vec3 second;  // the first character stands at the origin
  int survivor;      // 0 the first, 1 the second, -1 both stay
};

class MergeContactTest : public CharacterTest, public ::testing::WithParamInterface<ContactCase> {};

// Nothing here calls Merge. The characters overlap from the moment they are spawned, so the
// contact reported by physics has to pick the survivor from the two z positions and the side.
TEST_P(MergeContactTest, TheCharacterAheadAbsorbsItsTeammate) {
  const ContactCase& c = GetParam();
  Floor();
  SceneObject& t = CharacterTemplate({.bot = c.bot, .physics = true});
  Ref a = &Spawn(t, {0, 0.5f, 0});
  Ref b = &Spawn(t, c.second + glm::vec3(0, 0.5f, 0));
  // Both characters report to the counter of their side, so an absorption shows as its count going
  // from 2 to 1.
  CountingCounter& counter = c.bot ? *botCounter : *playerCounter;
  ASSERT_FALSE(a->IsActive()) << "standing still before the level starts: only the contact acts";
  Seconds(0.2f);
  // On equal z neither character is ahead, so neither may absorb the other, and the merge count
  // stays at its starting value of 1.
  if (c.survivor < 0) {
    EXPECT_TRUE(a && b);
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(a->MergeCount(), 1);
    return;
  }
  // The roles are copied into new handles so that the same checks serve both outcomes, whichever
  // of the two was spawned first.
  Ref front = c.survivor == 0 ? a : b;
  Ref rear = c.survivor == 0 ? b : a;
  ASSERT_TRUE(front);
  EXPECT_FALSE(rear);
  EXPECT_EQ(counter.count, 1) << "the absorbed one left the count";
  EXPECT_EQ(front->MergeCount(), 2);
  // Scale 1 grows by a tenth to 1.1, which the lower bound lifts to 1.2. Force gains a flat 0.4 on
  // the starting 10.
  EXPECT_TRUE(VecNear(front->Scale(), glm::vec3(1.2f)));
  EXPECT_NEAR(front->Force(), 10.4f, 1e-5f);
}

// The same z offset appears for both sides with opposite survivors, so a rule that ignored the
// side would fail half of the z cases. The sideways cases keep the 0.9 distance but remove the
// difference in z.
INSTANTIATE_TEST_SUITE_P(Contacts, MergeContactTest,
                         ::testing::Values(ContactCase{"PlayerAheadOnZ", false, {0, 0, 0.9f}, 1},
                                           ContactCase{"PlayerBehindOnZ", false, {0, 0, -0.9f}, 0},
                                           ContactCase{"PlayersSideBySideOnEqualZ", false, {0.9f, 0, 0}, -1},
                                           ContactCase{"BotAheadTowardMinusZ", true, {0, 0, -0.9f}, 1},
                                           ContactCase{"BotBehindOnZ", true, {0, 0, 0.9f}, 0},
                                           ContactCase{"BotsSideBySideOnEqualZ", true, {0.9f, 0, 0}, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The spacing of 0.9 along z is the one at which teammates merge in the contact cases, so only the
// difference in side can keep both alive here.
TEST_F(CharacterTest, CharactersOfDifferentSidesNeverMerge) {
  Floor();
  Ref player = &Spawn(CharacterTemplate({.physics = true}), {0, 0.5f, 0});
  Ref bot = &Spawn(CharacterTemplate({.bot = true, .physics = true}), {0, 0.5f, 0.9f});
  Seconds(0.2f);
  ASSERT_TRUE(player && bot);
  EXPECT_EQ(player->MergeCount(), 1);
}

// --- Growth and force of one merge

struct GrowthCase {
  const char* name;
  float ownScale, ownForce;
  float otherScale, otherForce;
  float scale, force;  // expected
  bool big;            // wears the big-scale material
};

class MergeGrowthTest : public CharacterTest, public ::testing::WithParamInterface<GrowthCase> {};

// The larger of the two scales is the base for growth, and its owner's force is the one carried
// on. On a tie the absorbing character keeps its own force, even when the other's is higher.
TEST_P(MergeGrowthTest, GrowsFromTheLargerAndTakesItsForce) {
  const GrowthCase& c = GetParam();
  CharacterBehaviour& self = Spawn(CharacterTemplate({.scale = c.ownScale, .force = c.ownForce}), {0, 0, 1});
  Ref other = &Spawn(CharacterTemplate({.scale = c.otherScale, .force = c.otherForce}), {0, 0, 0});
  // One frame passes before the merge so that both characters are already counted; the later drop
  // to 1 then belongs to the merge.
  world.Frame(kFrame);
  ASSERT_EQ(playerCounter->count, 2);
  self.Merge(*other);
  // Scale() reports the new size at once, before another frame has run. The transform only reaches
  // it through a tween, which is why LocalScale is checked after the wait.
  EXPECT_TRUE(VecNear(self.Scale(), glm::vec3(c.scale), 1e-5f));
  EXPECT_NEAR(self.Force(), c.force, 1e-5f);
  EXPECT_EQ(self.MergeCount(), 2);
  Seconds(0.3f);
  EXPECT_FALSE(other);
  EXPECT_EQ(playerCounter->count, 1);
  EXPECT_TRUE(VecNear(self.GetTransform().LocalScale(), glm::vec3(c.scale), 1e-4f)) << "tweened there, punch ended";
  EXPECT_EQ(self._renderer->SharedMaterial(), c.big ? &orangeBig : &orange);
}

// The base scale is multiplied by 1.1 and then held between 1.2 and 2.7: 2 gives 2.2, 1.5 gives
// 1.65, while 2.6 would give 2.86 and stops at 2.7. Force always adds 0.4 to the chosen one, so 12
// becomes 12.4. The big material is expected at 2.2 and 2.7 but not at 1.65.
INSTANTIATE_TEST_SUITE_P(Growth, MergeGrowthTest,
                         ::testing::Values(GrowthCase{"FromOneClampedUpToMinScale", 1, 10, 1, 10, 1.2f, 10.4f, false},
                                           GrowthCase{"LargerOtherGivesBaseAndForce", 1.2f, 10, 2, 12, 2.2f, 12.4f,
                                                      true},
                                           GrowthCase{"LargerSelfKeepsItsOwn", 2, 11, 1.5f, 15, 2.2f, 11.4f, true},
                                           GrowthCase{"EqualScalesKeepOwn", 1.5f, 9, 1.5f, 20, 1.65f, 9.4f, false},
                                           GrowthCase{"ClampedToMaxScale", 2.6f, 10, 1, 10, 2.7f, 10.4f, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A merge count of 6 is the ceiling for absorbing on contact. The rear teammate must not take over
// the role either, although the one ahead refuses.
TEST_F(CharacterTest, AfterFiveMergesNeitherItNorTheTeammateBehindAbsorbs) {
  Floor();
  SceneObject& t = CharacterTemplate({.physics = true});
  Ref front = &Spawn(t, {0, 0.5f, 5});
  SceneObject& fodder = CharacterTemplate();
  // The fodder has no physics and stands at x = 20, so these five merges come only from the direct
  // calls. Each adds 1 to the initial count of 1.
  for (int i = 0; i < 5; ++i) front->Merge(Spawn(fodder, {20, 0, 0}));
  ASSERT_EQ(front->MergeCount(), 6);
  Seconds(0.3f);
  // The position is read after the wait, so that the rear character is placed relative to where
  // the front one really stands, not to its spawn point.
  glm::vec3 frontPosition = front->GetTransform().Position();
  // Close enough to touch the grown front character.
  Ref rear = &Spawn(t, frontPosition - glm::vec3(0, 0, 1.8f));
  Seconds(0.3f);
  ASSERT_TRUE(front && rear);
  EXPECT_EQ(front->MergeCount(), 6);
  EXPECT_EQ(rear->MergeCount(), 1);
}

// Three characters in a row make two contacts at once, and the middle one is on the losing side of
// one and the winning side of the other.
TEST_F(CharacterTest, AnAbsorbedCharacterAbsorbsNobodyInTheSameStep) {
  // a absorbs b; c, behind b, touches b in the same step: b's size must not count twice.
  Floor();
  SceneObject& t = CharacterTemplate({.physics = true});
  Ref all[3] = {&Spawn(t, {0, 0.5f, 1.8f}), &Spawn(t, {0, 0.5f, 0.9f}), &Spawn(t, {0, 0.5f, 0})};
  Seconds(0.3f);
  int alive = 0;
  int merges = 0;
  for (const Ref& c : all) {
    if (!c) continue;
    ++alive;
    // A character starts with a count of 1, so the count less 1 is the number it absorbed.
    merges += c->MergeCount() - 1;
  }
  // The sum holds for any valid outcome: one survivor with two merges gives 1 + 2, two survivors
  // with one merge give 2 + 1. If b absorbed c while being absorbed itself, c's merge would vanish
  // with b and the sum would be 2.
  EXPECT_EQ(alive + merges, 3) << "every character is either alive or absorbed exactly once";
  EXPECT_EQ(playerCounter->count, alive);
}

// --- Splitting

struct SplitCase {
  const char* name;
  float x;
  float ownX, pieceX;
};

class SplitTest : public CharacterTest, public ::testing::WithParamInterface<SplitCase> {};

// The original steps one unit outward and the new piece one unit inward, so x = 3 gives 4 and 2.
// At 9 there is no room outward: the original stays and the piece goes 1.5 inward, to 7.5. The
// left side mirrors this, and the centre sends the original left.
TEST_P(SplitTest, PiecesStepSidewaysOrStayAtTheEdge) {
  const SplitCase& c = GetParam();
  CharacterBehaviour& self = Spawn(CharacterTemplate(), {c.x, 1.5f, 4});
  world.Frame(kFrame);
  self.Disconnect();
  // The wait lets the sideways step and the scale tween finish before positions are compared.
  Seconds(0.4f);
  std::vector<CharacterBehaviour*> all = Characters(false);
  ASSERT_EQ(all.size(), 2u);
  // The order in which the characters are listed is not relied on; the piece is whichever one is
  // not self.
  CharacterBehaviour* piece = all[0] == &self ? all[1] : all[0];
  EXPECT_NEAR(self.GetTransform().Position().x, c.ownX, 1e-4f);
  EXPECT_NEAR(piece->GetTransform().Position().x, c.pieceX, 1e-4f);
  EXPECT_NEAR(piece->GetTransform().Position().z, 4, 1e-4f);
  EXPECT_EQ(piece->Owner().Parent(), self.Owner().Parent());
  // scale 1 halved is below the lower bound: both pieces come out at 1.2.
  for (CharacterBehaviour* p : all) {
    EXPECT_EQ(p->MergeCount(), 0);
    EXPECT_TRUE(VecNear(p->Scale(), glm::vec3(1.2f)));
    // Each piece gets half the force less 0.4, so 10 becomes 4.6. Unlike the scale, it is not
    // raised to a lower bound here.
    EXPECT_NEAR(p->Force(), 10 * 0.5f - 0.4f, 1e-5f);
    EXPECT_TRUE(VecNear(p->GetTransform().LocalScale(), glm::vec3(1.2f), 1e-4f));
  }
  // The piece must inherit the counter, otherwise the split would leave the side's count at 1.
  EXPECT_EQ(piece->Counter(), self.Counter());
  EXPECT_EQ(playerCounter->count, 2);
  EXPECT_TRUE(self.disconnectEffect->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Positions, SplitTest,
                         ::testing::Values(SplitCase{"NearRightEdge", 9, 9, 7.5f}, SplitCase{"Right", 3, 4, 2},
                                           SplitCase{"Centre", 0, -1, 1}, SplitCase{"Left", -3, -4, -2},
                                           SplitCase{"NearLeftEdge", -9, -9, -7.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// Both the material and the hands depend on scale, with thresholds of 2 and 1.5. A split can cross
// both at once, so it has to re-evaluate each of them.
TEST_F(CharacterTest, SplitFromABigCharacterGoesBackToTheNormalMaterialAndDropsTheHands) {
  CharacterBehaviour& self = Spawn(CharacterTemplate({.scale = 2.5f}), {0, 2, 0});
  SceneObject& fodder = CharacterTemplate();
  world.Frame(kFrame);
  self.PushLog();  // pushing, 2.5 >= 1.5: hands on the log
  // 2.5 times 1.1 is 2.75, cut to the upper bound of 2.7, which is the scale the split then
  // halves.
  self.Merge(Spawn(fodder, {0, 0, -5}));
  ASSERT_EQ(self._renderer->SharedMaterial(), &orangeBig);
  ASSERT_TRUE(self.ikController->IKActive());
  self.Disconnect();  // 2.7 / 2 = 1.35: below 2 and below 1.5
  Seconds(0.3f);
  EXPECT_EQ(self._renderer->SharedMaterial(), &orange);
  EXPECT_FALSE(self.ikController->IKActive());
  for (CharacterBehaviour* p : Characters(false)) EXPECT_EQ(p->_renderer->SharedMaterial(), &orange);
}

TEST_F(CharacterTest, ForOneSecondAfterASplitNeitherPieceMergesNorReactsToSpikes) {
  // The zone lies far below the characters so that physics never reports it; the trigger fires
  // only where the test dispatches it.
  SceneObject& spike = Zone("Spike", {0, -50, 0}, {1, 1, 1});
  CharacterBehaviour& self = Spawn(CharacterTemplate(), {3, 1.5f, 0});
  world.Frame(kFrame);
  world.DispatchTriggerEntered(self.Owner(), spike);  // mergeCount 1: splits
  world.Frame(kFrame);
  std::vector<CharacterBehaviour*> pieces = Characters(false);
  ASSERT_EQ(pieces.size(), 2u);
  for (CharacterBehaviour* p : pieces) {
    EXPECT_FALSE(p->IsMerge());
    EXPECT_FALSE(p->IsDisconnect());
    // Without the guard this second hit would destroy the piece, since a merge count of 0 leaves
    // nothing to split.
    world.DispatchTriggerEntered(p->Owner(), spike);  // mergeCount 0, but guarded: nothing
  }
  world.Frame(kFrame);
  EXPECT_EQ(Characters(false).size(), 2u);
  // Together with the frames already run, 0.9 s stays just under the second, and the next 0.1 s
  // passes it. This brackets the guard's length from both sides.
  Seconds(0.9f);
  for (CharacterBehaviour* p : pieces) EXPECT_FALSE(p->IsMerge()) << "still inside the second";
  Seconds(0.1f);
  for (CharacterBehaviour* p : pieces) {
    EXPECT_TRUE(p->IsMerge());
    EXPECT_TRUE(p->IsDisconnect());
  }
}

// The timer that ends the piece's guard must not depend on the original character, or the piece
// could never merge or split again.
TEST_F(CharacterTest, ThePiecesGuardEndsEvenWhenTheCharacterItSplitFromDiesAtOnce) {
  CharacterBehaviour& self = Spawn(CharacterTemplate(), {3, 1.5f, 0});
  world.Frame(kFrame);
  self.Disconnect();
  platform::Destroy(self.Owner());  // in the same frame
  Seconds(1.1f);
  std::vector<CharacterBehaviour*> left = Characters(false);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0]->IsMerge());
  EXPECT_TRUE(left[0]->IsDisconnect());
}

TEST_F(CharacterTest, ASpikeKillsAPieceThatCannotSplitAgainAndItsPuffOutlivesIt) {
  SceneObject& spike = Zone("Spike", {0, -50, 0}, {1, 1, 1});
  SceneObject& parent = world.CreateObject("Spawner");
  Ref self = &Spawn(CharacterTemplate(), {3, 1.5f, 0}, &parent);
  world.Frame(kFrame);
  self->Disconnect();
  // The wait outlasts the one-second guard; before that the spike would be ignored.
  Seconds(1.1f);
  ASSERT_EQ(playerCounter->count, 2);
  // The handle is taken while the character still exists, because self can no longer be followed
  // to its effect afterwards.
  platform::Handle<platform::ParticleEffect> puff = self->disconnectEffect;
  world.DispatchTriggerEntered(self->Owner(), spike);
  world.Frame(kFrame);
  EXPECT_FALSE(self);
  EXPECT_EQ(playerCounter->count, 1);
  ASSERT_TRUE(puff) << "re-parented before the character went";
  // The effect moves to the character's parent, so it is no longer destroyed together with the
  // character.
  EXPECT_EQ(puff->Owner().Parent(), &parent);
  EXPECT_TRUE(puff->IsPlaying());
}

// --- Running, standing, falling

TEST_F(CharacterTest, StandingHeightIsKeptDownEveryFrameAndUpEveryTenthOfASecond) {
  // The level has to be running, and the templates have no physics, so height changes come only
  // from the character's own correction.
  manager->StartLevel();
  CharacterBehaviour& high = Spawn(CharacterTemplate(), {0, 3, 0});
  CharacterBehaviour& low = Spawn(CharacterTemplate(), {2, 0.5f, 0});
  world.Frame(kFrame);
  EXPECT_NEAR(high.GetTransform().Position().y, 1.5f, 1e-5f) << "scale 1 + 0.5";
  EXPECT_NEAR(low.GetTransform().Position().y, 0.5f, 1e-5f) << "raised only by the periodic check";
  Seconds(0.1f);
  EXPECT_NEAR(low.GetTransform().Position().y, 1.5f, 1e-5f);
}

// Players run toward greater z and bots toward smaller z, at a speed set by force.
TEST_F(CharacterTest, RunningCharactersAreDrivenTowardTheirPoint) {
  Floor();
  CharacterBehaviour& player = Spawn(CharacterTemplate({.physics = true, .force = 3}), {-5, 1.5f, 0});
  CharacterBehaviour& bot = Spawn(CharacterTemplate({.bot = true, .physics = true, .force = 3}), {5, 1.5f, 0});
  Seconds(0.5f);
  // The first half second shows that nothing moves before the start, so the distance measured
  // later covers exactly the one second after it.
  EXPECT_NEAR(player.GetTransform().Position().z, 0, 0.05f) << "still until the level starts";
  manager->StartLevel();
  Seconds(1);
  EXPECT_NEAR(player.GetTransform().Position().z, 3, 0.3f) << "one unit ahead times force 3, per second";
  EXPECT_NEAR(bot.GetTransform().Position().z, -3, 0.3f);
  EXPECT_NEAR(player.GetTransform().Position().y, 1.5f, 0.1f);
}

TEST_F(CharacterTest, AHoleStopsTheRunDropsTheCharacterThroughTheFloorAndDestroysItBelowMinusFive) {
  Floor();
  Zone("Hole", {0, 0.5f, 4}, {3, 1, 2});
  manager->StartLevel();
  Ref c = &Spawn(CharacterTemplate({.physics = true, .force = 4}), {0, 1.5f, 0});
  // At force 4, half a second brings the character to about z = 2, short of the zone centred on z
  // = 4.
  Seconds(0.5f);
  ASSERT_TRUE(c->IsActive());
  EXPECT_NEAR(c->GetTransform().Position().y, 1.5f, 0.05f) << "standing before the hole";
  float lowest = 1e9f;
  bool fell = false;
  // The loop ends when the character is gone; 600 frames is only a limit, so that one which never
  // dies fails the test instead of hanging it.
  for (int i = 0; i < 600 && c; ++i) {
    world.Frame(kFrame);
    // The frame just run may have destroyed the character, so the handle is tested again before it
    // is followed.
    if (!c) break;
    lowest = std::min(lowest, c->GetTransform().Position().y);
    if (!c->IsActive()) fell = true;
  }
  EXPECT_TRUE(fell);
  EXPECT_FALSE(c);
  EXPECT_LT(lowest, -4.0f) << "fell well below the floor before going";
  // The half unit below -5 allows for the distance fallen between two checks.
  EXPECT_GE(lowest, -5.5f) << "destroyed as soon as it passed -5";
  EXPECT_EQ(playerCounter->count, 0);
  EXPECT_EQ(playerCounter->removes, 1);
}

// A spike zone that sinks below the floor still reaches characters that fell
// through a hole: they are out of the battle and must not split (a new piece
// would start running and be lifted back onto the track) nor die there.
TEST_F(CharacterTest, ACharacterOutOfTheBattleTakesNoPartInSpikes) {
  SceneObject& spike = Zone("Spike", {0, -50, 0}, {1, 1, 1});
  SceneObject& hole = Zone("Hole", {0, -60, 0}, {1, 1, 1});
  manager->StartLevel();
  CharacterBehaviour& fallen = Spawn(CharacterTemplate(), {3, 1.5f, 0});
  CharacterBehaviour& last = Spawn(CharacterTemplate(), {-3, 1.5f, 0});
  world.Frame(kFrame);
  // The hole must come first: it takes the character out of the battle, and only then does the
  // spike have to be ignored.
  world.DispatchTriggerEntered(fallen.Owner(), hole);
  world.DispatchTriggerEntered(fallen.Owner(), spike);  // mergeCount 1: would split
  world.Frame(kFrame);
  // The count of 2 rules out both outcomes of a spike, since a split would give 3 and a death 1.
  EXPECT_EQ(Characters(false).size(), 2u) << "no piece split off the fallen one";
  EXPECT_EQ(fallen.MergeCount(), 1);

  // The end of the level also makes a character inactive, so the same rule is tried on one that
  // never fell.
  manager->WinLevel();
  world.Frame(kFrame);
  world.DispatchTriggerEntered(last.Owner(), spike);
  world.Frame(kFrame);
  EXPECT_EQ(Characters(false).size(), 2u) << "nor after the level's end";
}

// --- The level's end

TEST_F(CharacterTest, OnAWinPlayersDanceAndBotsFallWithinASecond) {
  // Four characters per side make four requests for a pulse in one moment, enough to show that the
  // interval thins them.
  manager->StartLevel();
  std::vector<CharacterBehaviour*> players, bots;
  for (int i = 0; i < 4; ++i) {
    players.push_back(&Spawn(CharacterTemplate(), {i * 2.0f, 1.5f, 0}));
    bots.push_back(&Spawn(CharacterTemplate({.bot = true}), {i * 2.0f, 1.5f, 10}));
  }
  Seconds(0.2f);  // past the interval of the creation pulse
  platform::Haptics::ClearRecord();
  manager->WinLevel();
  world.Frame(kFrame);
  for (CharacterBehaviour* p : players) {
    EXPECT_FALSE(p->IsActive());
    EXPECT_EQ(p->character->CurrentStateName(), "Dance");
  }
  for (CharacterBehaviour* b : bots) EXPECT_FALSE(b->IsActive());
  EXPECT_EQ(Pulses(HapticKind::Success), 1u) << "the interval lets one pulse through";
  // Bots fall at some point within a second, so their state is checked only once that second has
  // surely passed.
  Seconds(1.05f);
  for (CharacterBehaviour* b : bots) EXPECT_EQ(b->character->CurrentStateName(), "Lose");
  // A lost bot asks for no pulse; the failure pulse belongs to the player losing.
  EXPECT_EQ(Pulses(HapticKind::Failure), 0u);
}

// The mirror of the win: the sides swap roles, but the pulse still follows the player's result.
TEST_F(CharacterTest, OnALossBotsDanceAndPlayersFallWithinASecond) {
  manager->StartLevel();
  CharacterBehaviour& player = Spawn(CharacterTemplate(), {0, 1.5f, 0});
  CharacterBehaviour& bot = Spawn(CharacterTemplate({.bot = true}), {0, 1.5f, 10});
  Seconds(0.2f);
  // The creation pulse is cleared from the record, leaving only what the end of the level adds.
  platform::Haptics::ClearRecord();
  manager->LoseLevel();
  world.Frame(kFrame);
  EXPECT_EQ(bot.character->CurrentStateName(), "Dance");
  EXPECT_EQ(Pulses(HapticKind::Failure), 1u);
  Seconds(1.05f);
  EXPECT_EQ(player.character->CurrentStateName(), "Lose");
}

TEST_F(CharacterTest, DancesAreDrawnFromAllFour) {
  CharacterBehaviour& c = Spawn(CharacterTemplate(), {0, 1.5f, 0});
  world.Frame(kFrame);
  std::vector<int> seen(4, 0);
  const char* names[4] = {"ChikenDance", "HipHopDance", "TwistDance", "YmcaDance"};
  for (int i = 0; i < 200; ++i) {
    c.Dance();
    for (int k = 0; k < 4; ++k) {
      // The trigger has to be read between Dance and the next frame, because the animator consumes
      // it then.
      if (c.character->IsTriggerSet(platform::Animator::StringToHash(names[k]))) ++seen[k];
    }
    world.Frame(kFrame);  // the animator takes the trigger
  }
  // An even draw gives about 50 of each in 200 tries. The bound of 20 leaves wide room for chance
  // and still catches a dance that is hardly picked.
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 20) << names[k];
}

// --- Haptics

TEST_F(CharacterTest, PlayerCharactersAskForPulsesThatTheIntervalAndMuteThin) {
  manager->StartLevel();
  platform::Haptics::ClearRecord();
  SceneObject& t = CharacterTemplate();
  Spawn(t, {0, 1.5f, 0});
  Spawn(t, {2, 1.5f, 0});
  Spawn(CharacterTemplate({.bot = true}), {4, 1.5f, 0});
  EXPECT_EQ(Pulses(HapticKind::LightImpact), 1u) << "two creations in one moment, one pulse; bots ask for none";
  Seconds(0.2f);
  CharacterBehaviour& a = Spawn(t, {6, 1.5f, 0});  // a second pulse, 0.2 s later
  EXPECT_EQ(Pulses(HapticKind::LightImpact), 2u);
  Seconds(0.2f);
  // The interval has already run out here, so the silence that follows can only come from muting.
  haptics->Mute();
  a.Merge(Spawn(t, {6, 1.5f, -2}));
  a.Disconnect();
  EXPECT_EQ(platform::Haptics::Record().size(), 2u) << "muted: neither the merge nor the split pulses";
  haptics->UnMute();
  CharacterBehaviour& last = Spawn(t, {8, 1.5f, -2});
  // The last spawn may have pulsed itself, so the interval must pass before the merge's own pulse
  // can get through.
  Seconds(0.2f);
  a.Merge(last);
  EXPECT_EQ(Pulses(HapticKind::Selection), 1u);
}

// --- Counting

TEST_F(CharacterTest, ACounterGivenAfterTheFirstFrameStillCountsTheCharacterOnce) {
  // The copy is made directly in the world instead of through Spawn, so it starts without a
  // counter and its first frame counts nowhere.
  SceneObject& copy = world.Instantiate(CharacterTemplate(), {0, 1.5f, 0}, glm::quat(1, 0, 0, 0));
  CharacterBehaviour& c = *copy.GetComponent<CharacterBehaviour>();
  world.Frame(kFrame);
  EXPECT_EQ(playerCounter->count, 0);
  c.SetCounter(playerCounter);
  EXPECT_EQ(playerCounter->count, 1);
  // Switching counters removes the character from the old one, which accounts for the single
  // removal checked there at the end.
  c.SetCounter(botCounter);  // a new counter takes the count over
  EXPECT_EQ(playerCounter->count, 0);
  EXPECT_EQ(botCounter->count, 1);
  platform::Destroy(copy);
  world.Frame(kFrame);
  EXPECT_EQ(botCounter->count, 0) << "destruction tells the counter that counted it";
  EXPECT_EQ(botCounter->removes, 1);
  EXPECT_EQ(playerCounter->removes, 1);
}

// --- Authoring

TEST_F(CharacterTest, ATemplateReadBackFromItsFileKeepsItsFieldsAndSplitsIntoCopiesOfItself) {
  app::RegisterTypes();
  SceneObject& original = CharacterTemplate({.force = 7});
  CharacterBehaviour& authored = *original.GetComponent<CharacterBehaviour>();
  // These values are changed so that the read-back cannot pass merely by falling back to defaults.
  authored.minScale = 1.1f;
  authored.spikeTag = "Thorns";
  platform::OrderedJson json;
  std::string error;
  ASSERT_TRUE(platform::WriteTemplate(original, nullptr, json, error)) << error;
  std::unique_ptr<SceneObject> read = platform::BuildTemplate(json, "player.template.json", nullptr, {}, error);
  ASSERT_TRUE(read) << error;
  const CharacterBehaviour& c = *read->GetComponent<CharacterBehaviour>();
  EXPECT_EQ(c.force, 7);
  EXPECT_EQ(c.minScale, 1.1f);
  EXPECT_EQ(c.spikeTag, "Thorns");
  // References inside the template must point into the newly read tree, not back to the original.
  // The checks below cover the template itself, a child and components.
  EXPECT_EQ(c.characterTemplate.Get(), read.get());
  EXPECT_EQ(c.direction.Get(), read->Find("Direction"));
  EXPECT_EQ(c.ikController.Get(), read->GetComponent<CharacterIkController>());
  EXPECT_EQ(c.ikController->character.Get(), read->GetComponent<platform::Animator>());

  // The read template owns nothing in the world; it must stay alive through the rest of the test
  // because characters are spawned from it.
  CharacterBehaviour& live = Spawn(*read, {3, 1.5f, 0});
  world.Frame(kFrame);
  live.Disconnect();
  Seconds(0.4f);
  std::vector<CharacterBehaviour*> pieces = Characters(false);
  ASSERT_EQ(pieces.size(), 2u);
  for (CharacterBehaviour* p : pieces) {
    // If a copy kept pointing at the shared template, a later split would start from the authored
    // state and not from the character's own.
    EXPECT_EQ(p->characterTemplate.Get(), &p->Owner()) << "each copy splits into copies of itself";
    EXPECT_EQ(p->MergeCount(), 0);
    EXPECT_TRUE(p->IsCounted());
  }
}

}  // namespace
}  // namespace battle_test

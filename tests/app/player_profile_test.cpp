/*
 * Checks the simulated players by feeding each one a battle view that stays fixed and examining
 * the finger plans it returns. A profile is made from a name and a seed, then asked for a decision
 * every tick; the resulting list is measured for time held, reach, speed and reaction to holes or
 * bots. Since the view does not change, variation in a list comes from the profile's own state.
 * Most behaviours are checked over several seeds, so the bounds describe a style of play and not
 * one lucky run.
 */
#include "app/player_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using app::BattleView;
using app::FingerPlan;
using app::MakeProfile;

// Seconds between two decisions. Speed limits below are multiplied by it to give the largest step
// between neighbouring plans.
constexpr float TICK = 0.1f;

// The plans of `seconds` of looks at a battle that does not change.
std::vector<FingerPlan> Watch(const std::string& name, std::uint32_t seed, const BattleView& view, float seconds) {
  // A new profile for each call, so two calls with the same name and seed start from the same
  // state.
  auto profile = MakeProfile(name, seed);
  std::vector<FingerPlan> plans;
  // Gives about ten plans per simulated second, so 30 seconds is roughly 300 plans.
  for (float t = 0; t < seconds; t += TICK) plans.push_back(profile->Decide(view, TICK));
  return plans;
}

// A track with no holes and no bots, the log 28 units beyond the spawn point.
BattleView OpenTrack() {
  BattleView view;
  view.logZ = 24;
  view.spawnZ = -4;
  return view;
}

// Two holes, both between the spawn point and the log.
BattleView TwoHoles() {
  BattleView view = OpenTrack();
  // Each hole is min x, max x, min z, max z. The second spans z 34.5 to 37.5, so the log must move
  // from 24 to 40 for it to lie in front.
  view.holes = {{-4.5f, -1.5f, 11.5f, 14.5f}, {2.5f, 5.5f, 34.5f, 37.5f}};
  view.logZ = 40;
  return view;
}

// The fraction of plans with the finger down; the list must not be empty, as it divides by the
// size.
float DownShare(const std::vector<FingerPlan>& plans) {
  return static_cast<float>(std::count_if(plans.begin(), plans.end(), [](const FingerPlan& p) { return p.down; })) /
         static_cast<float>(plans.size());
}

TEST(PlayerProfileTest, EveryNamedProfileExistsAndOthersDoNot) {
  for (const std::string& name : app::ProfileNames()) {
    auto profile = MakeProfile(name, 3);
    // Stops the test here, because the lines below dereference the profile.
    ASSERT_NE(profile, nullptr) << name;
    EXPECT_EQ(profile->Name(), name);
    EXPECT_GT(profile->Period(), 0.0f);
  }
  EXPECT_EQ(app::ProfileNames().front(), app::DEFAULT_PROFILE);
  // Names are matched with case, and an unknown or empty name gives null instead of a default
  // profile.
  EXPECT_EQ(MakeProfile("Casual", 0), nullptr);
  EXPECT_EQ(MakeProfile("", 0), nullptr);
}

TEST(PlayerProfileTest, IdleNeverHoldsAndStillHoldsAtTheCentre) {
  for (const FingerPlan& plan : Watch("idle", 1, OpenTrack(), 30)) EXPECT_FALSE(plan.down);
  EXPECT_LT(MakeProfile("idle", 1)->Period(), 0.3f) << "the starting tap must end before a character comes";
  for (const FingerPlan& plan : Watch("still", 1, TwoHoles(), 30)) {
    EXPECT_TRUE(plan.down);
    EXPECT_EQ(plan.x, 0.0f);
  }
}

TEST(PlayerProfileTest, TheSameSeedPlaysTheSameAndAnotherSeedDiffers) {
  // Idle and still are left out: their plans are constant, so a different seed could not make them
  // differ.
  for (const char* name : {"casual", "attentive", "sweeper", "jumpy"}) {
    auto a = Watch(name, 7, OpenTrack(), 20), b = Watch(name, 7, OpenTrack(), 20), c = Watch(name, 8, OpenTrack(), 20);
    bool same = true, differs = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      same = same && a[i].down == b[i].down && a[i].x == b[i].x;
      // A single differing plan in the whole run is enough, while sameness must hold for each
      // plan.
      differs = differs || a[i].down != c[i].down || a[i].x != c[i].x;
    }
    EXPECT_TRUE(same) << name;
    EXPECT_TRUE(differs) << name;
  }
}

TEST(PlayerProfileTest, CasualHoldsMostlySweepsAtAHumanSpeedAndIgnoresHoles) {
  for (std::uint32_t seed = 0; seed < 5; ++seed) {
    auto plans = Watch("casual", seed, OpenTrack(), 120);
    float share = DownShare(plans);
    EXPECT_GT(share, 0.75f) << seed;
    EXPECT_LT(share, 0.98f) << "a casual thumb rests now and then; seed " << seed;
    float lowest = 0, highest = 0;
    for (std::size_t i = 1; i < plans.size(); ++i) {
      // At 12 units a second a tick may move the finger 1.2 units; the small extra absorbs float
      // rounding. Position is checked while the finger is up too.
      EXPECT_LE(std::abs(plans[i].x - plans[i - 1].x), 12.0f * TICK + 1e-4f) << "no jumps; seed " << seed;
      lowest = std::min(lowest, plans[i].x);
      highest = std::max(highest, plans[i].x);
    }
    EXPECT_LT(lowest, -4.0f) << seed;
    EXPECT_GT(highest, 4.0f) << seed;
    auto withHoles = Watch("casual", seed, TwoHoles(), 120);
    // Exact equality is right here: with the same seed, holes and a farther log must not alter the
    // path at all.
    for (std::size_t i = 0; i < plans.size(); ++i) ASSERT_EQ(plans[i].x, withHoles[i].x) << "casual avoids nothing";
  }
}

TEST(PlayerProfileTest, AttentiveHoldsSpreadsAcrossTheTrackAndKeepsOutOfHoleLanes) {
  for (std::uint32_t seed = 0; seed < 5; ++seed) {
    auto open = Watch("attentive", seed, OpenTrack(), 60);
    // Exact, since the count is divided by itself when every plan is down.
    EXPECT_EQ(DownShare(open), 1.0f);
    float lowest = 0, highest = 0;
    for (const FingerPlan& plan : open) {
      lowest = std::min(lowest, plan.x);
      highest = std::max(highest, plan.x);
    }
    EXPECT_LT(lowest, -8.0f) << seed;
    EXPECT_GT(highest, 8.0f) << seed;

    BattleView holes = TwoHoles();
    auto guarded = Watch("attentive", seed, holes, 60);
    int left = 0, right = 0;
    for (const FingerPlan& plan : guarded) {
      // The margin of 1 widens each hole on both sides, so x from -5.5 to -0.5 and from 1.5 to 6.5
      // is ruled out.
      EXPECT_FALSE(holes.HoleOnTheWay(plan.x, 1.0f)) << "x " << plan.x << " leads into a hole; seed " << seed;
      (plan.x < 0 ? left : right) += 1;
    }
    // Out of about 600 plans; without this, a profile parked in one free lane would pass the check
    // above.
    EXPECT_GT(left, 50) << "still spreads between the holes; seed " << seed;
    EXPECT_GT(right, 50) << seed;
  }
}

TEST(PlayerProfileTest, AttentiveLeansTowardTheSideWithFewerBots) {
  BattleView view = OpenTrack();
  view.botsNearLog = {-7, -6, -5, -4, -3, 2};  // crowded on the left
  int left = 0, right = 0;
  for (std::uint32_t seed = 0; seed < 5; ++seed) {
    for (const FingerPlan& plan : Watch("attentive", seed, view, 60)) (plan.x < 0 ? left : right) += 1;
  }
  // Over about 3000 plans in total, the right side needs more than roughly 1640. A plan at exactly
  // 0 counts as right.
  EXPECT_GT(right, left * 1.2);
}

TEST(PlayerProfileTest, AHoleOnTheWayIsOnlyOneBetweenTheSpawnPointAndTheLog) {
  BattleView view = OpenTrack();
  view.holes = {{-2, 2, 30, 34}};  // behind the log (z 24)
  EXPECT_FALSE(view.HoleOnTheWay(0, 1));
  view.logZ = 40;
  EXPECT_TRUE(view.HoleOnTheWay(0, 1));
  // The hole ends at x 2 and the margin adds 1, so the boundary is at 3: 2.9 is caught and 3.1 is
  // clear.
  EXPECT_TRUE(view.HoleOnTheWay(2.9f, 1));
  EXPECT_FALSE(view.HoleOnTheWay(3.1f, 1));
}

}  // namespace

TEST(PlayerProfileTest, SweeperHoldsAndCrossesTheFullWidthEveryTwoSecondsWhateverLiesAhead) {
  for (std::uint32_t seed = 0; seed < 5; ++seed) {
    auto plans = Watch("sweeper", seed, OpenTrack(), 30);
    EXPECT_EQ(DownShare(plans), 1.0f) << seed;
    std::vector<std::size_t> turns;
    for (std::size_t i = 1; i < plans.size(); ++i) {
      // 9 units a second is 0.9 a tick.
      EXPECT_LE(std::abs(plans[i].x - plans[i - 1].x), 9.0f * TICK + 1e-4f) << "a steady sweep; seed " << seed;
      // Records each tick spent at a wall. Lingering there for two ticks would count as two turns
      // and break the spacing and alternation checks.
      if (std::abs(std::abs(plans[i].x) - app::PlayerProfile::TRACK_HALF_WIDTH) < 1e-3f) turns.push_back(i);
    }
    // Edge to edge in 2 s: 15 turns in 30 s, each at a wall.
    ASSERT_GE(turns.size(), 14u) << seed;
    for (std::size_t k = 1; k < turns.size(); ++k) {
      // Two seconds are 20 ticks; the tolerance accepts 18 to 22.
      EXPECT_NEAR(static_cast<float>(turns[k] - turns[k - 1]) * TICK, 2.0f, 0.25f) << seed;
      EXPECT_NE(plans[turns[k]].x > 0, plans[turns[k - 1]].x > 0) << "turns alternate sides; seed " << seed;
    }
    auto withHoles = Watch("sweeper", seed, TwoHoles(), 30);
    for (std::size_t i = 0; i < plans.size(); ++i)
      ASSERT_EQ(plans[i].x, withHoles[i].x) << "the sweeper avoids nothing";
  }
}

TEST(PlayerProfileTest, JumpyHoldsOneToThreeSecondsInPlaceLiftsHalfASecondAndPressesElsewhere) {
  for (std::uint32_t seed = 0; seed < 5; ++seed) {
    auto plans = Watch("jumpy", seed, OpenTrack(), 120);
    // The stretches of the same plan: (down, x, seconds).
    struct Stretch {
      bool down;
      float x;
      float seconds;
    };
    std::vector<Stretch> stretches;
    for (const FingerPlan& plan : plans) {
      // A held finger joins the stretch only at exactly the same x, while lifted plans join
      // whatever their x.
      if (!stretches.empty() && stretches.back().down == plan.down && (!plan.down || stretches.back().x == plan.x)) {
        stretches.back().seconds += TICK;
      } else {
        stretches.push_back({plan.down, plan.x, TICK});
      }
    }
    // A press of up to 3 seconds and a lift of half a second make a cycle of about 3.5, so 120
    // seconds hold some 34 cycles, or 68 stretches.
    ASSERT_GT(stretches.size(), 40u) << seed;
    int presses = 0, atWall = 0, moved = 0;
    float lastX = 0;
    // The first and last stretches may be cut short by the watch.
    for (std::size_t i = 1; i + 1 < stretches.size(); ++i) {
      const Stretch& s = stretches[i];
      // A finger that slid while down would split into two held stretches in a row and fail here.
      EXPECT_NE(s.down, stretches[i - 1].down) << "a press follows each lift, a lift each press; seed " << seed;
      if (s.down) {
        EXPECT_GE(s.seconds, 1.0f - 1e-3f) << seed;
        // Decisions come once a tick, so a stretch may run up to one tick past its planned end.
        EXPECT_LE(s.seconds, 3.0f + TICK + 1e-3f) << seed;
        EXPECT_LE(std::abs(s.x), app::PlayerProfile::TRACK_HALF_WIDTH) << seed;
        presses += 1;
        if (std::abs(s.x) >= app::PlayerProfile::TRACK_HALF_WIDTH) atWall += 1;
        // The first press has no earlier one to compare with, as the starting value of lastX is
        // not a press.
        if (presses > 1 && std::abs(s.x - lastX) > 1.0f) moved += 1;
        lastX = s.x;
      } else {
        EXPECT_NEAR(s.seconds, 0.5f, TICK + 1e-3f) << seed;
      }
    }
    // Integer arithmetic: with 40 presses, more than 30 must land over 1 unit from the one before.
    EXPECT_GT(moved, presses * 3 / 4) << "each press lands somewhere new; seed " << seed;
    EXPECT_GT(atWall, 0) << "some presses land against a wall; seed " << seed;
    EXPECT_LT(atWall, presses / 2) << seed;
  }
}

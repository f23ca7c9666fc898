// The battle is the same game at every frame rate. Not a timing test: it
// plays seeded first tries of level 1 headless at several frame rates and
// compares what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "support/headless_run.h"

namespace {

app::Options BattleOptions(std::uint32_t seed, int frameRate, double jitter = 0) {
  app::Options o = test_support::HeadlessRun(1, seed);
  o.frameRate = frameRate;
  o.frameJitter = jitter;
  return o;
}

nlohmann::json Play(const app::Options& o) {
  int code = -1;
  std::vector<std::string> lines = test_support::SummaryLines(o, &code);
  EXPECT_EQ(code, 0);
  if (lines.size() != 1) {
    ADD_FAILURE() << "one summary line expected, got " << lines.size();
    return nlohmann::json::object();
  }
  nlohmann::json summary = nlohmann::json::parse(lines[0]);
  // When the end is seen depends on the frames; how the battle went does not.
  summary.erase("seconds");
  return summary;
}

nlohmann::json PlayLevel(int level, std::uint32_t seed, int frameRate, double jitter = 0) {
  app::Options o = BattleOptions(seed, frameRate, jitter);
  if (level > 1) o.startLevel = level;
  return Play(o);
}

nlohmann::json PlayLevelOne(std::uint32_t seed, int frameRate, double jitter = 0) {
  return PlayLevel(1, seed, frameRate, jitter);
}

class FrameRateTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FrameRateTest, ASeededLevelPlaysTheSameAtEveryFrameRate) {
  const std::uint32_t seed = GetParam();
  nlohmann::json at60 = PlayLevelOne(seed, 60);
  ASSERT_TRUE(at60.contains("result"));
  // At most one physics step a frame at both rates: the very same battle.
  EXPECT_EQ(PlayLevelOne(seed, 144), at60);
  // Two steps and more in a frame: the crowd must not play differently.
  nlohmann::json at30 = PlayLevelOne(seed, 30);
  EXPECT_EQ(at30["result"], at60["result"]);
  EXPECT_EQ(at30["playerCharacters"], at60["playerCharacters"]);
  EXPECT_EQ(at30["botCharacters"], at60["botCharacters"]);
  nlohmann::json jittered = PlayLevelOne(seed, 60, 1.0);
  EXPECT_EQ(jittered["result"], at60["result"]);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FrameRateTest, ::testing::Values(2u, 3u, 4u));

// A finger held still at the centre gives the same input at every frame rate,
// so frames of two steps (30 fps) must play the very battle of one-step frames.
struct StillCase {
  const char* templateName;
  std::uint32_t seed;
};

class LongFrameTest : public ::testing::TestWithParam<StillCase> {};

nlohmann::json PlayHoldingStill(const StillCase& c, int frameRate) {
  app::Options o = BattleOptions(c.seed, frameRate);
  o.player = "still";
  o.templateName = c.templateName;
  return Play(o);
}

TEST_P(LongFrameTest, FramesOfTwoStepsPlayTheBattleOfOneStepFrames) {
  nlohmann::json at60 = PlayHoldingStill(GetParam(), 60);
  ASSERT_TRUE(at60.contains("result"));
  EXPECT_EQ(PlayHoldingStill(GetParam(), 30), at60);
}

// Level 07's sliding bar rises from the level's first frame on.
INSTANTIATE_TEST_SUITE_P(Levels, LongFrameTest,
                         ::testing::Values(StillCase{"Level 02", 4}, StillCase{"Level 02", 9},
                                           StillCase{"Level 07", 5}),
                         [](const ::testing::TestParamInfo<StillCase>& param) {
                           std::string name = param.param.templateName;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name + "Seed" + std::to_string(param.param.seed);
                         });

// Level 5 has a bed of rising spikes on the track.
TEST(ObstacleFrameRateTest, ALevelWithMovingObstaclesPlaysTheSameAt60And144Fps) {
  nlohmann::json at60 = PlayLevel(5, 3, 60);
  ASSERT_TRUE(at60.contains("result"));
  EXPECT_EQ(at60["level"], 5);
  EXPECT_EQ(PlayLevel(5, 3, 144), at60);
}

// The slowest rates the command line allows: a frame longer than the pause
// before the result screen's button is tapped again. The next level must
// still be started by the player's own touch and played.
struct SlowCase {
  int frameRate;
  double jitter;
};

TEST(SlowFrameRateTest, TheLevelAfterAResultScreenIsPlayedAtTheSlowestRates) {
  for (const SlowCase& c : {SlowCase{1, 0}, SlowCase{1, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.frameRate << " fps, jitter " << c.jitter);
    app::Options o = test_support::HeadlessRun(2, 1);
    o.frameRate = c.frameRate;
    o.frameJitter = c.jitter;
    int code = -1;
    std::vector<std::string> lines = test_support::SummaryLines(o, &code);
    EXPECT_EQ(code, 0);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
      nlohmann::json level = nlohmann::json::parse(line);
      EXPECT_GT(level["playerCharacters"].get<int>(), 0) << "the player's finger played: " << line;
    }
  }
}

TEST(FrameClockTest, JitteredFrameTimesStayInTheirBandAndFollowTheSeed) {
  app::FrameClock steady(30, 0, 5);
  EXPECT_FLOAT_EQ(steady.Next(), 1.0f / 30.0f);
  app::FrameClock a(60, 1.0, 9), b(60, 1.0, 9), other(60, 1.0, 10);
  bool differs = false;
  float low = 1, high = 0;
  for (int i = 0; i < 2000; ++i) {
    float t = a.Next();
    EXPECT_EQ(t, b.Next());
    differs = differs || t != other.Next();
    low = std::min(low, t);
    high = std::max(high, t);
  }
  EXPECT_TRUE(differs);
  EXPECT_GE(low, 0.5f / 60.0f - 1e-6f);
  EXPECT_LE(high, 2.0f / 60.0f + 1e-6f);
  EXPECT_LT(low, 0.55f / 60.0f) << "the whole band is used";
  EXPECT_GT(high, 1.9f / 60.0f);
}

}  // namespace

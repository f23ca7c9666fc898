// The seed a window plays: the one asked for, or one drawn from the clock.
#include <gtest/gtest.h>

#include <set>

#include "app/command_line.h"
#include "app/game_runs.h"

namespace {

app::Options Parsed(const std::vector<std::string>& args) {
  app::ParseResult parsed = app::ParseCommandLine(args);
  EXPECT_EQ(parsed.error, "");
  return parsed.options;
}

TEST(WindowSeedTest, AGivenSeedIsPlayedWhateverTheClock) {
  struct Case {
    std::vector<std::string> args;
    std::uint32_t seed;
  };
  for (const Case& c :
       {Case{{"--seed", "0"}, 0u}, Case{{"--seed", "7"}, 7u}, Case{{"--seed", "4294967295"}, 4294967295u}}) {
    app::Options o = Parsed(c.args);
    EXPECT_TRUE(o.seedGiven);
    for (std::uint64_t clock : {0ull, 1ull, 1767520000123456789ull}) EXPECT_EQ(app::WindowSeed(o, clock), c.seed);
  }
}

TEST(WindowSeedTest, WithoutSeedLaunchesAMomentApartPlayOtherDraws) {
  app::Options o = Parsed({});
  EXPECT_FALSE(o.seedGiven);
  EXPECT_EQ(o.seed, 0u);  // what a headless run plays
  // Launches a millisecond apart, as a player restarting the game would be.
  std::set<std::uint32_t> seeds;
  const std::uint64_t start = 1767520000000000000ull;
  for (int i = 0; i < 100; ++i) seeds.insert(app::WindowSeed(o, start + static_cast<std::uint64_t>(i) * 1000000));
  EXPECT_EQ(seeds.size(), 100u);
  // The same moment gives the same seed: the drawn seed is only the clock's.
  EXPECT_EQ(app::WindowSeed(o, start), app::WindowSeed(o, start));
}

}  // namespace

// Headless play with a chosen profile and template, and the closeness members
// of the summary lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runs.h"
#include "platform/log.h"
#include "support/headless_run.h"

namespace {

// Sets the fields directly instead of going through ParseCommandLine, which refuses the empty
// template name that several tests pass here.
app::Options Headless(const std::string& player, const std::string& templateName, int levels, std::uint32_t seed) {
  app::Options o = test_support::HeadlessRun(levels, seed);
  o.player = player;
  o.templateName = templateName;
  return o;
}

// One parsed object for each summary line, in the order of the run. A line that isn't valid JSON
// makes parse() throw, which fails the test.
std::vector<nlohmann::json> Play(const app::Options& options, int* exitCode = nullptr) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : test_support::SummaryLines(options, exitCode)) {
    lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

TEST(BalancePlayTest, IdleStartsTheLevelAndLosesItWithoutACharacter) {
  auto lines = Play(Headless("idle", "", 1, 2));
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json& level = lines[0];
  EXPECT_EQ(level["result"], "lost");
  EXPECT_EQ(level["playerCharacters"], 0);
  EXPECT_EQ(level["peakPlayers"], 0);
  EXPECT_GT(level["peakBots"].get<int>(), 0);
  // Level 01's log starts 33 units from the player's flag, 25 from the bots'.
  EXPECT_NEAR(level["progressMax"].get<double>(), 33.0 / 58.0, 0.002) << "the log never went forward";
  // Progress runs from 0 at the player's flag to 1 at the bots' flag. The start is 33 / (33 + 25)
  // = 0.569, and below 0.1 means within 5.8 units of the player's flag.
  EXPECT_LT(level["progressMin"].get<double>(), 0.1) << "it reached the player's flag";
  // get<double>() throws on null, so this must stop the test first.
  ASSERT_FALSE(level["firstBackSeconds"].is_null());
  EXPECT_GT(level["firstBackSeconds"].get<double>(), 0.0);
  EXPECT_LT(level["firstBackSeconds"].get<double>(), level["seconds"].get<double>());
}

TEST(BalancePlayTest, AWinSaysHowCloseItWasAndTheProfileDecidesTheGame) {
  auto lines = Play(Headless("attentive", "", 1, 1));
  ASSERT_EQ(lines.size(), 1u);
  const nlohmann::json& level = lines[0];
  // ASSERT, because the expectations below hold for a won level only.
  ASSERT_EQ(level["result"], "won");
  EXPECT_GT(level["progressMax"].get<double>(), 0.9) << "the log struck the bots' flag";
  EXPECT_LE(level["progressMin"].get<double>(), 0.5);
  EXPECT_GT(level["peakPlayers"].get<int>(), 0);
  // The peak counts characters alive at once, so it can't exceed the number spawned over the whole
  // level.
  EXPECT_LE(level["peakPlayers"].get<int>(), level["playerCharacters"].get<int>());
  EXPECT_LE(level["peakBots"].get<int>(), level["botCharacters"].get<int>());
  // Null when the log was never pushed back, which a win allows.
  if (!level["firstBackSeconds"].is_null()) {
    EXPECT_LE(level["firstBackSeconds"].get<double>(), level["seconds"].get<double>());
  }
  auto casual = Play(Headless("casual", "", 1, 1));
  ASSERT_EQ(casual.size(), 1u);
  // Level count and seed are the same in both runs, so a difference in the summary comes from the
  // profile.
  EXPECT_NE(casual[0].dump(), level.dump());
}

// Each level is built after the previous one and moved to its end; the wave
// of bots waiting in it must come along and charge the log at the start.
TEST(BalancePlayTest, EveryLevelOfARunOpensWithItsWavePushingTheLogBack) {
  auto lines = Play(Headless("attentive", "", 3, 7));
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& level : lines) {
    SCOPED_TRACE(level.dump());
    // Checked for every level of the run, not just the first: the later ones are those moved after
    // being built, where a wave left behind would show as null or a late time.
    ASSERT_FALSE(level["firstBackSeconds"].is_null());
    EXPECT_LT(level["firstBackSeconds"].get<double>(), 5.0);
    EXPECT_LT(level["progressMin"].get<double>(), 0.45);
  }
}

// These draws aim the first touch at a line of the track that, near the
// bottom of the start screen, runs under the sound button: the press went to
// the button and the level never started.
TEST(BalancePlayTest, AStartTouchAimedUnderAButtonStillStartsTheLevel) {
  struct Case {
    const char* player;
    std::uint32_t seed;
  };
  // The seeds matter only for the touch they produce. If the order or number of random draws
  // changes, these cases still pass but may no longer aim under the button.
  for (Case c : {Case{"sweeper", 18}, Case{"sweeper", 153}, Case{"jumpy", 169}, Case{"jumpy", 173}}) {
    SCOPED_TRACE(std::string(c.player) + " seed " + std::to_string(c.seed));
    // Starts at -1, so an exit code that was never written can't pass for success.
    int code = -1;
    auto lines = Play(Headless(c.player, "level_01", 1, c.seed), &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(lines.size(), 1u);
    // The EXPECT above doesn't stop the loop, so an empty result must be skipped here for the
    // remaining cases to run.
    if (!lines.empty()) {
      EXPECT_GT(lines[0]["playerCharacters"].get<int>(), 0);
    }
  }
}

TEST(BalancePlayTest, OneTemplateBuildsEveryLevelByNameOrFileName) {
  // Here the template is given by its own name, below by its file name without folder or
  // extension; the summary gives the template's own name either way.
  auto byName = Play(Headless("idle", "Level 06", 2, 0));
  ASSERT_EQ(byName.size(), 2u);
  for (const auto& level : byName) EXPECT_EQ(level["template"], "Level 06");
  auto special = Play(Headless("idle", "level_16", 1, 0));
  ASSERT_EQ(special.size(), 1u);
  EXPECT_EQ(special[0]["template"], "Level 16");
}

TEST(BalancePlayTest, AnUnknownTemplateIsAnErrorNamingTheTemplates) {
  // A name that doesn't exist, a path to an existing level, and a file name with its extension:
  // none of the three counts as a template name.
  for (const char* name : {"Level 99", "../levels/level_01", "level_01.template.json"}) {
    platform::LogCapture log;
    int code = -1;
    auto lines = Play(Headless("idle", name, 1, 0), &code);
    EXPECT_EQ(code, 1) << name;
    EXPECT_TRUE(lines.empty()) << name;
    ASSERT_EQ(log.Count(platform::LogLevel::Error), 1) << name;
    EXPECT_NE(log.Entries().back().message.find("\"Level 01\""), std::string::npos) << log.Entries().back().message;
  }
}

TEST(BalancePlayTest, PlayerOptionChoosesAProfileAndTheBuiltInPlayer) {
  auto ok = app::ParseCommandLine({"--player", "casual", "--template", "Level 03"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_EQ(ok.options.player, "casual");
  // Choosing a profile turns on the built-in player without a further option.
  EXPECT_TRUE(ok.options.autoplay);
  EXPECT_EQ(ok.options.templateName, "Level 03");
  EXPECT_EQ(app::ParseCommandLine({"--player", "lazy"}).error,
            "--player expects one of attentive, casual, sweeper, jumpy, still, idle, got \"lazy\"");
  // An empty value and a missing one are different mistakes and get different messages.
  EXPECT_EQ(app::ParseCommandLine({"--template", ""}).error, "--template needs a template name");
  EXPECT_EQ(app::ParseCommandLine({"--player"}).error, "--player needs a value");
}

}  // namespace

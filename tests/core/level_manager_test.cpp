/*
 * Plays a level manager through starts, wins, losses, restarts and level changes, and checks its
 * state, its level, the stored preference and the exact order of its events. Launch builds a world
 * and a manager over a preference store that lives as long as the test, so calling it twice plays
 * two runs of the game. Record logs events together with the state at the moment their handlers
 * ran, which shows whether the manager changes state before or after raising them. The last test
 * stands apart: it uses no manager and checks how LevelInfo is found up the object tree.
 */
#include "core/level_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level_info.h"
#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

using State = LevelManager::LevelStateType;

// A scene with one level manager, a shared preference store (so a second
// world sees what the first stored) and a log of the events in order.
class LevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs = std::make_shared<platform::PreferenceStore>(); }

  // The old world is destroyed first, so two worlds never exist side by side, and a manager
  // reference from an earlier call is dead afterwards. With firstFrame, the Init raised in that
  // frame is wiped from the log and the test starts with an empty one; without it, the test runs
  // the frame itself and sees Init.
  LevelManager& Launch(bool firstFrame = true) {
    world.reset();
    platform::WorldSettings settings;
    settings.preferences = prefs;
    world = std::make_unique<platform::World>(settings);
    auto& manager = world->CreateObject("LevelManager").AddComponent<LevelManager>();
    Record(manager);
    if (firstFrame) world->Frame(1.0f / 60);
    events.clear();
    return manager;
  }

  void Record(LevelManager& m) {
    // The name is captured by value because the parameter is gone when the event fires. The state
    // is read inside the handler, so the entry shows the state of that moment.
    auto add = [this, &m](platform::Event<>& e, std::string name) {
      e.Subscribe(
          [this, &m, name] { events.push_back(name + ":" + std::to_string(static_cast<int>(m.LevelState()))); });
    };
    add(m.OnLevelInit, "Init");
    add(m.OnLevelAwake, "Awake");
    add(m.OnLevelStart, "Start");
    add(m.OnLevelPause, "Pause");
    add(m.OnLevelResume, "Resume");
    add(m.OnLevelWin, "Win");
    add(m.OnLevelLose, "Lose");
    add(m.OnLevelComplete, "Complete");
    add(m.OnLevelChange(), "Change");
  }

  std::shared_ptr<platform::PreferenceStore> prefs;
  std::unique_ptr<platform::World> world;
  std::vector<std::string> events;
};

// State numbers in the log: Playing 0, Paused 1, Won 2, Lost 3, NotPlaying 4.

TEST_F(LevelManagerTest, FreshInstallStartsAtLevelOneAndAWinAdvancesTheStoredLevel) {
  // Awake:4 and Start:4 mean that Playing is set only after those handlers, while Win:2 means that
  // Won is set before its own. The level moves on after Complete and before Init.
  LevelManager& m = Launch();
  EXPECT_EQ(m.Level(), 1);
  EXPECT_EQ(m.LevelState(), State::NotPlaying);
  m.StartLevel();
  m.WinLevel();
  m.CompleteLevel();
  EXPECT_EQ(m.Level(), 2);
  EXPECT_EQ(prefs->GetInt("Level"), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"Awake:4", "Start:4", "Win:2", "Complete:2", "Change:4", "Init:4"}));
}

// Between creation and the first frame the manager reports Playing, so that value alone does not
// prove that a level was started.
TEST_F(LevelManagerTest, StateIsPlayingUntilTheFirstFrameThenInitRuns) {
  LevelManager& m = Launch(false);
  EXPECT_EQ(m.LevelState(), State::Playing);
  world->Frame(1.0f / 60);
  EXPECT_EQ(m.LevelState(), State::NotPlaying);
  EXPECT_EQ(events, (std::vector<std::string>{"Init:4"}));
  EXPECT_EQ(platform::Application::TargetFrameRate(), 60);
}

// The advance from 1 to 2 that a win leaves pending must be in the store once Quit returns, even
// though CompleteLevel never ran.
TEST_F(LevelManagerTest, WinThenQuitWithoutCompletingStartsOneLevelHigherNextLaunch) {
  LevelManager& m = Launch();
  m.StartLevel();
  m.WinLevel();
  world->Quit();
  EXPECT_EQ(prefs->GetInt("Level"), 2);
  LevelManager& next = Launch();
  EXPECT_EQ(next.Level(), 2);
}

// Level 1 is not written merely because it was played: the key is still absent after quitting.
TEST_F(LevelManagerTest, LossKeepsTheLevelAndRaisesNoChange) {
  LevelManager& m = Launch();
  m.StartLevel();
  m.LoseLevel();
  m.CompleteLevel();
  EXPECT_EQ(m.Level(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Awake:4", "Start:4", "Lose:3", "Complete:3", "Init:4"}));
  world->Quit();
  EXPECT_FALSE(prefs->HasKey("Level"));
}

TEST_F(LevelManagerTest, WinWithoutAdvanceSettingKeepsTheLevel) {
  LevelManager& m = Launch();
  m.GoToNextLevelOnLevelWin = false;
  m.StartLevel();
  m.WinLevel();
  m.CompleteLevel();
  EXPECT_EQ(m.Level(), 1);
}

// An ignored call must leave no entry in the log. Pause:0 shows that the event is raised while the
// state is still Playing.
TEST_F(LevelManagerTest, GuardedTransitionsAreIgnoredInTheWrongState) {
  LevelManager& m = Launch();
  m.WinLevel();  // NotPlaying: ignored
  m.StartLevel();
  m.WinLevel();
  m.LoseLevel();   // already Won: ignored, the level counts as won
  m.StartLevel();  // not NotPlaying: ignored
  EXPECT_EQ(m.LevelState(), State::Won);
  m.CompleteLevel();
  EXPECT_EQ(m.Level(), 2);

  m.StartLevel();
  m.PauseLevel();
  m.WinLevel();  // Paused: ignored
  EXPECT_EQ(m.LevelState(), State::Paused);
  EXPECT_EQ(events, (std::vector<std::string>{"Awake:4", "Start:4", "Win:2", "Complete:2", "Change:4", "Init:4",
                                              "Awake:4", "Start:4", "Pause:0"}));
}

// Resume does not require Paused, and its event is raised before the state becomes Playing.
TEST_F(LevelManagerTest, ResumeFromNotPlayingPlaysWithoutAwakeOrStart) {
  LevelManager& m = Launch();
  m.ResumeLevel();
  EXPECT_EQ(m.LevelState(), State::Playing);
  EXPECT_EQ(events, (std::vector<std::string>{"Resume:4"}));
}

// No win precedes the restart, so no advance is pending and Complete is raised from Playing. The
// level stays 1 and no Change appears.
TEST_F(LevelManagerTest, RestartDuringPlayRunsCompleteInitAwakeStartAndKeepsTheLevel) {
  LevelManager& m = Launch();
  m.StartLevel();
  events.clear();
  m.RestartLevel();
  EXPECT_EQ(m.LevelState(), State::Playing);
  EXPECT_EQ(m.Level(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Complete:0", "Init:4", "Awake:4", "Start:4"}));
}

// Start handlers run while the state is still NotPlaying, so both calls fail their guard, and
// Playing is set once the handlers return.
TEST_F(LevelManagerTest, WinOrLoseCalledFromStartHandlersIsIgnored) {
  LevelManager& m = Launch();
  m.OnLevelStart.Subscribe([&] {
    m.WinLevel();
    m.LoseLevel();
  });
  m.StartLevel();
  EXPECT_EQ(m.LevelState(), State::Playing);
}

TEST_F(LevelManagerTest, LevelNumberChanges) {
  LevelManager& m = Launch();
  m.GoToPreviousLevelImmediate();
  EXPECT_EQ(m.Level(), 1);
  EXPECT_TRUE(events.empty()) << "level 0 is refused without an event";

  m.GoToLevelImmediate(7);
  EXPECT_EQ(m.Level(), 7);
  m.GoToLevelImmediate(7);
  EXPECT_EQ(events, (std::vector<std::string>{"Change:4", "Change:4"})) << "an unchanged value is announced too";

  m.GoToNextLevel(false);  // pending: nothing yet
  EXPECT_EQ(m.Level(), 7);
  m.CompleteLevel();
  EXPECT_EQ(m.Level(), 8);

  // From 8 the pending advance would lead on, but the immediate step back to 7 cancels it. Had it
  // survived, CompleteLevel would give 8 again.
  m.GoToNextLevel(false);
  m.GoToPreviousLevelImmediate();  // clears the pending advance
  m.CompleteLevel();
  EXPECT_EQ(m.Level(), 7);
  m.GoToNextLevel(true);
  EXPECT_EQ(m.Level(), 8);
  EXPECT_EQ(prefs->GetInt("Level"), 8);
}

TEST_F(LevelManagerTest, ProgressIsClampedAndAlwaysAnnounced) {
  LevelManager& m = Launch();
  int announced = 0;
  m.OnProgressChange().Subscribe([&] { ++announced; });
  m.SetProgress(1.5f);
  EXPECT_FLOAT_EQ(m.Progress(), 1.0f);
  m.UpdateProgress(-2.0f);
  EXPECT_FLOAT_EQ(m.Progress(), 0.0f);
  m.SetProgress(0.25f);
  m.SetProgress(0.25f);
  EXPECT_FLOAT_EQ(m.LevelTracker().Progress(), 0.25f);
  EXPECT_EQ(announced, 4);
}

// The level is read at creation, so no frame is needed. The log capture starts after the first
// launch and counts only the one with -3.
TEST_F(LevelManagerTest, StoredLevelIsLoadedOnCreationAndABrokenOneFallsBackToOne) {
  prefs->SetInt("Level", 12);
  EXPECT_EQ(Launch(false).Level(), 12);
  prefs->SetInt("Level", -3);
  platform::LogCapture log;
  EXPECT_EQ(Launch(false).Level(), 1);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
}

// An edited or damaged file can hold any number; level selection works
// through every number up to the level, so an absurd one would take minutes
// and gigabytes before the first frame.
TEST_F(LevelManagerTest, AnAbsurdStoredLevelIsRefusedWithOneWarningNamingIt) {
  const int max = Hypercasual::Core::LevelTracker::MAX_LEVEL;
  prefs->SetInt("Level", max);
  EXPECT_EQ(Launch(false).Level(), max) << "the bound itself is a level";
  // Covers the first number past the bound, a large one and the largest 32-bit int. Each round has
  // its own log capture, so the count is per launch.
  for (int stored : {max + 1, 10000000, 2147483647}) {
    SCOPED_TRACE(stored);
    prefs->SetInt("Level", stored);
    platform::LogCapture log;
    EXPECT_EQ(Launch(false).Level(), 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, std::to_string(stored)));
  }
}

// Starting from 5 tells the two refusals apart: a bad stored level falls back to 1, a bad request
// keeps the current level.
TEST_F(LevelManagerTest, ALevelAboveTheBoundIsRefusedLikeOneBelowOne) {
  LevelManager& m = Launch();
  m.GoToLevelImmediate(5);
  events.clear();
  platform::LogCapture log;
  m.GoToLevelImmediate(Hypercasual::Core::LevelTracker::MAX_LEVEL + 1);
  EXPECT_EQ(m.Level(), 5);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(prefs->GetInt("Level"), 5);
  EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1);
}

TEST_F(LevelManagerTest, ManagerLevelSetterGoesThroughTheTracker) {
  LevelManager& m = Launch();
  m.SetLevel(0);
  EXPECT_EQ(m.Level(), 1);
  m.SetLevel(4);
  EXPECT_EQ(m.LevelTracker().Level(), 4);
  EXPECT_EQ(prefs->GetInt(Hypercasual::Core::LevelTracker::LEVEL_PLAYER_PREFS_KEY), 4);
}

// The piece sits two levels below the component, so the lookup has to climb past Track. A
// LevelInfo that was never set reads 0.
TEST(LevelInfoTest, NearestLevelInfoAnswersForItsSubtree) {
  platform::World world;
  auto& level = world.CreateObject("Level");
  level.AddComponent<LevelInfo>().SetLevel(5);
  auto& piece = level.CreateChild("Track").CreateChild("Piece");
  ASSERT_NE(piece.GetComponentInParent<LevelInfo>(), nullptr);
  EXPECT_EQ(piece.GetComponentInParent<LevelInfo>()->Level(), 5);
  EXPECT_EQ(world.CreateObject("Other").AddComponent<LevelInfo>().Level(), 0);
}

}  // namespace

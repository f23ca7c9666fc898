#include "core/score_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/world.h"

namespace {

// Subscribes to both score events in its own creation hook, which runs
// before the score manager's when it comes first in the scene.
class EarlyListener : public platform::Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void OnCreated() override {
    ScoreManager* manager = ScoreManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->OnScoreChange.Subscribe([this] { log->push_back("early score"); });
    manager->OnBestScoreChange.Subscribe([this] { log->push_back("early best"); });
  }
};

// One launch of the game at a time over a preference store that outlives
// the worlds, so a second launch sees what the first stored.
class ScoreManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { prefs = std::make_shared<platform::PreferenceStore>(); }

  ScoreManager& Launch() {
    NewWorld();
    ScoreManager& m = world->CreateObject("ScoreManager").AddComponent<ScoreManager>();
    Record(m);
    return m;
  }

  void NewWorld() {
    world.reset();
    platform::WorldSettings settings;
    settings.preferences = prefs;
    world = std::make_unique<platform::World>(settings);
  }

  // Each entry also shows what the other number read at that moment.
  void Record(ScoreManager& m) {
    m.OnScoreChange.Subscribe([this, &m] { events.push_back("score " + Numbers(m)); });
    m.OnBestScoreChange.Subscribe([this, &m] { events.push_back("best " + Numbers(m)); });
  }
  static std::string Numbers(const ScoreManager& m) {
    return std::to_string(m.Score()) + "/" + std::to_string(m.BestScore());
  }

  std::shared_ptr<platform::PreferenceStore> prefs;
  std::unique_ptr<platform::World> world;
  std::vector<std::string> events;
};

TEST_F(ScoreManagerTest, FreshInstallStoresNothingUntilTheFirstPositiveScore) {
  ScoreManager& m = Launch();
  EXPECT_EQ(ScoreManager::Instance(), &m);
  EXPECT_EQ(m.Score(), 0);
  EXPECT_EQ(m.BestScore(), 0);

  m.SetScore(0);
  m.SetScore(-4);
  EXPECT_FALSE(prefs->HasKey("BestScore"));
  EXPECT_EQ(m.BestScore(), 0);

  m.SetScore(3);
  EXPECT_EQ(m.BestScore(), 3);
  EXPECT_EQ(prefs->GetInt("BestScore", -1), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"score 0/0", "score -4/0", "best 3/3", "score 3/3"}));
}

TEST_F(ScoreManagerTest, AScoreThatGoesDownIsAnnouncedAndLeavesTheBestAlone) {
  ScoreManager& m = Launch();
  m.SetScore(10);
  events.clear();

  m.SetScore(5);
  m.SetScore(5);
  EXPECT_EQ(m.Score(), 5);
  EXPECT_EQ(m.BestScore(), 10);
  EXPECT_EQ(prefs->GetInt("BestScore"), 10);
  EXPECT_EQ(events, (std::vector<std::string>{"score 5/10", "score 5/10"}));
}

TEST_F(ScoreManagerTest, ANewBestIsStoredAndAnnouncedBeforeOtherScoreHandlersRun) {
  ScoreManager& m = Launch();
  int storedWhenScoreHandlerRan = -1;
  m.OnScoreChange.Subscribe([&] { storedWhenScoreHandlerRan = prefs->GetInt("BestScore"); });

  m.SetScore(12);
  EXPECT_EQ(events, (std::vector<std::string>{"best 12/12", "score 12/12"}));
  EXPECT_EQ(storedWhenScoreHandlerRan, 12);
}

TEST_F(ScoreManagerTest, BestScoreOnlyEverGrows) {
  ScoreManager& m = Launch();
  m.SetBestScore(8);
  m.SetBestScore(8);
  m.SetBestScore(2);
  m.SetBestScore(-1);
  EXPECT_EQ(m.BestScore(), 8);
  EXPECT_EQ(prefs->GetInt("BestScore"), 8);
  // Setting the best directly does not touch the score.
  EXPECT_EQ(m.Score(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"best 0/8"}));

  // A score that falls short of the best changes nothing stored.
  m.SetScore(7);
  EXPECT_EQ(m.BestScore(), 8);
  EXPECT_EQ(prefs->GetInt("BestScore"), 8);
}

TEST_F(ScoreManagerTest, TheBestOfOneLaunchIsTheBestOfTheNextWhileTheScoreStartsAtZero) {
  Launch().SetScore(21);
  world->Quit();

  ScoreManager& next = Launch();
  EXPECT_EQ(next.BestScore(), 21);
  EXPECT_EQ(next.Score(), 0);
  next.SetScore(20);
  EXPECT_EQ(next.BestScore(), 21);
  next.SetScore(22);
  EXPECT_EQ(prefs->GetInt("BestScore"), 22);
}

TEST_F(ScoreManagerTest, ADamagedNegativeStoredBestCountsAsNoBest) {
  prefs->SetInt("BestScore", -30);
  ScoreManager& m = Launch();
  EXPECT_EQ(m.BestScore(), 0);
  m.SetScore(1);
  EXPECT_EQ(m.BestScore(), 1);
  EXPECT_EQ(prefs->GetInt("BestScore"), 1);
}

// Creation raises the stored best once for listeners already there, and
// drops score listeners that subscribed before the manager was created.
TEST_F(ScoreManagerTest, CreationAnnouncesTheStoredBestAndDropsEarlierScoreListeners) {
  prefs->SetInt("BestScore", 6);
  NewWorld();
  ScoreManager* manager = nullptr;
  world->LoadScene("Main", [&](platform::Scene& scene) {
    scene.CreateObject("Listener").AddComponent<EarlyListener>().log = &events;
    manager = &scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
  });
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"early best"}));
  EXPECT_EQ(manager->BestScore(), 6);

  events.clear();
  manager->SetScore(9);
  EXPECT_EQ(events, (std::vector<std::string>{"early best"}));
  EXPECT_EQ(manager->BestScore(), 9);
}

TEST_F(ScoreManagerTest, InitializingAgainAfterMoreListenersDropsThemAllAndKeepsTheBestRule) {
  ScoreManager& m = Launch();  // two listeners of its own by now
  m.OnScoreChange.Subscribe([this] { events.push_back("third"); });
  m.Initialize();
  events.clear();
  m.SetScore(4);
  EXPECT_EQ(events, (std::vector<std::string>{"best 4/4"}));
  EXPECT_EQ(m.BestScore(), 4);
}

TEST_F(ScoreManagerTest, CoinsAddUpAcrossLaunchesAndStopAtTheMost) {
  ScoreManager& m = Launch();
  int announced = 0;
  m.OnCoinsChange.Subscribe([&] { ++announced; });
  EXPECT_EQ(m.Coins(), 0);
  EXPECT_FALSE(prefs->HasKey("Coins")) << "nothing stored before the first coin";
  m.AddCoins(12);
  m.AddCoins(0);
  m.AddCoins(-4);
  m.AddCoins(8);
  EXPECT_EQ(m.Coins(), 20);
  EXPECT_EQ(announced, 2) << "only real additions are announced";
  world->Quit();

  ScoreManager& next = Launch();
  EXPECT_EQ(next.Coins(), 20);
  next.AddCoins(ScoreManager::MAX_STORED - 25);
  next.AddCoins(2147483647);
  EXPECT_EQ(next.Coins(), ScoreManager::MAX_STORED) << "no overflow past the most";
  EXPECT_EQ(prefs->GetInt("Coins"), ScoreManager::MAX_STORED);
}

// A stored best or total no play can reach was edited or damaged: refused
// with one warning naming the key, and the game counts from 0.
TEST_F(ScoreManagerTest, AStoredBestOrTotalBelowZeroOrAboveTheMostIsRefusedWithOneWarning) {
  struct Case {
    const char* key;
    int stored;
    int best, coins;
    bool warned;
  };
  const Case cases[] = {
      {"Coins", 36, 0, 36, false},
      {"Coins", ScoreManager::MAX_STORED, 0, ScoreManager::MAX_STORED, false},
      {"Coins", -1, 0, 0, true},
      {"Coins", ScoreManager::MAX_STORED + 1, 0, 0, true},
      {"BestScore", ScoreManager::MAX_STORED, ScoreManager::MAX_STORED, 0, false},
      {"BestScore", -30, 0, 0, true},
      {"BestScore", 2147483647, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    prefs->DeleteAll();
    prefs->SetInt(c.key, c.stored);
    platform::LogCapture log;
    ScoreManager& m = Launch();
    EXPECT_EQ(m.BestScore(), c.best);
    EXPECT_EQ(m.Coins(), c.coins);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, std::string("\"") + c.key + "\""));
    }
    world->Quit();
  }
}

}  // namespace

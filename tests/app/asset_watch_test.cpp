// --watch: a template rewritten while a headless game plays. A good edit
// rebuilds the level from the new file and the next frames play it; an edit
// that fails the asset check is reported and the last good level plays on.
#include "app/asset_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/autoplayer.h"
#include "app/battle_view.h"
#include "app/game_session.h"
#include "battle/level_behaviour.h"
#include "core/level_manager.h"
#include "platform/log.h"
#include "support/asset_folder.h"

namespace {

namespace fs = std::filesystem;
using State = LevelManager::LevelStateType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* LEVEL = "levels/level_01.template.json";
// Must match the template's text character for character, since Edited() finds it by plain search.
constexpr const char* AUTHORED = "\"spawnFrequency\": 0.3,";

// Runs a seeded, headless game on its own copy of the assets, with the built-in player and the
// watcher as components in the game's world.
class AssetWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests rewrite the template, so they work on a copy and leave the source tree's assets alone.
    fs::copy(LOGJAM_SOURCE_DIR "/assets", folder.Root(), fs::copy_options::recursive);
    authored = folder.Read(LEVEL);
    // Without this text, find() in Edited() would return npos and replace() would throw. A fatal
    // failure here stops the test before its body runs.
    ASSERT_NE(authored.find(AUTHORED), std::string::npos);
    options.headless = true;
    options.autoplay = true;
    options.seed = 3;
    options.assetsPath = folder.Root();
    session = std::make_unique<app::GameSession>(options, false);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    platform::World& world = session->World();
    player = &world.CreateObject("Autoplay").AddComponent<app::Autoplayer>();
    watch = &world.CreateObject("AssetWatch").AddComponent<app::AssetWatch>();
    watch->session = session.get();
    watch->player = player;
    watch->pollSeconds = 0;  // a look every frame
  }

  // Plays until the level is under way again, at most `seconds` of game time.
  bool PlayUntilPlaying(float seconds = 5) {
    // A frame runs before each look at the state, so even a level already under way advances by
    // one frame.
    for (float t = 0; t < seconds; t += kFrame) {
      session->World().Frame(kFrame);
      if (LevelManager::Instance()->LevelState() == State::Playing) return true;
    }
    return false;
  }
  // Play(kFrame) runs exactly one frame: t = 0 passes, then t equals kFrame and the loop ends.
  // Play(1) runs about 60.
  void Play(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) session->World().Frame(kFrame);
  }
  // The authored level with the player's spawner set to `text`.
  std::string Edited(const std::string& text) const {
    std::string edited = authored;
    edited.replace(edited.find(AUTHORED), std::string(AUTHORED).size(), text);
    return edited;
  }

  // Members are destroyed in reverse order, so the session goes before the folder its assets come
  // from. `player` and `watch` point at components added to the session's world and must not be
  // used after it.
  test_support::AssetFolder folder;
  std::string authored;
  app::Options options;
  std::unique_ptr<app::GameSession> session;
  app::Autoplayer* player = nullptr;
  app::AssetWatch* watch = nullptr;
};

TEST_F(AssetWatchTest, AGoodEditRebuildsTheLevelAndABadOneKeepsTheLastGoodLevelPlaying) {
  ASSERT_TRUE(PlayUntilPlaying());
  Play(3);
  ASSERT_EQ(LevelManager::Instance()->LevelState(), State::Playing);
  // Held as a handle, not a raw pointer, so that it can be tested further down after the rebuild
  // has destroyed this level.
  platform::Handle<LevelBehaviour> first = app::CurrentLevel();
  ASSERT_TRUE(first);
  EXPECT_FLOAT_EQ(first->spawnFrequency, 0.3f);

  folder.Write(LEVEL, Edited("\"spawnFrequency\": 0.45,"));
  // One frame is enough because pollSeconds is 0. It also lets the next checks see the start
  // screen before the built-in player leaves it.
  Play(kFrame);
  EXPECT_EQ(watch->Rebuilds(), 1);
  EXPECT_EQ(LevelManager::Instance()->LevelState(), State::NotPlaying) << "back on the start screen";
  ASSERT_TRUE(PlayUntilPlaying()) << "the built-in player starts the rebuilt level";
  Play(1);
  EXPECT_FALSE(first) << "the old level is gone";
  platform::Handle<LevelBehaviour> second = app::CurrentLevel();
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->spawnFrequency, 0.45f) << "the next frames play the new file";
  // A rebuild replaces the level's content without moving on to the next level.
  EXPECT_EQ(LevelManager::Instance()->Level(), 1);

  struct Broken {
    const char* what;
    std::string text;
    const char* named;  // in the report
  };
  // Half a template is not complete JSON, so the report is expected to name the file. The second
  // text still parses but has the wrong type in one field, so that field should be named.
  const Broken broken[] = {
      {"cut short while saving", authored.substr(0, authored.size() / 2), "level_01.template.json"},
      {"a number written as a word", Edited("\"spawnFrequency\": \"fast\","), "spawnFrequency"},
  };
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.what);
    // Created anew for each case, so the error count below covers this edit alone. Refusals()
    // keeps a running total and is compared with its value from before the write.
    platform::LogCapture log;
    int refusals = watch->Refusals();
    folder.Write(LEVEL, b.text);
    Play(kFrame);
    EXPECT_EQ(watch->Refusals(), refusals + 1);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, b.named)) << "the check's message";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "the last good level plays on"));
    // Runs about 60 more looks at the same bad file. A single error after them also means that
    // both texts checked above came in one message.
    Play(1);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1) << "reported once, not every frame";
    EXPECT_EQ(watch->Rebuilds(), 1);
    // Compares identity, not settings: a level rebuilt with the same 0.45 would fail here.
    EXPECT_EQ(app::CurrentLevel(), second.Get()) << "the last good level plays on";
  }

  // Fixed again: rebuilt from the good file.
  folder.Write(LEVEL, Edited("\"spawnFrequency\": 0.35,"));
  // The value 0.35 differs from both 0.3 and 0.45, so the check below can't pass on an earlier
  // level.
  Play(kFrame);
  EXPECT_EQ(watch->Rebuilds(), 2);
  ASSERT_TRUE(PlayUntilPlaying());
  ASSERT_TRUE(app::CurrentLevel());
  EXPECT_FLOAT_EQ(app::CurrentLevel()->spawnFrequency, 0.35f);
}

// Covers one file of each kind: a.json is left alone and must not be listed, b.json is rewritten,
// c.json removed and d.json added.
TEST(FolderSnapshotTest, NamesFilesAddedRemovedAndRewritten) {
  test_support::AssetFolder folder;
  folder.Write("a.json", "1");
  folder.Write("sub/b.json", "2");
  folder.Write("sub/c.json", "3");
  app::FolderSnapshot before = app::FolderSnapshot::Take(folder.Root());
  EXPECT_TRUE(app::FolderSnapshot::Take(folder.Root()).ChangedSince(before).empty());
  // The new text is longer as well as different, so the file's size changes even if both writes
  // get the same time stamp.
  folder.Write("sub/b.json", "22");
  fs::remove(folder.PathOf("sub/c.json"));
  folder.Write("sub/d.json", "4");
  std::vector<std::string> changed = app::FolderSnapshot::Take(folder.Root()).ChangedSince(before);
  // Sorted so that the test doesn't depend on the order in which changes are listed.
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed, (std::vector<std::string>{"sub/b.json", "sub/c.json", "sub/d.json"}));
}

}  // namespace

// The game's sounds as the main scene wires them: the start screen's two
// switches and the sounds of a battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.h"
#include "battle/battle_stats.h"
#include "core/level_manager.h"
#include "feedback/audio_manager.h"
#include "feedback/audio_mute_toggle.h"
#include "platform/assets/asset_database.h"
#include "platform/input/scripted_finger.h"
#include "platform/scene/world.h"
#include "platform/ui/icon.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Loads the real main scene for each test and plays it by taps and frames. The preference store
// belongs to the fixture and not to the world, so it survives a second Start(), which stands for
// the next run of the game.
class GameAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before every test of the fixture, so registering the types again must be harmless.
    app::RegisterTypes();
    Start();
  }
  void Start() {
    // The old world goes before the new one is built. Assigning the new world alone would
    // construct it while the old one was still alive, with the managers reached through Instance()
    // in both.
    world.reset();
    platform::WorldSettings settings;
    settings.preferences = prefs;
    world = std::make_unique<platform::World>(settings);
    std::string error;
    scene = assets.LoadScene(*world, "scenes/main.scene.json", &error);
    ASSERT_TRUE(scene) << error;
    // The first frame; the frame counts in the tests start after it.
    world->Frame(FRAME);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  void Tap(const char* path) {
    platform::SceneObject* object = scene->Find(path);
    ASSERT_TRUE(object) << path;
    platform::ui::Rect r = object->GetComponent<platform::ui::LayoutRect>()->ScreenRect();
    glm::vec2 centre = r.min + r.size * 0.5f;
    // Press and release fall in separate frames, so the interface sees the finger down for one
    // frame and up in the next.
    finger.Press(centre);
    world->Frame(FRAME);
    finger.Release(centre);
    world->Frame(FRAME);
  }
  // The path must name an object with a Label, as nothing is checked here.
  std::string Text(const char* path) { return scene->Find(path)->GetComponent<platform::ui::Label>()->text; }
  bool Crossed(const char* path) { return scene->Find(path)->GetComponent<platform::ui::Icon>()->crossed; }
  // Tells whether a clip is in the list of recent ones, not whether it is sounding now. Null
  // entries are skipped.
  bool Recent(const char* file) {
    for (const auto& clip : AudioManager::Instance()->RecentlyPlayedAudioClips()) {
      if (clip && clip->Name() == file) return true;
    }
    return false;
  }

  std::shared_ptr<platform::PreferenceStore> prefs = std::make_shared<platform::PreferenceStore>();
  platform::AssetDatabase assets{LOGJAM_SOURCE_DIR "/assets"};
  std::unique_ptr<platform::World> world;
  platform::Scene* scene = nullptr;
  platform::ScriptedFinger finger;
};

TEST_F(GameAudioTest, TheStartScreensSwitchesToggleShowAndPersistWithoutStartingTheLevel) {
  EXPECT_EQ(Text("Canvas/StartPanel/MusicToggle/Text"), "MUSIC: ON");
  Tap("Canvas/StartPanel/MusicToggle");
  EXPECT_EQ(LevelManager::Instance()->LevelState(), LevelManager::LevelStateType::NotPlaying) << "no level started";
  EXPECT_TRUE(AudioManager::Instance()->MusicMuted());
  EXPECT_TRUE(AudioManager::Instance()->musicAudioSource->Mute());
  // The default of -1 tells a key that was never written from a stored 0 or 1.
  EXPECT_EQ(prefs->GetInt("MusicMuted", -1), 1);
  EXPECT_EQ(Text("Canvas/StartPanel/MusicToggle/Text"), "MUSIC: OFF");
  EXPECT_EQ(Text("Canvas/StartPanel/SoundToggle/Text"), "SOUND: ON");
  // The icons say it at a glance: a slash over the switched-off one.
  EXPECT_TRUE(Crossed("Canvas/StartPanel/MusicToggle/Icon"));
  EXPECT_FALSE(Crossed("Canvas/StartPanel/SoundToggle/Icon"));
  Tap("Canvas/StartPanel/SoundToggle");
  EXPECT_EQ(prefs->GetInt("SFXMuted", -1), 1);

  // The next run starts with both switches as they were left.
  Start();
  EXPECT_EQ(Text("Canvas/StartPanel/MusicToggle/Text"), "MUSIC: OFF");
  EXPECT_EQ(Text("Canvas/StartPanel/SoundToggle/Text"), "SOUND: OFF");
  // The restored setting must reach the audio source as well as the label.
  EXPECT_TRUE(AudioManager::Instance()->sfxAudioSource->Mute());
  Tap("Canvas/StartPanel/MusicToggle");
  EXPECT_EQ(Text("Canvas/StartPanel/MusicToggle/Text"), "MUSIC: ON");
  EXPECT_FALSE(Crossed("Canvas/StartPanel/MusicToggle/Icon"));
  EXPECT_TRUE(Crossed("Canvas/StartPanel/SoundToggle/Icon"));
  // Switching back on stores 0; removing the key would give -1 here.
  EXPECT_EQ(prefs->GetInt("MusicMuted", -1), 0);
}

TEST_F(GameAudioTest, MusicStartsSoonAndBattleEventsPlayTheMostTellingSoundOfTheFrame) {
  AudioSource& music = *AudioManager::Instance()->musicAudioSource;
  // 25 frames are about 0.42 s and 10 more make 0.58 s, so the music's start at half a second, 30
  // frames, lies between the two checks.
  Frames(25);
  EXPECT_EQ(music.OneShotsPlaying(), 0);
  Frames(10);
  EXPECT_EQ(music.OneShotsPlaying(), 1) << "half a second after the first frame";
  Frames(15);
  LevelManager::Instance()->StartLevel();
  BattleStats& stats = BattleStats::Current();
  // A merge and a new character are counted in the same frame, and the merge is the one heard.
  stats.playerCharacters += 1;
  stats.merges += 1;
  world->Frame(FRAME);
  EXPECT_TRUE(Recent("audio/merge.ogg"));
  EXPECT_FALSE(Recent("audio/spawn_pop.ogg")) << "one sound a frame";
  // Ten frames, about 0.17 s, keep the next event apart from the sound just played.
  Frames(10);
  // Again two events in one frame: the split wins over the two new characters.
  stats.playerCharacters += 2;
  stats.splits += 1;
  world->Frame(FRAME);
  EXPECT_TRUE(Recent("audio/split.ogg"));
  Frames(10);
  // With nothing else in the frame, the new character gets its own sound.
  stats.playerCharacters += 1;
  world->Frame(FRAME);
  EXPECT_TRUE(Recent("audio/spawn_pop.ogg"));
}

TEST_F(GameAudioTest, TheWinJingleIsHeardEvenWhenAnotherSoundTookItsFrame) {
  // Past the start of the music at about 30 frames.
  Frames(50);
  LevelManager::Instance()->StartLevel();
  Frames(5);
  BattleStats::Current().merges += 1;
  world->Frame(FRAME);
  // No frame runs between the win and the first check, so the jingle is still waiting. Three
  // frames later, 0.05 s, it has played: a busy moment delays it but does not drop it.
  LevelManager::Instance()->WinLevel();
  EXPECT_FALSE(Recent("audio/win_jingle.ogg")) << "held back by the merge just played";
  Frames(3);
  EXPECT_TRUE(Recent("audio/win_jingle.ogg"));
}

}  // namespace

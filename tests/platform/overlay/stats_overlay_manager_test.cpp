// The performance overlay: its text, the counts, the optional audio line,
// and the world's frame timing that only runs while the overlay shows.
#include "platform/overlay/stats_overlay_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/audio/audio_system.h"
#include "platform/device/screen.h"
#include "platform/render/animator.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/label.h"

namespace platform::overlay {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(StatsOverlayTest, FormatShowsEveryFigureAndTheAudioLineOnlyWithASource) {
  FrameSummary f;
  f.frames = 60;
  f.framesPerSecond = 59.5;
  f.meanFrameSeconds = 0.0168;
  f.worstFrameSeconds = 0.0334;
  f.physicsSeconds = 0.0021;
  f.updateSeconds = 0.0032;
  f.renderSeconds = 0.0043;
  SceneCounts counts{300, 280, 42};
  AudioStats audio{5, 0.125f};
  // Seconds are turned into milliseconds and bytes into units of 1024 * 1024. The load of 0.125 is
  // 12.5 percent and is expected as 12, so a change of rounding shows up here.
  const std::string text = StatsOverlayManager::Format(f, counts, 150LL * 1024 * 1024, &audio);
  EXPECT_EQ(text,
            "59.5 fps   frame 16.8 ms (worst 33.4)\n"
            "physics 2.10   updates 3.20   render 4.30 ms\n"
            "objects 300 (280 active)   characters 42\n"
            "memory 150.0 MB\n"
            "audio 5 voices   mixer 12%");
  // Zero bytes stands for a memory reading that could not be had and prints as n/a, while a null
  // audio pointer drops the audio line altogether.
  const std::string quiet = StatsOverlayManager::Format(f, counts, 0, nullptr);
  EXPECT_EQ(quiet.find("audio"), std::string::npos);
  EXPECT_NE(quiet.find("memory n/a"), std::string::npos);
  // The third field says whether a device is open. When false it overrides the other two, so the
  // one voice and the half load given here must not appear.
  AudioStats unheard{1, 0.5f, false};
  const std::string deviceless = StatsOverlayManager::Format(f, counts, 0, &unheard);
  EXPECT_EQ(deviceless.substr(deviceless.rfind('\n') + 1), "audio: no sound device") << "no figures of mixing unheard";
}

// An object counts as a character when it is active and its Animator is enabled. That leaves the
// two runners: Stopped has its Animator off, Resting is inactive, and Prop has none.
TEST(StatsOverlayTest, CountsObjectsAndTheCharactersWithAnAnimator) {
  World world;
  SceneObject& crowd = world.CreateObject("Crowd");
  crowd.CreateChild("Runner").AddComponent<Animator>();
  crowd.CreateChild("Runner").AddComponent<Animator>();
  crowd.CreateChild("Stopped").AddComponent<Animator>().SetEnabled(false);
  SceneObject& resting = crowd.CreateChild("Resting");
  resting.AddComponent<Animator>();
  resting.SetActive(false);
  crowd.CreateChild("Prop");
  SceneCounts counts = CountScene(world);
  // Crowd and its five children. Only Resting drops out of the active count, since disabling a
  // component, as on Stopped, leaves its object active.
  EXPECT_EQ(counts.objects, 6);
  EXPECT_EQ(counts.activeObjects, 5);
  EXPECT_EQ(counts.characters, 2);
}

#if defined(__linux__)
TEST(StatsOverlayTest, ReadsTheProcessMemory) {
  // A test program takes more than a megabyte and less than a terabyte.
  EXPECT_GT(ProcessMemoryBytes(), 1LL << 20);
  EXPECT_LT(ProcessMemoryBytes(), 1LL << 40);
}
#endif

// Gives fixed figures, so the overlay's audio line can be checked exactly. The device field keeps
// its default, which has to mean an open device for the voices to be shown.
class FakeMixer final : public AudioStatsSource {
 public:
  bool ReadAudioStats(AudioStats& out) const override {
    out = {3, 0.25f};
    return true;
  }
};

// An overlay on a 540 x 960 screen, hidden until the test shows it.
class StatsOverlayShownTest : public ::testing::Test {
 protected:
  StatsOverlayShownTest() {
    Screen::SetSize(540, 960);
    SceneObject& canvas = ui::CreateCanvas(world.ActiveScene()).Owner();
    ui::LayoutRect& rect = ui::CreateElement(canvas, "Stats");
    rect.SetSizeDelta({700, 220});
    object = &rect.Owner();
    // Switched off before the component is added, so that the overlay never shows, and asks for no
    // timing, until a test activates the object.
    object->SetActive(false);
    overlay = &object->AddComponent<StatsOverlayManager>();
  }
  // The stats source and the screen size are shared by the whole program and outlive the fixture,
  // so both are put back for the tests that follow.
  ~StatsOverlayShownTest() override {
    SetAudioStatsSource(nullptr);
    Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
  }

  World world;
  // Both pointers refer to things living in the world above and are valid only as long as it is.
  SceneObject* object = nullptr;
  StatsOverlayManager* overlay = nullptr;
};

TEST_F(StatsOverlayShownTest, FramesAreTimedOnlyWhileTheOverlayShows) {
  world.RunFor(0.5f, kFrame);
  EXPECT_FALSE(world.FrameTimingRequested());
  EXPECT_EQ(world.LastFrameTiming().frame, -1) << "hidden, no frame is timed";

  object->SetActive(true);
  // The request follows the activation at once, with no frame needed in between.
  EXPECT_TRUE(world.FrameTimingRequested());
  world.RunFor(1.5f, kFrame);
  const FrameTiming& timing = world.LastFrameTiming();
  // Frames are numbered from zero, so the latest one is the count less one.
  EXPECT_EQ(timing.frame, world.FrameCount() - 1);
  EXPECT_GE(timing.physicsSeconds, 0);
  EXPECT_GE(timing.updateSeconds, 0);
  EXPECT_GE(timing.renderSeconds, 0);
  // The total also covers work outside the three phases, so it may exceed their sum but not fall
  // below it.
  EXPECT_GE(timing.totalSeconds, timing.physicsSeconds + timing.updateSeconds + timing.renderSeconds);

  object->SetActive(false);
  EXPECT_FALSE(world.FrameTimingRequested());
  const int lastTimed = world.LastFrameTiming().frame;
  world.RunFor(0.5f, kFrame);
  // Thirty more frames have run, yet the last timing still belongs to the frame before hiding.
  EXPECT_EQ(world.LastFrameTiming().frame, lastTimed);
}

TEST_F(StatsOverlayShownTest, ShowsTheFrameRateCountsAndTheMixerWhenThereIsOne) {
  object->SetActive(true);
  world.RunFor(1.5f, kFrame);
  const std::string& text = overlay->Text();
  // Searching backwards from position 0 can only match at the start, which makes this a test of
  // the prefix. The figures follow the simulated frame length, not the machine's speed: 1/60 s
  // gives 60.0 fps and 16.7 ms, for the worst frame too.
  EXPECT_EQ(text.rfind("60.0 fps   frame 16.7 ms (worst 16.7)\n", 0), 0u) << text;
  // The canvas, the overlay and its text.
  EXPECT_NE(text.find("objects 3 (3 active)   characters 0"), std::string::npos) << text;
  EXPECT_EQ(text.find("audio"), std::string::npos) << text;
  // The overlay's text sits in a child object of its own, the third of the objects counted above.
  SceneObject* label = object->Find("StatsText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<ui::Label>()->text, text);

  FakeMixer mixer;
  SetAudioStatsSource(&mixer);
  // The source arrives while the overlay is already showing, and the text must take it up within
  // half a second, without being hidden and shown again.
  world.RunFor(0.5f, kFrame);
  EXPECT_NE(overlay->Text().find("audio 3 voices   mixer 25%"), std::string::npos) << overlay->Text();
}

TEST_F(StatsOverlayShownTest, TheWorldsMixerWithNoSoundDeviceOpenSaysSo) {
  AudioSystem& audio = AudioSystem::Current();
  // A precondition: with a device open the line would carry figures, and the checks below would
  // mean nothing.
  ASSERT_FALSE(audio.HasDevice());
  object->SetActive(true);
  world.RunFor(0.5f, kFrame);
  const std::string& text = overlay->Text();
  // The leading line break makes sure the notice stands on a line of its own.
  EXPECT_NE(text.find("\naudio: no sound device"), std::string::npos) << text;
  EXPECT_EQ(text.find("voices"), std::string::npos) << text;
}

}  // namespace
}  // namespace platform::overlay

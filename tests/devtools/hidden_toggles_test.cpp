// The hidden developer toggles: a 4-second hold of real time on a toggle's
// area flips its overlay's object, once per press.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devtools/debug_console_activation.h"
#include "devtools/log_console_activation_panel.h"
#include "devtools/stats_overlay_activation_panel.h"
#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/overlay/log_console_manager.h"
#include "platform/overlay/stats_overlay_manager.h"
#include "platform/scene/fields.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"

namespace {

using platform::SceneObject;
using platform::ScriptedFinger;

constexpr float kFrame = 0.1f;  // seconds of real time a frame

// One kind of toggle: builds it on `area`, aimed at a new overlay on `target`.
struct ToggleKind {
  const char* name;
  std::function<platform::Component&(SceneObject& area, SceneObject& target)> build;
  const char* targetField;  // the authored name of its reference to the overlay's manager
};

platform::Component& BuildDebugConsoleActivation(SceneObject& area, SceneObject& target) {
  auto& toggle = area.AddComponent<Hypercasual::Core::DebugConsoleActivation>();
  toggle.logConsoleManager = &target.AddComponent<platform::overlay::LogConsoleManager>();
  return toggle;
}

platform::Component& BuildLogConsoleActivationPanel(SceneObject& area, SceneObject& target) {
  auto& toggle = area.AddComponent<Hypercasual::Core::LogConsoleActivationPanel>();
  toggle.openOnStart = true;
  toggle.logConsoleManager = &target.AddComponent<platform::overlay::LogConsoleManager>();
  return toggle;
}

platform::Component& BuildStatsOverlayActivationPanel(SceneObject& area, SceneObject& target) {
  auto& toggle = area.AddComponent<Hypercasual::Core::StatsOverlayActivationPanel>();
  toggle.openOnStart = true;
  toggle.statsOverlayManager = &target.AddComponent<platform::overlay::StatsOverlayManager>();
  return toggle;
}

const ToggleKind kKinds[] = {
    {"DebugConsoleActivation", BuildDebugConsoleActivation, "logConsoleManager"},
    {"LogConsoleActivationPanel", BuildLogConsoleActivationPanel, "logConsoleManager"},
    {"StatsOverlayActivationPanel", BuildStatsOverlayActivationPanel, "statsOverlayManager"},
};

// What a scene file would see of a toggle: the names of its authored
// fields, in order, with `seconds` written into activationHoldTimeSeconds.
class AuthoredFields : public platform::FieldVisitor {
 public:
  explicit AuthoredFields(float holdSeconds) : seconds(holdSeconds) {}
  void Visit(const char* name, bool& value) override {
    (void)value;
    names.emplace_back(name);
  }
  void Visit(const char* name, float& value) override {
    names.emplace_back(name);
    if (names.back() == "activationHoldTimeSeconds") value = seconds;
  }
  void VisitHandle(const char* name, platform::HandleBase& handle, const platform::HandleKind& kind) override {
    (void)handle, (void)kind;
    names.emplace_back(name);
  }

  float seconds;
  std::vector<std::string> names;
};

// A 540 x 960 screen, a canvas (a canvas unit is half a pixel), a hidden
// overlay and a toggle of 200 x 200 canvas units in the top-left corner.
class HiddenToggleTest : public ::testing::TestWithParam<ToggleKind> {
 protected:
  HiddenToggleTest() {
    platform::Screen::SetSize(540, 960);
    SceneObject& canvas = platform::ui::CreateCanvas(world.ActiveScene()).Owner();
    SceneObject& overlay = platform::ui::CreateStretchedElement(canvas, "Overlay").Owner();
    overlay.SetActive(false);
    platform::ui::LayoutRect& area = platform::ui::CreateElement(canvas, "Toggle");
    area.SetAnchorMin({0, 1});
    area.SetAnchorMax({0, 1});
    area.SetPivot({0, 1});
    area.SetSizeDelta({200, 200});
    area.Owner().AddComponent<platform::ui::Image>().color = platform::Color::Clear();
    toggle = &GetParam().build(area.Owner(), overlay);
    target = &overlay;
    world.Frame(kFrame);  // panels open on their first frame
  }
  ~HiddenToggleTest() override {
    platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
  }

  // The toggle's centre: canvas point (100, 1820), in pixels.
  static glm::vec2 Area() { return {50, 910}; }
  // Puts the finger down; the hold starts in this frame.
  void Press(ScriptedFinger& finger) {
    finger.Press(Area());
    world.Frame(kFrame);
  }
  void Release(ScriptedFinger& finger) {
    finger.Release();
    world.Frame(kFrame);
  }
  // Still down `seconds` after the press's frame, lifted in the next frame.
  void Hold(float seconds) {
    ScriptedFinger finger;
    Press(finger);
    world.RunFor(seconds, kFrame);
    Release(finger);
  }
  bool Shown() const { return target->ActiveSelf(); }

  platform::World world;
  platform::Component* toggle = nullptr;
  SceneObject* target = nullptr;
};

TEST_P(HiddenToggleTest, AHoldOfFourSecondsFlipsTheOverlayAndAShorterOneChangesNothing) {
  Hold(3.9f);
  EXPECT_FALSE(Shown()) << "3.9 s is too short";
  Hold(4.0f);
  EXPECT_TRUE(Shown()) << "4 s shows it";
  Hold(3.9f);
  EXPECT_TRUE(Shown());
  Hold(4.0f);
  EXPECT_FALSE(Shown()) << "the next 4 s hides it";
}

TEST_P(HiddenToggleTest, HoldingOnFlipsOnceAndTheNextFlipNeedsANewPress) {
  Hold(12.0f);
  EXPECT_TRUE(Shown()) << "three hold times in one press flip once";
  Hold(4.0f);
  EXPECT_FALSE(Shown());
}

TEST_P(HiddenToggleTest, TheHoldCountsRealTimeWhateverTheTimeScale) {
  for (float scale : {0.0f, 0.25f, 3.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(scale));
    platform::Time::SetTimeScale(scale);
    const bool before = Shown();
    Hold(3.9f);
    EXPECT_EQ(Shown(), before);
    Hold(4.0f);
    EXPECT_NE(Shown(), before);
  }
}

TEST_P(HiddenToggleTest, AReleaseStopsOnlyTheLatestHold) {
  ScriptedFinger first(0), second(1);
  Press(first);  // at 0 s; its hold ends at 4 s
  world.RunFor(1.0f, kFrame);
  Press(second);  // at 1.1 s: a second hold, now the remembered one
  world.RunFor(0.9f, kFrame);
  Release(second);  // at 2.1 s: stops the second hold only
  world.RunFor(1.8f, kFrame);
  EXPECT_FALSE(Shown()) << "3.9 s after the first press";
  world.Frame(kFrame);
  EXPECT_TRUE(Shown()) << "the first finger's hold fired after 4 s";
  world.RunFor(2.0f, kFrame);
  EXPECT_TRUE(Shown()) << "the stopped second hold never fires";
  Release(first);
  EXPECT_TRUE(Shown());
}

TEST_P(HiddenToggleTest, TheTargetFlipsByItsOwnFlagWhateverItsParents) {
  SceneObject& parent = world.CreateObject("Hidden parent");
  target->SetParent(&parent);
  target->SetActive(true);
  parent.SetActive(false);
  Hold(4.0f);
  EXPECT_FALSE(target->ActiveSelf()) << "active by its own flag, so it is switched off";
  Hold(4.0f);
  EXPECT_TRUE(target->ActiveSelf());
  EXPECT_FALSE(target->ActiveInHierarchy());
}

TEST_P(HiddenToggleTest, TheAuthoredHoldTimeIsTheOneAHoldWaitsFor) {
  AuthoredFields fields(2.5f);
  toggle->Describe(fields);
  ASSERT_GE(fields.names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(fields.names.end() - 2, fields.names.end()),
            (std::vector<std::string>{"activationHoldTimeSeconds", GetParam().targetField}))
      << "the last two authored fields, after the panel's own";
  Hold(2.4f);
  EXPECT_FALSE(Shown());
  Hold(2.5f);
  EXPECT_TRUE(Shown());
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiddenToggleTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<ToggleKind>& kind) { return std::string(kind.param.name); });

}  // namespace

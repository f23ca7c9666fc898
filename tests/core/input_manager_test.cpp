/*
 * Plays scripted finger movements over a full-screen input panel and compares the events of each
 * frame with an expected list of text entries. The fixture builds the scene, subscribes its log to
 * the panel's events and runs one frame so that the panel opens. After that a test moves the
 * finger and calls Step, which runs one frame and hands back what was logged in it. Finger
 * positions are in pixels while the events are in inches, so expected values are pixels divided by
 * the screen density. The remaining tests cover subscriptions made through the manager, switching
 * it off, and a scene without a panel.
 */
#include "core/input_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/input_panel.h"
#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/scene/world.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"

namespace {

using Hypercasual::Core::InputPanel;
using Log = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;
// 100 dots per inch: 10 pixels are 0.1 inch, the swipe threshold.
constexpr float kDpi = 100;

std::string Entry(const char* name, glm::vec2 v) {
  char buffer[64];
  // Rounding to three decimals hides float noise, so a press at pixel 200, 300 reads as
  // "start(2,3)". A longer text would be cut at the buffer's end, not written past it.
  std::snprintf(buffer, sizeof buffer, "%s(%g,%g)", name, std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000);
  return buffer;
}

// Hears the panel through the input manager, the way gameplay does.
class InputListener final : public platform::Component {
 public:
  Log* log = nullptr;
  // The log must be set before the first event arrives, as it is used here without a check.
  void Tap(glm::vec2 p) { log->push_back(Entry("listener.tap", p)); }
  void Right() { log->push_back("listener.right"); }
};

// A scene as the game builds it: the input manager first, then a canvas with
// an input panel over the whole screen that is open from the start.
class InputManagerTest : public ::testing::Test {
 protected:
  InputManagerTest() {
    // The density is global state, which is why the destructor puts the default back for the tests
    // that follow.
    platform::Screen::SetDpi(kDpi);
    world.LoadScene("Main", [this](platform::Scene& scene) {
      manager = &scene.CreateObject("InputManager").AddComponent<InputManager>();
      platform::ui::Canvas& canvas = platform::ui::CreateCanvas(scene);
      platform::ui::LayoutRect& area = platform::ui::CreateStretchedElement(canvas.Owner(), "InputPanel");
      area.Owner().AddComponent<platform::ui::Image>().color = platform::Color{0, 0, 0, 0};
      panel = &area.Owner().AddComponent<InputPanel>();
      panel->openOnStart = true;
    });
    // The panel pointer exists only once the scene is loaded, and recording has to begin before
    // the first frame so that no event is lost.
    Record();
    world.Frame(kFrame);  // the panel opens on its first frame
  }
  ~InputManagerTest() override { platform::Screen::SetDpi(platform::Screen::DEFAULT_DPI); }

  void Record() {
    auto vec = [this](Hypercasual::Core::InputEvent& e, const char* name) {
      // Only the name pointer is captured, which is enough because the names passed below are
      // string literals.
      e.Subscribe([this, name](glm::vec2 v) { log.push_back(Entry(name, v)); });
    };
    auto plain = [this](platform::Event<>& e, const char* name) { e.Subscribe([this, name] { log.push_back(name); }); };
    vec(panel->OnInputStart, "start");
    vec(panel->OnInputMove, "move");
    vec(panel->OnInputMovePosition, "pos");
    vec(panel->OnInputEnd, "end");
    vec(panel->OnTap, "tap");
    plain(panel->OnSwipeLeft, "left");
    plain(panel->OnSwipeRight, "right");
    plain(panel->OnSwipeUp, "up");
    plain(panel->OnSwipeDown, "down");
  }
  Log Step() {
    world.Frame(kFrame);
    // Taking the entries and clearing the log keeps frames apart: each result holds only what was
    // logged since the last call.
    Log taken = log;
    log.clear();
    return taken;
  }
  // Entries with a name among `names`.
  static Log Only(const Log& all, std::initializer_list<std::string> names) {
    Log kept;
    for (const std::string& e : all) {
      // An entry without a parenthesis, such as "left", gives npos here, and substr then keeps the
      // whole text.
      std::string name = e.substr(0, e.find('('));
      for (const std::string& n : names) {
        if (name == n) kept.push_back(e);
      }
    }
    return kept;
  }

  platform::World world;
  InputManager* manager = nullptr;
  InputPanel* panel = nullptr;
  platform::ScriptedFinger finger;
  Log log;
};

TEST_F(InputManagerTest, StillPressGivesStartZeroMovesEndAndTapAtOnePosition) {
  finger.Press({200, 300});
  EXPECT_EQ(Step(), (Log{"start(2,3)", "move(0,0)", "pos(2,3)"})) << "the press frame updates too";
  EXPECT_TRUE(manager->HasInputStarted());
  // A finger held still goes on reporting every frame, with a zero move and the same position.
  EXPECT_EQ(Step(), (Log{"move(0,0)", "pos(2,3)"}));
  EXPECT_EQ(Step(), (Log{"move(0,0)", "pos(2,3)"}));
  finger.Release();
  EXPECT_EQ(Step(), (Log{"end(2,3)", "tap(2,3)"}));
  EXPECT_FALSE(manager->HasInputStarted());
  EXPECT_EQ(Step(), Log{}) << "idle between presses";
}

TEST_F(InputManagerTest, MovesWithinTheThresholdNeverSwipeAndEndInATap) {
  // Nine pixels are 0.09 inch, below the threshold. The diagonals are about 12.7 pixels long and
  // still must not swipe, so the threshold applies to each axis and not to the length.
  const glm::vec2 wiggles[] = {{9, 0}, {-9, 0}, {0, 9}, {0, -9}, {9, -9}, {-9, 9}};
  for (glm::vec2 wiggle : wiggles) {
    SCOPED_TRACE(Entry("wiggle", wiggle));
    finger.Press({200, 300});
    Step();
    finger.MoveBy(wiggle);
    Log moving = Step();
    EXPECT_EQ(moving, (Log{Entry("move", wiggle / kDpi), Entry("pos", (glm::vec2{200, 300} + wiggle) / kDpi)}));
    // Going back to the start makes the end and the tap read 2,3 for every wiggle.
    finger.MoveTo({200, 300});
    Step();
    finger.Release();
    EXPECT_EQ(Step(), (Log{"end(2,3)", "tap(2,3)"}));
  }
}

TEST_F(InputManagerTest, SwipeRightIsReportedOnceAndTheReleaseIsNoTap) {
  finger.Press({200, 300});
  Log all = Step();
  for (int i = 0; i < 6; ++i) {
    finger.MoveBy({5, 0});  // 0.3 inch in all, past the threshold in the third frame
    Log frame = Step();
    all.insert(all.end(), frame.begin(), frame.end());
  }
  finger.Release();
  Log end = Step();
  all.insert(all.end(), end.begin(), end.end());
  // One swipe although three more frames move on past the threshold; the end lies at 2 + 0.3
  // inches.
  EXPECT_EQ(Only(all, {"left", "right", "up", "down", "tap", "end"}), (Log{"right", "end(2.3,3)"}));
  // Entry 0 is the press frame, so entry 3 is the third movement. It reads 0.05 and not 0.15, as a
  // move is the step of one frame and not the way since the press.
  EXPECT_EQ(Only(all, {"move"}).at(3), "move(0.05,0)");

  // The next press starts afresh.
  finger.Press({200, 300});
  Step();
  finger.MoveBy({-20, 0});
  EXPECT_EQ(Only(Step(), {"left", "right"}), Log{"left"});
}

TEST_F(InputManagerTest, DiagonalPastTheThresholdInOneFrameGivesHorizontalThenVertical) {
  struct Case {
    glm::vec2 move;
    Log swipes;
  };
  const Case cases[] = {
      {{20, 20}, {"right", "up"}},
      {{20, -20}, {"right", "down"}},
      {{-20, 20}, {"left", "up"}},
      {{-20, -20}, {"left", "down"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Entry("move", c.move));
    finger.Press({200, 300});
    Step();
    finger.MoveBy(c.move);
    // Twenty pixels on both axes pass the threshold at once. The lists are compared in order, so
    // the horizontal swipe has to come first.
    EXPECT_EQ(Only(Step(), {"left", "right", "up", "down"}), c.swipes);
    finger.MoveBy(c.move);  // further on: nothing more this press
    EXPECT_EQ(Only(Step(), {"left", "right", "up", "down"}), Log{});
    finger.Release();
    EXPECT_EQ(Only(Step(), {"tap"}), Log{});
  }
}

TEST_F(InputManagerTest, WithTwoFingersPositionsFollowTheFirstTouch) {
  platform::ScriptedFinger second(1);
  finger.Press({100, 100});
  Step();
  second.Press({400, 400});
  // The second press lands on the panel too and starts again, at the first finger.
  EXPECT_EQ(Only(Step(), {"start", "pos"}), (Log{"start(1,1)", "pos(1,1)"}));
  second.MoveBy({50, 50});
  // Only the second finger moved, so the reported step is zero and the position stays with the
  // first.
  EXPECT_EQ(Step(), (Log{"move(0,0)", "pos(1,1)"}));
  finger.MoveBy({5, 0});
  second.MoveBy({50, 50});
  // Of the two movements only the first finger's 5 pixels count: 1 + 0.05.
  EXPECT_EQ(Step(), (Log{"move(0.05,0)", "pos(1.05,1)"}));
}

TEST_F(InputManagerTest, ManagerForwardsSubscriptionsToThePanel) {
  Log heard;
  auto& listener = world.CreateObject("Listener").AddComponent<InputListener>();
  listener.log = &heard;
  manager->SubscribeOnTap(&listener, &InputListener::Tap);
  manager->SubscribeOnSwipeRight(&listener, &InputListener::Right);
  EXPECT_EQ(manager->InputPanel(), panel);

  finger.Press({200, 300});
  Step();
  finger.Release();
  Step();
  finger.Press({200, 300});
  Step();
  finger.MoveBy({30, 0});
  Step();
  finger.Release();
  Step();
  // The still press gives the tap and the second press gives the swipe, without a tap of its own
  // on release.
  EXPECT_EQ(heard, (Log{"listener.tap(2,3)", "listener.right"}));

  manager->UnsubscribeOnTap(&listener, &InputListener::Tap);
  manager->UnsubscribeOnSwipeRight(&listener, &InputListener::Right);
  heard.clear();
  finger.Press({200, 300});
  Step();
  finger.MoveBy({30, 0});
  Step();
  finger.Release();
  Step();
  EXPECT_EQ(heard, Log{});
}

TEST_F(InputManagerTest, DisablingTheManagerStopsTrackingThePress) {
  manager->SetEnabled(false);
  finger.Press({200, 300});
  Step();
  EXPECT_FALSE(manager->HasInputStarted());
  // The finger goes up before the manager is switched on again, so the last check rests on a new
  // press.
  finger.Release();
  Step();
  manager->SetEnabled(true);
  finger.Press({200, 300});
  Step();
  EXPECT_TRUE(manager->HasInputStarted());
}

TEST_F(InputManagerTest, AReportedDensityOfZeroFallsBackToTheDefault) {
  platform::Screen::SetDpi(0);
  finger.Press({320, 480});
  // The expected value is worked out from the constant, so the test holds for whatever default
  // density is set.
  EXPECT_EQ(Only(Step(), {"start"}), (Log{Entry("start", glm::vec2{320, 480} / platform::Screen::DEFAULT_DPI)}));
}

TEST(InputManagerWithoutPanelTest, SubscriptionsDoNothingAndTheLookupIsRetried) {
  platform::World world;
  auto& manager = world.CreateObject("InputManager").AddComponent<InputManager>();
  auto& listener = world.CreateObject("Listener").AddComponent<InputListener>();
  manager.SubscribeOnTap(&listener, &InputListener::Tap);
  manager.UnsubscribeOnTap(&listener, &InputListener::Tap);
  // The empty result must not be remembered, since the same call has to find the panel that is
  // added further down.
  EXPECT_EQ(manager.InputPanel(), nullptr);
  manager.SetEnabled(false);  // nothing to unsubscribe from

  auto& panel = world.CreateObject("InputPanel").AddComponent<InputPanel>();
  EXPECT_EQ(manager.InputPanel(), &panel);
  manager.SubscribeOnTap(&listener, &InputListener::Tap);
  // Exactly one: the subscription made while there was no panel was dropped, not kept for later.
  EXPECT_EQ(panel.OnTap.Count(), 1u);
}

}  // namespace

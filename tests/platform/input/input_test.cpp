/*
 * Drives the input layer one world frame at a time and compares each frame's whole touch list,
 * turned into text, with the expected string. Events come from a ScriptedFinger or straight from
 * Input::Queue, and the checks see them only once a frame has run, so the order of queueing,
 * stepping and checking is part of each test. Mouse events pass through the same touch list while
 * the mouse acts as a finger, next to the separate button and pointer queries. The last test reads
 * the list from inside a component, to show that it holds still while a frame runs.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/input/scripted_finger.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The enum's value is the index, so the table must keep TouchPhase's order, counting from zero. A
// value above 4 would read past its end.
std::string PhaseName(TouchPhase phase) {
  static const char* const kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  return kNames[static_cast<int>(phase)];
}

// One frame's touch list, written so that a failure shows the whole list:
// "0:Began@(10,20)+(0,0)".
std::string TouchList(const std::vector<Touch>& touches) {
  std::string text;
  for (const Touch& t : touches) {
    // Touches are parted by one space, and an empty list gives "", which is how the tests check
    // that no touch is left.
    if (!text.empty()) text += " ";
    char buffer[96];
    // %g prints whole floats without a decimal point, so 100.0f reads as 100 in the expected
    // strings. snprintf cuts text that would not fit the buffer instead of writing past it.
    std::snprintf(buffer, sizeof buffer, "%d:%s@(%g,%g)+(%g,%g)", t.fingerId, PhaseName(t.phase).c_str(), t.position.x,
                  t.position.y, t.deltaPosition.x, t.deltaPosition.y);
    text += buffer;
  }
  return text;
}

class InputTest : public ::testing::Test {
 protected:
  // Runs one frame and returns its touch list.
  std::string Step() {
    // The list is read after the frame has run, so events queued before Step are already in it.
    world.Frame(kFrame);
    return TouchList(Input::Touches());
  }

  World world;
};

TEST_F(InputTest, StillPressGivesBeganStationaryEndedAtOnePlace) {
  ScriptedFinger finger;
  finger.Press({100, 200});
  EXPECT_EQ(Step(), "0:Began@(100,200)+(0,0)");
  EXPECT_EQ(Step(), "0:Stationary@(100,200)+(0,0)");
  EXPECT_EQ(Step(), "0:Stationary@(100,200)+(0,0)");
  // Without a position the finger lifts where it last was, so the Ended touch has no delta.
  finger.Release();
  EXPECT_EQ(Step(), "0:Ended@(100,200)+(0,0)");
  EXPECT_EQ(Step(), "");
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, MovesReportTheFramesNetDelta) {
  ScriptedFinger finger;
  finger.Press({100, 200});
  EXPECT_EQ(Step(), "0:Began@(100,200)+(0,0)");
  finger.MoveTo({130, 200});
  // Both moves fall in one frame and merge: from (100,200) to (150,190) the delta is (50,-10), and
  // the stop at (130,200) leaves no trace.
  finger.MoveTo({150, 190});
  EXPECT_EQ(Step(), "0:Moved@(150,190)+(50,-10)");
  // Away and back within one frame is no movement.
  finger.MoveTo({300, 300});
  finger.MoveTo({150, 190});
  EXPECT_EQ(Step(), "0:Stationary@(150,190)+(0,0)");
  // The place of the release counts as movement of the last frame: 160 - 150 gives 10, carried by
  // Ended with no Moved before it.
  finger.Release({160, 190});
  EXPECT_EQ(Step(), "0:Ended@(160,190)+(10,0)");
}

TEST_F(InputTest, MovesMadeInTheFramePressedStartFromThePress) {
  ScriptedFinger finger;
  finger.Press({10, 10});
  finger.MoveTo({40, 10});
  // A touch's first frame shows it where it is, without a delta.
  EXPECT_EQ(Step(), "0:Began@(40,10)+(0,0)");
  EXPECT_EQ(Step(), "0:Stationary@(40,10)+(0,0)");
}

// A finger shows one phase a frame. Events that would skip a phase wait for later frames, so these
// four queued events take four frames to come out.
TEST_F(InputTest, EveryPhaseIsSeenForAFrameEvenWhenQueuedTogether) {
  ScriptedFinger finger;
  finger.Press({10, 10});
  finger.Release({20, 10});
  finger.Press({50, 50});
  finger.Release();
  // The release at (20,10) is held back whole: neither its phase nor its position may show in the
  // Began frame.
  EXPECT_EQ(Step(), "0:Began@(10,10)+(0,0)");
  EXPECT_EQ(Step(), "0:Ended@(20,10)+(10,0)");
  EXPECT_EQ(Step(), "0:Began@(50,50)+(0,0)");
  EXPECT_EQ(Step(), "0:Ended@(50,50)+(0,0)");
  EXPECT_EQ(Step(), "");
}

// The list is ordered by when fingers went down, not by id, so finger 1 comes before finger 0
// here.
TEST_F(InputTest, SeveralFingersKeepTheOrderTheyWentDown) {
  ScriptedFinger first(0);
  ScriptedFinger second(1);
  ScriptedFinger third(2);
  second.Press({200, 100});
  first.Press({100, 100});
  EXPECT_EQ(Step(), "1:Began@(200,100)+(0,0) 0:Began@(100,100)+(0,0)");
  // The pointer is the first touch in the list, so it belongs to finger 1 until that touch has
  // left the list.
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 100));

  third.Press({300, 100});
  first.MoveBy({0, 5});
  EXPECT_EQ(Step(), "1:Stationary@(200,100)+(0,0) 0:Moved@(100,105)+(0,5) 2:Began@(300,100)+(0,0)");

  second.Release();
  EXPECT_EQ(Step(), "1:Ended@(200,100)+(0,0) 0:Stationary@(100,105)+(0,0) 2:Stationary@(300,100)+(0,0)");
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(200, 100)) << "an ended touch is still first in its last frame";

  EXPECT_EQ(Step(), "0:Stationary@(100,105)+(0,0) 2:Stationary@(300,100)+(0,0)");
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 105));

  // A lifted finger's id may come back; it goes to the end of the list.
  second.Press({250, 50});
  EXPECT_EQ(Step(), "0:Stationary@(100,105)+(0,0) 2:Stationary@(300,100)+(0,0) 1:Began@(250,50)+(0,0)");
}

TEST_F(InputTest, CanceledTouchEndsAsCanceled) {
  ScriptedFinger finger(3);
  finger.Press({5, 5});
  Step();
  finger.Cancel();
  EXPECT_EQ(Step(), "3:Canceled@(5,5)+(0,0)");
  EXPECT_EQ(Step(), "");
}

TEST_F(InputTest, MouseActsAsAFingerUntilSwitchedOff) {
  // Input is reached through static calls, so this makes sure the setting is on before the rest
  // relies on it.
  ASSERT_TRUE(Input::MouseActsAsFinger());
  Input::Queue({RawInput::Kind::MouseMove, 0, {30, 40}});
  EXPECT_EQ(Step(), "");
  EXPECT_EQ(Input::MousePosition(), glm::vec2(30, 40));
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(30, 40)) << "no finger down: the pointer is the mouse";

  Input::Queue({RawInput::Kind::MouseButtonDown, 0, {30, 40}});
  // The mouse's touch has id -1, which keeps it apart from the scripted fingers, numbered from 0.
  EXPECT_EQ(Step(), "-1:Began@(30,40)+(0,0)");
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::Queue({RawInput::Kind::MouseMove, 0, {35, 40}});
  EXPECT_EQ(Step(), "-1:Moved@(35,40)+(5,0)");
  // GetMouseButtonDown holds only for the frame of the press, while GetMouseButton stays true
  // until the release.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  Input::Queue({RawInput::Kind::MouseButtonUp, 0, {35, 40}});
  EXPECT_EQ(Step(), "-1:Ended@(35,40)+(0,0)");
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));

  // Only the left button is a finger.
  Input::Queue({RawInput::Kind::MouseButtonDown, 1, {35, 40}});
  EXPECT_EQ(Step(), "");
  EXPECT_TRUE(Input::GetMouseButton(1));

  Input::SetMouseActsAsFinger(false);
  Input::Queue({RawInput::Kind::MouseButtonDown, 0, {60, 70}});
  EXPECT_EQ(Step(), "");
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // No touch is listed, so the pointer falls back on the mouse, whose position came with the
  // button event itself.
  EXPECT_EQ(Input::PointerPosition(), glm::vec2(60, 70));
}

TEST_F(InputTest, SwitchingTheMouseFingerOffCancelsItsTouch) {
  Input::Queue({RawInput::Kind::MouseButtonDown, 0, {30, 40}});
  Step();
  // The touch does not just vanish: it gets one last frame as Canceled, so whoever follows it
  // learns that it ended.
  Input::SetMouseActsAsFinger(false);
  EXPECT_EQ(Step(), "-1:Canceled@(30,40)+(0,0)");
  EXPECT_EQ(Step(), "");
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the button itself is still held";
}

// Buttons follow the same rule as touches: a press and its release never share a frame, so the
// release waits for the second one.
TEST_F(InputTest, MouseClickBetweenTwoFramesIsSeenDownThenUp) {
  Input::SetMouseActsAsFinger(false);
  Input::Queue({RawInput::Kind::MouseButtonDown, 0, {1, 1}});
  Input::Queue({RawInput::Kind::MouseButtonUp, 0, {1, 1}});
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// Reads the touch list in two calls of the same frame and queues a release
// in between, as a component reacting to a touch might.
class TouchReader final : public Component {
 public:
  ScriptedFinger* finger = nullptr;
  std::vector<std::string> seen;

 protected:
  void OnFrame() override {
    seen.push_back("frame " + TouchList(Input::Touches()));
    // The release is queued while the frame runs and must not show before the next one, where the
    // delta is (999-10, 999-20) = (989,979). The IsDown check keeps a finger already let go from
    // being released again.
    if (finger && finger->IsDown()) finger->Release({999, 999});
  }
  void OnAfterFrame() override { seen.push_back("after " + TouchList(Input::Touches())); }
};

TEST_F(InputTest, TouchesStayTheSameThroughoutAFrame) {
  ScriptedFinger finger;
  TouchReader& reader = world.CreateObject("Reader").AddComponent<TouchReader>();
  reader.finger = &finger;
  finger.Press({10, 20});
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_EQ(reader.seen,
            (std::vector<std::string>{"frame 0:Began@(10,20)+(0,0)", "after 0:Began@(10,20)+(0,0)",
                                      "frame 0:Ended@(999,999)+(989,979)", "after 0:Ended@(999,999)+(989,979)"}));
}

}  // namespace
}  // namespace platform

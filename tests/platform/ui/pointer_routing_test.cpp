/*
 * Drives scripted touches, and in one test raw mouse events, through world frames and checks which
 * objects hear press, release and click, and in what order. Handlers and button listeners append
 * text to one shared list. A test acts, runs the frames, then takes the list, which also empties
 * it so the next step starts from nothing. Positions are written in canvas units and halved to
 * pixels on the way to the finger or the raycast.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/scripted_finger.h"
#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_fixture.h"

namespace platform::ui {
namespace {

using Calls = std::vector<std::string>;

// Logs the pointer events it gets as "<object>.down#<pointer>".
class PointerLog final : public Component, public PointerHandler {
 public:
  explicit PointerLog(std::shared_ptr<Calls> calls = nullptr) : log(std::move(calls)) {}
  // Shared, so handlers on different objects append to one list and the order between objects is
  // kept. It must be set before the first event, as Add dereferences it unchecked.
  std::shared_ptr<Calls> log;

  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Add("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Add("click", e); }

 private:
  // Pointer 0 pressing the object "Over" gives "Over.down#0"; the mouse, with id -1, gives
  // "A.down#-1".
  void Add(const char* what, const PointerEvent& e) {
    log->push_back(Owner().Name() + "." + what + "#" + std::to_string(e.pointerId));
  }
};

class PointerRoutingTest : public UiTest {
 protected:
  // A box of `size` canvas units centred at canvas point `centre`, with an
  // image and, when asked, a logging handler.
  Image& Box(SceneObject& parent, const std::string& name, glm::vec2 centre, glm::vec2 size, bool handler = true) {
    // With both anchors on one point nothing stretches, so the size delta is the whole size: {400,
    // 400} centred at {500, 500} covers 300 to 700 on both axes.
    LayoutRect& rect = CreateElement(parent, name);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    // Anchored at the parent's bottom-left corner; under the canvas that is canvas point (0, 0).
    rect.SetAnchoredPosition(centre);
    if (handler) rect.Owner().AddComponent<PointerLog>(calls);
    return rect.Owner().AddComponent<Image>();
  }
  // Canvas units to screen pixels on this 540 x 960 screen.
  static glm::vec2 Px(glm::vec2 canvasPoint) { return canvasPoint * 0.5f; }
  // Press, a frame, release, a frame.
  void Tap(glm::vec2 canvasPoint) {
    // Press and release get a frame each, and the finger stays in place, so a tap on an object
    // with an enabled handler ends as down, up, click.
    finger.Press(Px(canvasPoint));
    world.Frame(kFrame);
    finger.Release();
    world.Frame(kFrame);
  }
  // Copies and clears the list in place. Swapping in a new list would leave the handlers writing
  // to the old one, which they hold through their own pointers.
  Calls Take() {
    Calls taken = *calls;
    calls->clear();
    return taken;
  }

  static constexpr float kFrame = 1.0f / 60.0f;
  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
  ScriptedFinger finger;
};

TEST_F(PointerRoutingTest, TheTopmostRaycastTargetTakesThePress) {
  // Under covers 300 to 700 and Over 400 to 800 on both axes, so 650 lies in both, 350 only in
  // Under, and (1000, 1800) in neither.
  Image& under = Box(CanvasObject(), "Under", {500, 500}, {400, 400});
  Image& over = Box(CanvasObject(), "Over", {600, 600}, {400, 400});  // a later sibling: on top
  EXPECT_EQ(UiSystem::Raycast(Px({650, 650})), &over);
  EXPECT_EQ(UiSystem::RaycastAll(Px({650, 650})), (std::vector<Graphic*>{&over, &under}));

  Tap({650, 650});
  EXPECT_EQ(Take(), (Calls{"Over.down#0", "Over.up#0", "Over.click#0"}));
  Tap({350, 350});
  EXPECT_EQ(Take(), (Calls{"Under.down#0", "Under.up#0", "Under.click#0"}));
  Tap({1000, 1800});
  EXPECT_EQ(Take(), Calls{}) << "nothing there";
}

// The system remembers each object's graphics and groups between passes;
// what is added or removed later must count from the next pass on.
TEST_F(PointerRoutingTest, GraphicsAndGroupsChangedAfterAPassCountFromTheNext) {
  Image& under = Box(CanvasObject(), "Under", {500, 500}, {400, 400});
  // Built by hand and not with Box, because this object must begin without an image.
  LayoutRect& rect = CreateElement(CanvasObject(), "Later");
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  rect.SetSizeDelta({400, 400});
  rect.SetAnchoredPosition({600, 600});
  // Runs a pass while the object has no graphic, so the image added below is a change to something
  // already seen.
  world.Frame(kFrame);
  EXPECT_EQ(UiSystem::Raycast(Px({650, 650})), &under) << "Later has no graphic yet";

  Image& later = rect.Owner().AddComponent<Image>();
  // No frame is run between the change and the raycast: the raycast itself has to notice the new
  // image.
  EXPECT_EQ(UiSystem::Raycast(Px({650, 650})), &later);
  ASSERT_EQ(Drawn().Commands().size(), 2u);

  Group& group = rect.Owner().AddComponent<Group>();
  group.blocksPointer = false;
  // The group affects only who is hit here; Later's image still exists, and the raycast passes
  // through it to Under.
  EXPECT_EQ(UiSystem::Raycast(Px({650, 650})), &under) << "a group that lets presses through";

  // With its image gone, the object has nothing left to hit, so removing the group as well must
  // not bring it back; one draw command remains, Under's.
  world.DestroyImmediate(later);
  world.DestroyImmediate(group);
  EXPECT_EQ(UiSystem::Raycast(Px({650, 650})), &under);
  EXPECT_EQ(Drawn().Commands().size(), 1u);
}

TEST_F(PointerRoutingTest, WhatCannotTakeThePressLetsItThrough) {
  // Both boxes have the same centre and size, so a press that Over lets through must land on
  // Under.
  Box(CanvasObject(), "Under", {500, 500}, {400, 400});
  Image& over = Box(CanvasObject(), "Over", {500, 500}, {400, 400});
  // Each step puts Over in one state and reverts it, so all steps can share the same two boxes.
  struct Step {
    const char* what;
    std::function<void()> make, undo;
  };
  // Kept outside the lambdas so that undo can destroy the very group that make added.
  Group* group = nullptr;
  const Step steps[] = {
      {"not a raycast target", [&] { over.raycastTarget = false; }, [&] { over.raycastTarget = true; }},
      {"inactive object", [&] { over.Owner().SetActive(false); }, [&] { over.Owner().SetActive(true); }},
      {"disabled graphic", [&] { over.SetEnabled(false); }, [&] { over.SetEnabled(true); }},
      {"group not blocking",
       [&] {
         group = &over.Owner().AddComponent<Group>();
         group->blocksPointer = false;
       },
       [&] { world.DestroyImmediate(*group); }},
      {"disabled handler, no other above", [&] { over.GetComponent<PointerLog>()->SetEnabled(false); },
       [&] { over.GetComponent<PointerLog>()->SetEnabled(true); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.make();
    Tap({500, 500});
    // Reverting before the check loses nothing, since Tap has already run its frames and the log
    // keeps what was heard.
    step.undo();
    // rfind from position 0 can match only at the start, so this is a prefix test. The step's
    // label picks the expected result; rewording it in the table means changing it here too.
    if (std::string(step.what).rfind("disabled handler", 0) == 0) {
      // The image still takes the hit; with no enabled handler on it or above, nobody hears it.
      EXPECT_EQ(Take(), Calls{});
    } else {
      EXPECT_EQ(Take(), (Calls{"Under.down#0", "Under.up#0", "Under.click#0"}));
    }
    // A second tap proves that undo worked, so the next step starts from a box that takes presses
    // again.
    Tap({500, 500});
    EXPECT_EQ(Take(), (Calls{"Over.down#0", "Over.up#0", "Over.click#0"})) << "undone";
  }
}

TEST_F(PointerRoutingTest, PressesBubbleUpToTheNearestHandler) {
  // The panel has a handler but no image, and the icon an image but no handler. The icon is what
  // gets hit, and the events go to its parent.
  LayoutRect& panel = CreateStretchedElement(CanvasObject(), "Panel");
  panel.Owner().AddComponent<PointerLog>(calls);
  Box(panel.Owner(), "Icon", {500, 500}, {100, 100}, false);
  Tap({500, 500});
  EXPECT_EQ(Take(), (Calls{"Panel.down#0", "Panel.up#0", "Panel.click#0"}));
  // Inside the panel but outside the icon, which covers 450 to 550: without a graphic to hit,
  // there is nothing to bubble up from.
  Tap({900, 900});
  EXPECT_EQ(Take(), Calls{}) << "the panel itself draws nothing here to hit";
}

TEST_F(PointerRoutingTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
  // A spans 200 to 400 across and B 700 to 900, so x = 800 is over B and x = 320 is back over A.
  Box(CanvasObject(), "A", {300, 300}, {200, 200});
  Box(CanvasObject(), "B", {800, 300}, {200, 200});
  finger.Press(Px({300, 300}));
  world.Frame(kFrame);
  finger.MoveTo(Px({800, 300}));
  world.Frame(kFrame);
  finger.Release();
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#0", "A.up#0"})) << "released over B: no click anywhere";

  // Dragging off and back on still clicks.
  finger.Press(Px({300, 300}));
  world.Frame(kFrame);
  finger.MoveTo(Px({800, 300}));
  world.Frame(kFrame);
  // Not the point first pressed: a click needs the same object, not the same spot.
  finger.MoveTo(Px({320, 300}));
  world.Frame(kFrame);
  finger.Release();
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#0", "A.up#0", "A.click#0"}));

  finger.Press(Px({300, 300}));
  world.Frame(kFrame);
  finger.Cancel();
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#0", "A.up#0"})) << "a canceled touch does not click";
}

TEST_F(PointerRoutingTest, AnObjectDeactivatedWhilePressedHearsNoRelease) {
  Image& a = Box(CanvasObject(), "A", {300, 300}, {200, 200});
  finger.Press(Px({300, 300}));
  world.Frame(kFrame);
  // Deactivated after the press was delivered but before the frame that handles the release.
  a.Owner().SetActive(false);
  finger.Release();
  world.Frame(kFrame);
  a.Owner().SetActive(true);
  EXPECT_EQ(Take(), (Calls{"A.down#0"}));
}

TEST_F(PointerRoutingTest, FingersArePointersOfTheirOwn) {
  Box(CanvasObject(), "A", {300, 300}, {200, 200});
  Box(CanvasObject(), "B", {800, 300}, {200, 200});
  ScriptedFinger second(1);
  finger.Press(Px({300, 300}));
  second.Press(Px({800, 300}));
  world.Frame(kFrame);
  // The later finger lifts first, which shows that each pointer remembers its own pressed object.
  second.Release();
  world.Frame(kFrame);
  finger.Release();
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#0", "B.down#1", "B.up#1", "B.click#1", "A.up#0", "A.click#0"}));

  // Two fingers on the same object: each press and release is heard.
  finger.Press(Px({300, 300}));
  world.Frame(kFrame);
  second.Press(Px({310, 300}));
  world.Frame(kFrame);
  // Both releases fall into one frame. Pointer 0 is expected first although the second finger lets
  // go first, and each click directly follows its own up.
  second.Release();
  finger.Release();
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#0", "A.down#1", "A.up#0", "A.click#0", "A.up#1", "A.click#1"}));
}

TEST_F(PointerRoutingTest, AHigherSortOrderCanvasIsOnTop) {
  // Both boxes sit on the canvas centre, so only the order of the canvases decides who is hit.
  Box(CanvasObject(), "Low", {540, 960}, {300, 300});
  Canvas& overlay = CreateCanvas(world.ActiveScene(), "Overlay");
  Box(overlay.Owner(), "High", {540, 960}, {300, 300});
  canvas.sortOrder = 5;  // the first canvas goes over the one made after it
  Tap({540, 960});
  EXPECT_EQ(Take(), (Calls{"Low.down#0", "Low.up#0", "Low.click#0"}));
  canvas.sortOrder = 0;
  Tap({540, 960});
  EXPECT_EQ(Take(), (Calls{"High.down#0", "High.up#0", "High.click#0"})) << "equal orders: the later canvas";
}

TEST_F(PointerRoutingTest, TheMouseIsAPointerWhenItIsNotAFinger) {
  Box(CanvasObject(), "A", {300, 300}, {200, 200});
  Input::SetMouseActsAsFinger(false);
  // Press and release are queued before any frame runs, yet neither may be lost: down, up and
  // click must all come out.
  Input::Queue({RawInput::Kind::MouseButtonDown, 0, Px({300, 300})});
  Input::Queue({RawInput::Kind::MouseButtonUp, 0, Px({300, 300})});
  world.Frame(kFrame);
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#-1", "A.up#-1", "A.click#-1"}));
  Input::SetMouseActsAsFinger(true);
  // Only a press is queued, so one down is the whole expected log. A second entry would mean the
  // mouse was heard both as a finger and as itself.
  Input::Queue({RawInput::Kind::MouseButtonDown, 0, Px({300, 300})});
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"A.down#-1"})) << "as a finger it is heard once, not twice";
}

class ButtonTest : public PointerRoutingTest {
 protected:
  // The box gets no logging handler, so the list holds only what the click listeners write.
  Button& MakeButton(const std::string& name, glm::vec2 centre) {
    Image& image = Box(CanvasObject(), name, centre, {200, 100}, false);
    Button& button = image.Owner().AddComponent<Button>();
    // The name is captured by value because the parameter may be gone by the time a click arrives.
    button.onClick.Subscribe([this, name] { calls->push_back(name + " clicked"); });
    return button;
  }
};

TEST_F(ButtonTest, ClickListenersFireOnDownAndUpOnTheSameButton) {
  Button& play = MakeButton("Play", {540, 500});
  MakeButton("Quit", {540, 300});
  // Subscribed after the listener from MakeButton, and expected to run after it.
  play.onClick.Subscribe([this] { calls->push_back("second listener"); });

  Tap({540, 500});
  EXPECT_EQ(Take(), (Calls{"Play clicked", "second listener"}));

  finger.Press(Px({540, 500}));
  world.Frame(kFrame);
  EXPECT_EQ(Take(), Calls{}) << "a press alone is not a click";
  // Moves to Quit and lifts with no frame in between; the release position alone must rule out the
  // click.
  finger.Release(Px({540, 300}));
  world.Frame(kFrame);
  EXPECT_EQ(Take(), Calls{}) << "released on the other button: neither clicks";

  play.interactable = false;
  Tap({540, 500});
  EXPECT_EQ(Take(), Calls{});
  play.interactable = true;
  // Fires the listeners directly, with no pointer and no frame.
  play.Click();
  EXPECT_EQ(Take(), (Calls{"Play clicked", "second listener"}));
}

}  // namespace
}  // namespace platform::ui

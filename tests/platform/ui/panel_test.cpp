/*
 * Checks the life of a panel: its hooks, state, fade, scale, presses and place in the registry.
 * LoggingPanel writes each hook to a list it shares with the fixture, and the tests act on a
 * panel, step the world and compare what Take returns with the hooks expected, in order. Take
 * empties the list, so each comparison covers only what happened since the last one. Frames of
 * 1/16 s make the default quarter-second animation end on a known frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/scripted_finger.h"
#include "platform/log.h"
#include "platform/scene/time.h"
#include "platform/ui/image.h"
#include "platform/ui/panels.h"
#include "platform/ui/ui_fixture.h"

namespace platform::ui {
namespace {

using Calls = std::vector<std::string>;

// Frames of 1/16 s, exact in binary, so that 0.25 s is exactly 4 frames.
constexpr float kFrame = 1.0f / 16.0f;

// Logs its hooks as "<object>.<hook>"; per-frame updates are counted apart.
class LoggingPanel : public Panel {
 public:
  // Hooks write through the log without checking it, so a panel made without one needs it set
  // before its first hook runs.
  explicit LoggingPanel(std::shared_ptr<Calls> calls = nullptr) : log(std::move(calls)) {}
  std::shared_ptr<Calls> log;
  int updates = 0;

  void OnPointerDown(const PointerEvent& e) override {
    // The base handler runs first, so logging adds to the panel's own handling of a press and does
    // not replace it.
    Panel::OnPointerDown(e);
    Add("OnPointerDown");
  }
  void OnPointerUp(const PointerEvent& e) override {
    Panel::OnPointerUp(e);
    Add("OnPointerUp");
  }

 protected:
  void OnInit() override { Add("OnInit"); }
  void OnOpen() override { Add("OnOpen"); }
  void OnOpenEnd() override { Add("OnOpenEnd"); }
  void OnClose() override { Add("OnClose"); }
  void OnCloseEnd() override { Add("OnCloseEnd"); }
  // Counted instead of logged, as an entry for every frame would drown the hooks that the tests
  // compare.
  void PanelUpdate() override { ++updates; }

 private:
  // The object's name comes first, so a test with several panels can tell whose hook ran and in
  // which order.
  void Add(const char* hook) { log->push_back(Owner().Name() + "." + hook); }
};

// Adds nothing but a type of its own, which the registry needs to look panels up by type. The
// inherited constructor lets it be added with the log like its base.
class StartScreen final : public LoggingPanel {
  using LoggingPanel::LoggingPanel;
};
class WinScreen final : public LoggingPanel {
  using LoggingPanel::LoggingPanel;
};

class PanelTest : public UiTest {
 protected:
  template <class T = LoggingPanel>
  T& MakePanel(const std::string& name, bool openOnStart = false) {
    LayoutRect& rect = CreateStretchedElement(CanvasObject(), name);
    T& panel = rect.Owner().AddComponent<T>(calls);
    // Set after the component is added, when OnInit has already been logged; opening at start
    // waits for the first frame.
    panel.openOnStart = openOnStart;
    return panel;
  }
  Calls Take() {
    Calls taken = *calls;
    // Cleared in place, because the panels hold this same list and would go on writing to the old
    // one if it were replaced.
    calls->clear();
    return taken;
  }

  std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST_F(PanelTest, PanelsOpenAtStartOnTheirFirstFrame) {
  LoggingPanel* start = nullptr;
  LoggingPanel* win = nullptr;
  world.LoadScene("Game", [&](Scene& scene) {
    Canvas& c = CreateCanvas(scene);
    start = &CreateStretchedElement(c.Owner(), "Start").Owner().AddComponent<StartScreen>(calls);
    start->openOnStart = true;
    win = &CreateStretchedElement(c.Owner(), "Win").Owner().AddComponent<WinScreen>(calls);
  });
  EXPECT_EQ(Take(), (Calls{"Start.OnInit", "Win.OnInit"})) << "every panel is registered before any opens";
  // Loading only registers the panel; opening waits for the first frame, even with openOnStart
  // set.
  EXPECT_FALSE(start->IsOpen());
  EXPECT_EQ(start->alpha, 0.0f);

  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"Start.OnOpen", "Start.OnOpenEnd"})) << "no animation at start";
  EXPECT_EQ(start->State(), PanelState::Open);
  EXPECT_EQ(start->alpha, 1.0f);
  EXPECT_TRUE(start->blocksPointer);
  EXPECT_EQ(win->State(), PanelState::Closed);
  EXPECT_EQ(win->alpha, 0.0f);
  EXPECT_FALSE(win->blocksPointer);
  // The panel already gets its update in the frame that opens it.
  EXPECT_EQ(start->updates, 1);
  EXPECT_EQ(win->updates, 0);
}

TEST_F(PanelTest, OpenAndCloseCallTheirHooksAtTheStartAndEndOfTheAnimation) {
  LoggingPanel& panel = MakePanel("Win");
  // Gets the panel's first frame out of the way, so that the four frames counted below belong to
  // the animation alone.
  world.Frame(kFrame);
  Take();

  panel.Open();
  EXPECT_EQ(Take(), (Calls{"Win.OnOpen"}));
  EXPECT_EQ(panel.State(), PanelState::Opening);
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_TRUE(panel.blocksPointer) << "takes presses as soon as it opens";
  std::vector<float> alphas;
  for (int i = 0; i < 3; ++i) {
    world.Frame(kFrame);
    alphas.push_back(panel.alpha);
  }
  EXPECT_EQ(Take(), Calls{}) << "0.1875 s of a 0.25 s animation";
  EXPECT_TRUE(alphas[0] > 0 && alphas[0] < alphas[1] && alphas[1] < alphas[2] && alphas[2] < 1);
  // The fourth frame reaches 4 / 16 = 0.25 s, so the end hook and the final alpha both belong to
  // this frame.
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"Win.OnOpenEnd"}));
  EXPECT_EQ(panel.State(), PanelState::Open);
  EXPECT_EQ(panel.alpha, 1.0f);
  EXPECT_EQ(panel.updates, 4) << "PanelUpdate runs while opening and open";

  panel.Open();
  EXPECT_EQ(Take(), Calls{}) << "opening an open panel does nothing";

  panel.Close();
  EXPECT_EQ(Take(), (Calls{"Win.OnClose"}));
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_FALSE(panel.blocksPointer) << "stops taking presses as soon as it closes";
  world.RunFor(3 * kFrame, kFrame);
  EXPECT_EQ(Take(), Calls{});
  world.Frame(kFrame);
  EXPECT_EQ(Take(), (Calls{"Win.OnCloseEnd"}));
  EXPECT_EQ(panel.alpha, 0.0f);
  EXPECT_EQ(panel.updates, 4) << "no PanelUpdate while closing or closed";
  panel.Close();
  EXPECT_EQ(Take(), Calls{});
}

TEST_F(PanelTest, ReopeningWhileClosingTurnsBackWithoutEndingTheClose) {
  LoggingPanel& panel = MakePanel("Win");
  // Half a second is 8 frames, so the 4 frames after Close stop the animation midway.
  panel.openDuration = panel.closeDuration = 0.5f;
  panel.Open();
  world.RunFor(0.5f, kFrame);
  panel.Close();
  world.RunFor(0.25f, kFrame);
  Take();
  float halfway = panel.alpha;
  ASSERT_GT(halfway, 0.0f);
  ASSERT_LT(halfway, 1.0f);

  panel.Open();
  EXPECT_EQ(Take(), (Calls{"Win.OnOpen"}));
  world.Frame(kFrame);
  // Starting again from zero would drop the alpha below halfway after a single frame.
  EXPECT_GE(panel.alpha, halfway) << "from where the close had got to";
  world.RunFor(0.5f, kFrame);
  EXPECT_EQ(Take(), (Calls{"Win.OnOpenEnd"})) << "the close never ends";
  EXPECT_EQ(panel.alpha, 1.0f);
}

TEST_F(PanelTest, ADurationOfZeroOpensAndClosesAtOnce) {
  LoggingPanel& panel = MakePanel("Win");
  panel.openDuration = panel.closeDuration = 0;
  panel.Open();
  // OnInit is in the list because nothing was taken since the panel was made. No frame has run, so
  // the opening hooks came from inside Open itself.
  EXPECT_EQ(Take(), (Calls{"Win.OnInit", "Win.OnOpen", "Win.OnOpenEnd"}));
  EXPECT_EQ(panel.alpha, 1.0f);
  panel.Close();
  EXPECT_EQ(Take(), (Calls{"Win.OnClose", "Win.OnCloseEnd"}));
  EXPECT_EQ(panel.alpha, 0.0f);
}

TEST_F(PanelTest, AScalingPanelGrowsFromItsClosedScaleToItsAuthoredScale) {
  LayoutRect& rect = CreateStretchedElement(CanvasObject(), "Win");
  // Scaled before the panel is added, so the authored scale is already in place when the panel
  // first sees its transform.
  rect.GetTransform().SetLocalScale({2, 2, 1});
  LoggingPanel& panel = rect.Owner().AddComponent<LoggingPanel>(calls);
  panel.fade = false;
  panel.scale = true;
  panel.closedScale = 0.5f;

  panel.Open();
  EXPECT_EQ(panel.alpha, 1.0f) << "a panel that does not fade shows at once";
  world.Frame(kFrame);
  // The closed scale multiplies the authored one: 2 * 0.5 = 1, so the first of four frames must
  // lie between 1 and 2.
  float x = panel.GetTransform().LocalScale().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 2.0f);
  world.RunFor(0.25f, kFrame);
  EXPECT_EQ(panel.GetTransform().LocalScale(), glm::vec3(2, 2, 1));
  panel.Close();
  world.RunFor(0.25f, kFrame);
  // Only x and y shrink; z keeps its authored 1, where scaling all three would give 0.5.
  EXPECT_EQ(panel.GetTransform().LocalScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(panel.alpha, 0.0f) << "closed panels are hidden";
}

TEST_F(PanelTest, RegistryFindsOpensAndClosesPanelsByType) {
  StartScreen& start = MakePanel<StartScreen>("Start");
  WinScreen& win = MakePanel<WinScreen>("Win");
  Take();
  EXPECT_EQ(Panels::Get<StartScreen>(), &start);
  EXPECT_EQ(Panels::Get<WinScreen>(), &win);
  EXPECT_EQ(Panels::Get<LoggingPanel>(), &start) << "the first registered of a base type";
  EXPECT_EQ(Panels::All(), (std::vector<Panel*>{&start, &win}));

  EXPECT_EQ(Panels::Open<WinScreen>(), &win);
  EXPECT_EQ(Take(), (Calls{"Win.OnOpen"}));
  EXPECT_EQ(Panels::Close<WinScreen>(), &win);
  // No frame ran since Open, so there is nothing to animate back: the close ends at once despite
  // the default duration, and OnOpenEnd is never called.
  EXPECT_EQ(Take(), (Calls{"Win.OnClose", "Win.OnCloseEnd"})) << "closed before it had begun to show";

  world.Destroy(win.Owner());
  // Destroy takes effect by the end of this frame; win must not be used after it.
  world.Frame(kFrame);
  EXPECT_EQ(Panels::Get<WinScreen>(), nullptr);
  LogCapture capture;
  EXPECT_EQ(Panels::Open<WinScreen>(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no panel of type"));
  EXPECT_EQ(Panels::All(), (std::vector<Panel*>{&start}));
}

TEST_F(PanelTest, OpeningAnExclusivePanelClosesTheOtherExclusiveOnes) {
  LoggingPanel& start = MakePanel("Start");
  LoggingPanel& win = MakePanel("Win");
  LoggingPanel& score = MakePanel("Score");
  start.exclusive = win.exclusive = true;
  // With no animation every hook runs inside the call, so the list shows the exact order: the
  // other exclusive panel finishes closing before the new one opens.
  for (LoggingPanel* p : {&start, &win, &score}) p->openDuration = p->closeDuration = 0;
  win.Open();
  score.Open();
  Take();
  start.Open();
  EXPECT_EQ(Take(), (Calls{"Win.OnClose", "Win.OnCloseEnd", "Start.OnOpen", "Start.OnOpenEnd"}));
  EXPECT_TRUE(score.IsOpen()) << "a panel that is not exclusive stays open";
}

TEST_F(PanelTest, HooksMayChangeTheStateAgain) {
  // A panel that closes itself as it opens (a screen that finds nothing to show).
  class Refusing final : public LoggingPanel {
    using LoggingPanel::LoggingPanel;
    void OnOpen() override {
      LoggingPanel::OnOpen();
      // Calls back into the panel while Open is still running. Open has to notice this on return,
      // or it would carry on opening a closed panel and call OnOpenEnd.
      Close();
    }
  };
  Refusing& panel = MakePanel<Refusing>("Refusing");
  Take();
  panel.Open();
  // Runs past the default duration to show that no late hook follows.
  world.RunFor(0.5f, kFrame);
  EXPECT_EQ(Take(), (Calls{"Refusing.OnOpen", "Refusing.OnClose", "Refusing.OnCloseEnd"}));
  EXPECT_EQ(panel.State(), PanelState::Closed);
}

TEST_F(PanelTest, DeactivatingAPanelEndsItsAnimationAtOnce) {
  LoggingPanel& panel = MakePanel("Win");
  panel.Open();
  world.Frame(kFrame);
  Take();
  panel.Owner().SetActive(false);
  // Only one of the four frames had run, yet the open finishes as if complete, and turning the
  // object on again does not replay it.
  EXPECT_EQ(Take(), (Calls{"Win.OnOpenEnd"}));
  EXPECT_EQ(panel.State(), PanelState::Open);
  panel.Owner().SetActive(true);
  world.RunFor(0.5f, kFrame);
  EXPECT_EQ(Take(), Calls{});

  // Destroyed while animating: no hook for an animation nobody will see.
  panel.Close();
  Take();
  world.Destroy(panel.Owner());
  world.Frame(kFrame);
  EXPECT_EQ(Take(), Calls{});
  EXPECT_EQ(Panels::Get<LoggingPanel>(), nullptr);
}

TEST_F(PanelTest, OnlyAnOpenPanelTakesPressesOnItsArea) {
  LoggingPanel& panel = MakePanel("Input");
  panel.Owner().AddComponent<Image>().color = Color::Clear();  // invisible, but catches presses
  // Opening and closing finish inside the call, so the lists below hold no animation hooks from
  // later frames.
  panel.openDuration = panel.closeDuration = 0;
  Take();
  ScriptedFinger finger;
  auto tap = [&] {
    finger.Press({270, 480});
    // A frame between press and release lets the interface see both as separate events.
    world.Frame(kFrame);
    finger.Release();
    world.Frame(kFrame);
  };
  tap();
  EXPECT_EQ(Take(), Calls{}) << "closed";
  panel.Open();
  Take();
  tap();
  EXPECT_EQ(Take(), (Calls{"Input.OnPointerDown", "Input.OnPointerUp"}));

  // Closed while pressed: the press it took still ends on it.
  finger.Press({270, 480});
  world.Frame(kFrame);
  panel.Close();
  finger.Release();
  world.Frame(kFrame);
  // The release comes last, after the close has ended: it goes to the panel that took the press,
  // though that panel no longer takes new ones.
  EXPECT_EQ(Take(), (Calls{"Input.OnPointerDown", "Input.OnClose", "Input.OnCloseEnd", "Input.OnPointerUp"}));
}

TEST_F(PanelTest, ACopiedPanelIsAPanelOfItsOwn) {
  LoggingPanel& original = MakePanel("Win");
  // Without an animation the original is fully open when copied, so a copied state would show up
  // as Open.
  original.openDuration = 0;
  original.Open();
  Take();
  SceneObject& copy = world.Instantiate(original.Owner(), &CanvasObject());
  auto* copied = copy.GetComponent<LoggingPanel>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->State(), PanelState::Closed) << "a copy starts closed, whatever its original's state";
  EXPECT_EQ(copied->openDuration, 0.0f) << "and keeps the settings";
  // The copy has registered itself beside its original.
  EXPECT_EQ(Panels::All().size(), 2u);
}

}  // namespace
}  // namespace platform::ui

/*
 * Checks when and in what order a World calls its components, using recorders that append every
 * call to one shared log. A typical test builds objects, drives the world with Frame, then
 * compares the log with an exact expected list. Creation, enabling and disabling are logged inside
 * the call that causes them, while first-frame, step and frame calls need a Frame, and destruction
 * waits for the end of one. Tests therefore empty the log after set-up, so that only the calls
 * under test remain.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "support/recorder.h"

namespace platform {
namespace {

using test_support::CallLog;
using test_support::Calls;
using test_support::Recorder;

// Shorter than the fixed physics step, so such a frame holds either no step or one, depending on
// the time carried over.
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

// Logs the engine-system phases into the same list as the recorders, so the
// calls can be placed against physics, tweens and rendering.
class PhaseLog final : public FrameSystem {
 public:
  // Shares ownership of the log, so that system and component calls land in one list and their
  // relative order can be compared.
  explicit PhaseLog(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void OnPhase(FramePhase phase, float dt) override {
    (void)dt;
    // Indexed by the value of FramePhase, so the names must stay in the order of that enum and
    // cover all of its values.
    static const char* const PHASE_NAMES[] = {"Input", "PhysicsStep", "BetweenSteps", "Tweens", "Render", "EndOfFrame"};
    log_->Add(std::string("system.") + PHASE_NAMES[static_cast<int>(phase)]);
  }

 private:
  std::shared_ptr<CallLog> log_;
};

// Empty types that exist only to be looked up by type in the creation test.
class Service final : public Component {};
class Helper final : public Component {};

class LifecycleTest : public ::testing::Test {
 protected:
  // With no label the calls are logged under the object's name, as in "A.OnCreated"; a label such
  // as "A1" tells apart several recorders on one object. The returned reference lets a test
  // disable the recorder or set its hook.
  Recorder& Add(SceneObject& object, std::string label = {}) {
    return object.AddComponent<Recorder>(log, std::move(label));
  }
  // The calls so far without the physics steps, whose count depends on the
  // frame times (checked on their own), leaving the log empty.
  Calls Take() {
    // The filtered copy is taken before the clear, so each Take returns just what happened since
    // the last one.
    Calls calls = log->Except({"OnPhysicsStep"});
    log->Clear();
    return calls;
  }

  // Declared before the world and so destroyed after it: calls made while the world is torn down
  // still have a log to go to.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  World world;
};

TEST_F(LifecycleTest, ComponentAddedToLiveObjectIsCreatedAndEnabledAtOnce) {
  SceneObject& a = world.CreateObject("A");
  Add(a);
  // No frame has run yet: the object is already live, so both calls come from within AddComponent.
  EXPECT_EQ(Take(), (Calls{"A.OnCreated", "A.OnEnabled"}));

  world.Frame(FRAME_SECONDS);
  // The first-frame call comes once, ahead of the component's first OnFrame; the second frame
  // below no longer has it.
  EXPECT_EQ(Take(), (Calls{"A.OnFirstFrame", "A.OnFrame", "A.OnAfterFrame"}));
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"A.OnFrame", "A.OnAfterFrame"}));
}

TEST_F(LifecycleTest, SceneLoadCallsNothingWhileBuildingThenDepthFirstInAddOrder) {
  world.LoadScene("Level", [&](Scene& scene) {
    SceneObject& r = scene.CreateObject("R");
    Add(r, "R1");
    Add(r, "R2");
    SceneObject& c = r.CreateChild("C");
    Add(c, "C1");
    Add(c.CreateChild("G"), "G1");
    Add(scene.CreateObject("S"), "S1");
    // Runs as the last statement of the build callback, when every object and component exists but
    // none has been called.
    EXPECT_TRUE(log->Entries().empty()) << "calls ran before the scene was complete";
  });
  // Each component is created and enabled before the next one is touched. An object's own
  // components come first, then its children's, and the second root S waits until the whole tree
  // under R is done.
  EXPECT_EQ(log->Take(), (Calls{"R1.OnCreated", "R1.OnEnabled", "R2.OnCreated", "R2.OnEnabled", "C1.OnCreated",
                                "C1.OnEnabled", "G1.OnCreated", "G1.OnEnabled", "S1.OnCreated", "S1.OnEnabled"}));
}

TEST_F(LifecycleTest, FrameRunsStepsInOrderAndComponentsInCreationOrder) {
  PhaseLog phases(log);
  // The world is handed a pointer to a local, and the world outlives this test body, so the system
  // has to be removed before the end.
  world.AddSystem(&phases);
  SceneObject& a = world.CreateObject("A");
  Add(a, "A1");
  Add(world.CreateObject("B"), "B1");
  Add(a, "A2");  // created after B1, so called after it although it sits on A
  log->Clear();

  world.Frame(Time::FIXED_DELTA_TIME);  // exactly one physics step
  // Each pass goes through all components before the next begins, and the system's PhysicsStep
  // phase follows the components' step calls. Tweens run between OnFrame and OnAfterFrame, so
  // OnAfterFrame comes after both.
  EXPECT_EQ(log->Take(), (Calls{"system.Input", "A1.OnFirstFrame", "B1.OnFirstFrame", "A2.OnFirstFrame",
                                "A1.OnPhysicsStep", "B1.OnPhysicsStep", "A2.OnPhysicsStep", "system.PhysicsStep",
                                "A1.OnFrame", "B1.OnFrame", "A2.OnFrame", "system.Tweens", "A1.OnAfterFrame",
                                "B1.OnAfterFrame", "A2.OnAfterFrame", "system.Render", "system.EndOfFrame"}));
  // A frame of two steps: a pause between them, none after the last.
  world.Frame(2 * Time::FIXED_DELTA_TIME);
  Calls systemCalls;
  for (const std::string& call : log->Take()) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (call.rfind("system.", 0) == 0) systemCalls.push_back(call);
  }
  EXPECT_EQ(systemCalls, (Calls{"system.Input", "system.PhysicsStep", "system.BetweenSteps", "system.PhysicsStep",
                                "system.Tweens", "system.Render", "system.EndOfFrame"}));
  world.RemoveSystem(&phases);
}

TEST_F(LifecycleTest, ComponentsMadeByFirstFrameCallsHaveTheirsBeforeTheFirstStep) {
  // As a scene loaded from a first-frame call: its components start before
  // the frame's step, as at a rate where that frame holds no step.
  Add(world.CreateObject("Loader"), "Loader").hook = [this](Recorder&, std::string_view call) {
    // The new object is added while the first-frame pass is running, and that same pass must still
    // pick it up.
    if (call == "OnFirstFrame") Add(world.CreateObject("Loaded"), "Loaded");
  };
  log->Clear();
  world.Frame(Time::FIXED_DELTA_TIME);
  Calls calls = log->Only({"OnFirstFrame", "OnPhysicsStep"});
  EXPECT_EQ(calls,
            (Calls{"Loader.OnFirstFrame", "Loaded.OnFirstFrame", "Loader.OnPhysicsStep", "Loaded.OnPhysicsStep"}));
}

// One clock setting and the physics steps it must give: seconds * timeScale / fixed step. At 60
// fps with scale 0.5, one second holds 0.5 s of game time, and 0.5 / 0.02 = 25 steps.
struct StepCase {
  float fps;
  float timeScale;
  float seconds;
  int steps;
};

// Does not use the LifecycleTest fixture; each case builds its own log and world.
class PhysicsStepCount : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsStepCount, StepsFollowGameTimeNotFrameCount) {
  const StepCase& c = GetParam();
  auto log = std::make_shared<CallLog>();
  World world;
  world.SetTimeScale(c.timeScale);
  // Stays at -1 when no step runs, which is why it is compared only for cases that expect steps.
  float stepDelta = -1;
  world.CreateObject("A").AddComponent<Recorder>(log, "", [&](Recorder&, std::string_view call) {
    // During a step, DeltaTime must read as the fixed step and not as the length of the frame
    // around it.
    if (call == "OnPhysicsStep") stepDelta = Time::DeltaTime();
  });
  world.RunFor(c.seconds, 1.0f / c.fps);
  EXPECT_EQ(log->Count("A.OnPhysicsStep"), c.steps);
  if (c.steps > 0) {
    EXPECT_FLOAT_EQ(stepDelta, Time::FIXED_DELTA_TIME);
  }
  // Game time follows the time scale and real time does not: with scale 0 the first stays at 0
  // while the second still reaches c.seconds.
  EXPECT_NEAR(Time::Now(), c.seconds * c.timeScale, 1e-4);
  EXPECT_NEAR(Time::RealTime(), c.seconds, 1e-4);
}

// The same game time must give the same count at any frame rate: one second at 30, 60 or 144 fps
// is 50 steps. The 60-second case adds up 3600 frame times, so a small error per frame would show
// as a missing or extra step.
INSTANTIATE_TEST_SUITE_P(Clock, PhysicsStepCount,
                         ::testing::Values(StepCase{60, 1, 1, 50}, StepCase{60, 0.5f, 1, 25}, StepCase{30, 1, 1, 50},
                                           StepCase{144, 1, 1, 50}, StepCase{50, 1, 10, 500}, StepCase{60, 2, 1, 100},
                                           StepCase{60, 0, 1, 0}, StepCase{60, 1, 60, 3000}));

TEST_F(LifecycleTest, LongFrameIsCutToTheLongestGameStep) {
  Add(world.CreateObject("A"));
  world.Frame(1.0f);
  // Only game time is cut; real time below still advances by the full second.
  EXPECT_NEAR(Time::Now(), Time::MAXIMUM_DELTA_TIME, 1e-6);
  EXPECT_NEAR(Time::RealTime(), 1.0, 1e-6);
  // 0.25 s of game time holds 12 whole steps; the rest carries over.
  EXPECT_EQ(log->Count("A.OnPhysicsStep"), 12);
  // 12 steps use 0.24 s of the 0.25 s. The 0.01 s left over and this 0.01 s make up the thirteenth
  // step.
  world.Frame(0.01f);
  EXPECT_EQ(log->Count("A.OnPhysicsStep"), 13);
}

TEST_F(LifecycleTest, ComponentCreatedDuringPhysicsStepGetsFirstFrameBeforeTheNextStep) {
  SceneObject& b = world.CreateObject("B");
  // Limits the hook to one addition; without it the second step would put another recorder on B.
  bool added = false;
  world.CreateObject("A").AddComponent<Recorder>(log, "", [&](Recorder&, std::string_view call) {
    if (call == "OnPhysicsStep" && !added) {
      added = true;
      Add(b);
    }
  });
  log->Clear();
  // Two whole steps fit and half a step is carried over. B is created in the first and joins the
  // second.
  world.Frame(Time::FIXED_DELTA_TIME * 2.5f);  // two steps
  // A long frame's later steps include it, as the next frame's would.
  EXPECT_EQ(log->Take(), (Calls{"A.OnFirstFrame", "A.OnPhysicsStep", "B.OnCreated", "B.OnEnabled", "B.OnFirstFrame",
                                "A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnFrame", "B.OnFrame", "A.OnAfterFrame",
                                "B.OnAfterFrame"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringFrameWaitsForNextFrameForItsFirstFrame) {
  SceneObject& b = world.CreateObject("B");
  int frames = 0;
  world.CreateObject("A").AddComponent<Recorder>(log, "", [&](Recorder&, std::string_view call) {
    // Acts on the second frame, when A's own first-frame call is already past and cannot blur the
    // expected list.
    if (call == "OnFrame" && ++frames == 2) Add(b);
  });
  world.Frame(FRAME_SECONDS);
  log->Clear();
  world.Frame(FRAME_SECONDS);
  // B is created and enabled at once but gets no OnAfterFrame here, because its first-frame call
  // has not come yet. That differs from a component made during a physics step, which joins the
  // same frame.
  EXPECT_EQ(Take(), (Calls{"A.OnFrame", "B.OnCreated", "B.OnEnabled", "A.OnAfterFrame"}));
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"B.OnFirstFrame", "A.OnFrame", "B.OnFrame", "A.OnAfterFrame", "B.OnAfterFrame"}));
}

TEST_F(LifecycleTest, DestructionDisablesThenDestroysParentsBeforeChildren) {
  SceneObject& p = world.CreateObject("P");
  Add(p, "P1");
  // P2 is created and enabled first and disabled afterwards, so it still gets OnDestroyed later.
  Add(p, "P2").SetEnabled(false);
  SceneObject& c = p.CreateChild("C");
  Add(c, "C1");
  SceneObject& hidden = p.CreateChild("Hidden");
  // Must come before H1 is added: on an active object H1 would be created at once and would then
  // also be destroyed.
  hidden.SetActive(false);
  Add(hidden, "H1");  // never live and active: no calls at all
  PhaseLog phases(log);
  world.AddSystem(&phases);
  world.Frame(FRAME_SECONDS);

  // Only requests the destruction; the calls it leads to are expected at the end of the next
  // frame.
  world.Destroy(p);
  log->Clear();
  world.Frame(FRAME_SECONDS);
  world.RemoveSystem(&phases);
  Calls calls = log->Take();
  // The EndOfFrame entry marks the end of the frame's regular calls; what follows it in the log is
  // the destruction.
  int end = static_cast<int>(std::find(calls.begin(), calls.end(), "system.EndOfFrame") - calls.begin());
  Calls destruction(calls.begin() + end + 1, calls.end());
  // P2 was disabled, so it has no OnDisabled to receive.
  EXPECT_EQ(destruction,
            (Calls{"P1.OnDisabled", "P1.OnDestroyed", "P2.OnDestroyed", "C1.OnDisabled", "C1.OnDestroyed"}))
      << "destruction comes after the frame's calls, parents first";
}

TEST_F(LifecycleTest, QuitCallsEveryLiveComponentThenUnloads) {
  Add(world.CreateObject("A"));
  // Root(0) is the object B, so B ends up with two recorders, one logging as "B" and one as "B2".
  // Additive loading keeps A alive beside the new scene.
  Add(world
          .LoadScene(
              "Second", [&](Scene& s) { Add(s.CreateObject("B")); }, LoadMode::Additive)
          .Root(0),
      "B2");
  world.Frame(FRAME_SECONDS);
  log->Clear();
  world.Quit();
  EXPECT_TRUE(world.HasQuit());
  Calls calls = log->Take();
  // Three quit calls plus OnDisabled and OnDestroyed for each of three components. It is an ASSERT
  // because the next check takes the first three entries by position.
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3), (Calls{"A.OnQuit", "B.OnQuit", "B2.OnQuit"}));
  for (std::size_t i = 3; i < calls.size(); ++i) {
    EXPECT_NE(CallLog::CallOf(calls[i]), "OnQuit") << "quit call after the unload began: " << calls[i];
  }
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.OnDestroyed"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "B2.OnDestroyed"), 1);
  EXPECT_TRUE(world.Scenes().empty());
}

// A plain test without the fixture, whose own world would live until after the body. Here the
// world must end inside the test, so that its last calls can be read and no current world remains.
TEST(LifecycleTeardown, WorldDestroyedWithoutQuitDestroysButDoesNotQuit) {
  auto log = std::make_shared<CallLog>();
  {
    World world;
    world.CreateObject("A").AddComponent<Recorder>(log);
    world.Frame(FRAME_SECONDS);
    log->Clear();
  }
  EXPECT_EQ(log->Take(), (Calls{"A.OnDisabled", "A.OnDestroyed"}));
  EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsCallsOnly) {
  SceneObject& a = world.CreateObject("A");
  Recorder& a1 = Add(a, "A1");
  Add(a, "A2");
  world.Frame(FRAME_SECONDS);
  log->Clear();

  a1.SetEnabled(false);
  // OnDisabled comes from within SetEnabled, without waiting for a frame.
  EXPECT_EQ(Take(), (Calls{"A1.OnDisabled"}));
  a1.SetEnabled(false);
  EXPECT_TRUE(Take().empty()) << "a second disable is not a second call";
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"A2.OnFrame", "A2.OnAfterFrame"}));
  // Disabling a component leaves its object active; the component alone stops counting as active
  // and enabled.
  EXPECT_TRUE(a.ActiveInHierarchy());
  EXPECT_FALSE(a1.IsActiveAndEnabled());

  a1.SetEnabled(true);
  EXPECT_EQ(Take(), (Calls{"A1.OnEnabled"})) << "no second creation";
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"A1.OnFrame", "A2.OnFrame", "A1.OnAfterFrame", "A2.OnAfterFrame"}))
      << "no second first frame, and its place in the call order is kept";
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameGetsItWhenEnabled) {
  Recorder& a = Add(world.CreateObject("A"));
  // Disabled before any frame ran, so the first-frame call is still owed. It must survive the two
  // frames below and arrive before the first OnFrame once A is enabled.
  a.SetEnabled(false);
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"A.OnCreated", "A.OnEnabled", "A.OnDisabled"}));
  a.SetEnabled(true);
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"A.OnEnabled", "A.OnFirstFrame", "A.OnFrame", "A.OnAfterFrame"}));
}

TEST_F(LifecycleTest, DeactivatingAnObjectDisablesItsSubtreeAndActivatingEnablesIt) {
  SceneObject& p = world.CreateObject("P");
  Add(p, "P1");
  Recorder& p2 = Add(p, "P2");
  SceneObject& c = p.CreateChild("C");
  Add(c, "C1");
  // Switched off by its own flag, which the object's changes below must neither overwrite nor
  // report.
  p2.SetEnabled(false);
  world.Frame(FRAME_SECONDS);
  log->Clear();

  p.SetActive(false);
  EXPECT_EQ(Take(), (Calls{"P1.OnDisabled", "C1.OnDisabled"}));
  // C is inactive only through its parent; its own flag, read by ActiveSelf, is untouched.
  EXPECT_FALSE(c.ActiveInHierarchy());
  EXPECT_TRUE(c.ActiveSelf());
  world.Frame(FRAME_SECONDS);
  EXPECT_TRUE(Take().empty());

  // A child switched off under an inactive parent stays off when the parent returns.
  c.SetActive(false);
  EXPECT_TRUE(Take().empty());
  p.SetActive(true);
  // C1 is missing as well, since C's own flag was cleared while P was inactive.
  EXPECT_EQ(Take(), (Calls{"P1.OnEnabled"})) << "the disabled P2 stays quiet";
  c.SetActive(true);
  EXPECT_EQ(Take(), (Calls{"C1.OnEnabled"}));
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(Take(), (Calls{"P1.OnFrame", "C1.OnFrame", "P1.OnAfterFrame", "C1.OnAfterFrame"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
  SceneObject* hidden = nullptr;
  world.LoadScene("Level", [&](Scene& scene) {
    hidden = &scene.CreateObject("H");
    // Set before any component is added, and K inherits the inactivity, so nothing in this tree is
    // ever created.
    hidden->SetActive(false);
    Add(*hidden, "H1");
    Add(*hidden, "H2").SetEnabled(false);
    Add(hidden->CreateChild("K"), "K1");
  });
  for (int i = 0; i < 5; ++i) world.Frame(FRAME_SECONDS);
  world.Quit();  // not even the quit call reaches it
  EXPECT_EQ(log->Take(), Calls{});
}

TEST_F(LifecycleTest, ActivationCreatesThenEnablesAndQueuesFirstFrame) {
  SceneObject& h = world.CreateObject("H");
  h.SetActive(false);
  Add(h, "H1");
  Add(h, "H2").SetEnabled(false);
  Add(h.CreateChild("K"), "K1");
  world.Frame(FRAME_SECONDS);
  EXPECT_TRUE(log->Entries().empty());

  h.SetActive(true);
  // Creation depends on the object being active, enabling also on the component's own flag. H2 is
  // therefore created without being enabled, and it gets no first-frame call below either.
  EXPECT_EQ(log->Take(), (Calls{"H1.OnCreated", "H1.OnEnabled", "H2.OnCreated", "K1.OnCreated", "K1.OnEnabled"}));
  world.Frame(FRAME_SECONDS);
  EXPECT_EQ(log->Only("OnFirstFrame"), (Calls{"H1.OnFirstFrame", "K1.OnFirstFrame"}));
}

TEST_F(LifecycleTest, CreationCallsSeeTheWholeSceneActive) {
  // Each recorder looks, when it is created, for a service on a later root
  // and for a helper on a later child of its own tree.
  std::vector<bool> found;
  // Adds two results per recorder. Were objects activated one by one while the scene was built,
  // the later root and the later child would not be found yet.
  auto look = [&](Recorder& self, std::string_view call) {
    if (call != "OnCreated") return;
    found.push_back(World::Current().FindFirstActive<Service>() != nullptr);
    found.push_back(self.Owner().Root().GetComponentInChildren<Helper>() != nullptr);
  };
  world.LoadScene("Level", [&](Scene& scene) {
    SceneObject& first = scene.CreateObject("First");
    first.AddComponent<Recorder>(log, "", look);
    first.CreateChild("Early").AddComponent<Recorder>(log, "", look);
    first.CreateChild("Late").AddComponent<Helper>();
    scene.CreateObject("Services").AddComponent<Service>();
  });
  // Two recorders with two lookups each.
  EXPECT_EQ(found, (std::vector<bool>{true, true, true, true}));

  // The same on activation of a subtree and on a copy of a template, with
  // the service now on a later child.
  auto lookBelow = [&](Recorder& self, std::string_view call) {
    if (call != "OnCreated") return;
    found.push_back(self.Owner().Root().GetComponentInChildren<Service>() != nullptr);
  };
  found.clear();
  SceneObject& group = world.CreateObject("Group");
  // Holds back Looker's creation until Provider exists; on an active group it would run inside
  // AddComponent, too early to find it.
  group.SetActive(false);
  group.CreateChild("Looker").AddComponent<Recorder>(log, "", lookBelow);
  group.CreateChild("Provider").AddComponent<Service>();
  group.SetActive(true);
  EXPECT_EQ(found, (std::vector<bool>{true}));

  found.clear();
  auto tmpl = SceneObject::CreateTemplate("Template");
  tmpl->CreateChild("Looker").AddComponent<Recorder>(log, "", lookBelow);
  tmpl->CreateChild("Provider").AddComponent<Service>();
  world.Instantiate(*tmpl);
  // A single result also shows that the template's own Looker was never called, only the copy's.
  EXPECT_EQ(found, (std::vector<bool>{true}));
}

TEST_F(LifecycleTest, CallOrderSurvivesManyDestructions) {
  // Enough destruction to make the world compact its call list; the order
  // and the bookkeeping of the survivors must come through intact.
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 40; ++i) {
    objects.push_back(&world.CreateObject("O" + std::to_string(i)));
    Add(*objects.back());
  }
  world.Frame(FRAME_SECONDS);
  for (int i = 0; i < 40; ++i) {
    // Keeps every fourth object, so 30 of 40 go and ten remain: 0, 4, 8 and so on up to 36.
    if (i % 4 != 0) world.Destroy(*objects[static_cast<std::size_t>(i)]);
  }
  world.Frame(FRAME_SECONDS);
  log->Clear();
  // One more removal after the big one, to test the bookkeeping that the first round left behind.
  // O8 is then missing from the expected list.
  world.Destroy(*objects[8]);
  world.Frame(FRAME_SECONDS);
  world.Frame(FRAME_SECONDS);
  log->Clear();
  world.Frame(FRAME_SECONDS);
  Calls expected;
  for (int i : {0, 4, 12, 16, 20, 24, 28, 32, 36}) expected.push_back("O" + std::to_string(i) + ".OnFrame");
  EXPECT_EQ(log->Only("OnFrame"), expected);
}

// Components with only some of the per-step calls of their own, declared
// every way a type can have them: protected, private, public, inherited.
class LogsSome : public Component {
 public:
  // Set from outside after AddComponent, when creation is already over; only the step calls use
  // it.
  std::shared_ptr<CallLog> log;

 protected:
  // Reads the owner's name at the time of the call, so a copy renamed after Instantiate logs under
  // its new name.
  void Log(const char* call) { log->Add(Owner().Name() + "." + call); }
};
class FrameOnly : public LogsSome {
 public:
  void OnFrame() override { Log("OnFrame"); }
};
// Has no override of its own; the one it inherits must be enough to get it called.
class FrameInherited final : public FrameOnly {};
class StepOnly final : public LogsSome {
 private:
  void OnPhysicsStep() override { Log("OnPhysicsStep"); }
};
class AfterFrameOnly final : public LogsSome {
 protected:
  void OnAfterFrame() override { Log("OnAfterFrame"); }
};
// Has none of the step calls and must appear in no list.
class Silent final : public LogsSome {};

TEST_F(LifecycleTest, EachStepCallReachesTheTypesThatHaveItInCreationOrderThroughDestructions) {
  auto copied = SceneObject::CreateTemplate("Copy");
  // Set on the template so that each copy brings the log along; the loop below does not set it for
  // copies.
  copied->AddComponent<FrameOnly>().log = log;
  // Object i has one component of kind i % 6; kind 5 is a copy of the template.
  constexpr int OBJECTS = 240;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < OBJECTS; ++i) {
    const std::string name = "O" + std::to_string(i);
    SceneObject* o = nullptr;
    if (i % 6 == 5) {
      o = &world.Instantiate(*copied);
      o->SetName(name);
    } else {
      o = &world.CreateObject(name);
    }
    switch (i % 6) {
      case 0:
        o->AddComponent<FrameOnly>().log = log;
        break;
      case 1:
        o->AddComponent<FrameInherited>().log = log;
        break;
      case 2:
        o->AddComponent<StepOnly>().log = log;
        break;
      case 3:
        o->AddComponent<AfterFrameOnly>().log = log;
        break;
      case 4:
        o->AddComponent<Silent>().log = log;
        break;
      default:
        break;
    }
    objects.push_back(o);
  }
  // Three groups of six in four destroyed (enough for every list to close its
  // holes), then one group of survivors afterwards.
  auto survives = [](int i) { return (i / 6) % 4 == 0; };
  for (int i = 0; i < OBJECTS; ++i) {
    if (!survives(i)) world.Destroy(*objects[static_cast<std::size_t>(i)]);
  }
  world.Frame(FRAME_SECONDS);
  // Group 4, which survived the first round.
  for (int i = 24; i < 30; ++i) world.Destroy(*objects[static_cast<std::size_t>(i)]);
  world.Frame(FRAME_SECONDS);
  log->Clear();
  // One fixed step of time gives exactly one step whatever was carried over, since the carried
  // part is always less than a step. Each survivor therefore logs its call once.
  world.Frame(Time::FIXED_DELTA_TIME);

  std::vector<int> survivors;
  for (int i = 0; i < OBJECTS; ++i) {
    if (survives(i) && (i < 24 || i >= 30)) survivors.push_back(i);
  }
  // Which kinds must log which call. Nine groups survive, so OnFrame is expected 27 times and the
  // other two 9 times each.
  const struct {
    const char* call;
    std::vector<int> kinds;
  } cases[] = {{"OnPhysicsStep", {2}}, {"OnFrame", {0, 1, 5}}, {"OnAfterFrame", {3}}};
  for (const auto& c : cases) {
    Calls expected;
    for (int i : survivors) {
      if (std::count(c.kinds.begin(), c.kinds.end(), i % 6)) expected.push_back("O" + std::to_string(i) + "." + c.call);
    }
    EXPECT_EQ(log->Only(c.call), expected) << c.call;
  }
}

TEST_F(LifecycleTest, TriggerCallsNameTheOtherObjectAndSkipInactiveObjects) {
  SceneObject& a = world.CreateObject("A");
  SceneObject& other = world.CreateObject("Other");
  Add(a, "A1");
  log->Clear();
  // Only the first object's components are called; the second just supplies the name in brackets.
  world.DispatchTriggerEntered(a, other);
  world.DispatchTriggerExited(a, other);
  EXPECT_EQ(log->Take(), (Calls{"A1.OnTriggerEntered(Other)", "A1.OnTriggerExited(Other)"}));
  a.SetActive(false);
  // Drops the OnDisabled that SetActive has just logged, so that the check below sees trigger
  // calls alone.
  log->Clear();
  world.DispatchTriggerEntered(a, other);
  EXPECT_TRUE(log->Take().empty());
}

}  // namespace
}  // namespace platform

/*
 * Checks obstacles over simulated time: bars that slide or spin, spikes, a body that goes back and
 * forth, and a helper that fits a slider to its end points. The fixtures build an inactive
 * obstacle, set its fields and then activate it; tests advance to given times and compare poses. A
 * log body moved into the trigger box makes the bars and spikes sink, and moving it out lets them
 * rise. A further test replays the motions at several frame rates against a 60 fps run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/move_log_behaviour.h"
#include "battle/move_orch_behaviour.h"
#include "battle/rotation_log_behaviour.h"
#include "battle/spike_behaviour.h"
#include "battle/start_point_custom.h"
#include "battle_fixture.h"
#include "support/math_expect.h"

namespace battle_test {
namespace {

// Half a physics step of 0.02 s, so a step runs in about every second frame.
constexpr float kStep = 0.01f;

// Obstacles with their trigger box at the origin, and a floating "Log" body
// that the tests move into and out of the box.
class ObstacleTest : public BattleTest {
 protected:
  ObstacleTest() {
    manager->StartLevel();
    logBody = &world.CreateObject("Log");
    logBody->SetTag("Log");
    logBody->GetTransform().SetPosition({0, 1, -30});
    logBody->AddComponent<platform::Rigidbody>().SetUseGravity(false);
    logBody->AddComponent<platform::BoxCollider>().SetSize({8, 1, 1});
  }

  // An inactive obstacle root with its trigger box; activate it when its fields are set.
  SceneObject& Obstacle(const char* name) {
    SceneObject& o = world.CreateObject(name);
    o.SetActive(false);
    auto& box = o.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({10, 2, 3});
    return o;
  }
  SceneObject& Part(SceneObject& parent, const char* name, const glm::vec3& at) {
    SceneObject& p = parent.CreateChild(name);
    p.GetTransform().SetPosition(at);
    return p;
  }

  // The log's box spans y 0.5 to 1.5 and the trigger y -1 to 1, so they overlap by half a unit.
  // The obstacle hears of the move as later frames run their physics steps.
  void LogOver() { logBody->GetTransform().SetPosition({0, 1, 0}); }
  void LogAway() { logBody->GetTransform().SetPosition({0, 1, -30}); }
  // Runs until game time `t` (seconds since the world began).
  void Until(double t) {
    while (platform::Time::Now() + 1e-4 < t) world.Frame(kStep);
  }

  SceneObject* logBody = nullptr;
};

// --- Sliding bar

class MoveLogTest : public ObstacleTest {
 protected:
  MoveLogTest() {
    SceneObject& o = Obstacle("SlidingBar");
    bar = &Part(o, "Bar", {-4, -0.5f, 0});
    slider = &o.AddComponent<MoveLogBehaviour>();
    slider->startPoint = &Part(o, "Start", {-4, 0, 0});
    slider->endPoint = &Part(o, "End", {4, 0, 0});
    slider->log = bar;
    // Taken just before activation, so the times in the tests count from the moment the bar begins
    // to rise.
    t0 = platform::Time::Now();
    o.SetActive(true);
  }
  glm::vec3 Bar() const { return bar->GetTransform().Position(); }

  SceneObject* bar = nullptr;
  MoveLogBehaviour* slider = nullptr;
  double t0 = 0;
};

TEST_F(MoveLogTest, RisesThenSlidesEveryPauseToTheEndTheEndAgainThenTheStart) {
  Until(t0 + 0.25);
  EXPECT_NEAR(Bar().y, 1, 1e-4f) << "risen in 0.2 s";
  EXPECT_NEAR(Bar().x, -4, 1e-4f);
  // The rise ends at 0.2 s and the pause lasts 2.5 s, so the first slide runs from 2.7 to 3.5 s.
  Until(t0 + 2.65);
  EXPECT_NEAR(Bar().x, -4, 1e-4f) << "the first slide waits a pause after the rise";
  Until(t0 + 2.85);
  EXPECT_GT(Bar().x, -4 + 0.5f) << "sliding";
  Until(t0 + 3.6);
  EXPECT_NEAR(Bar().x, 4, 1e-4f) << "at the end point after 0.8 s";
  // Each pause counts from the end of the slide before it: slides at 6.0 and 9.3 s.
  Until(t0 + 8.0);
  EXPECT_NEAR(Bar().x, 4, 1e-4f) << "the second slide goes to the end point again";
  Until(t0 + 9.25);
  EXPECT_NEAR(Bar().x, 4, 1e-4f);
  Until(t0 + 10.2);
  EXPECT_NEAR(Bar().x, -4, 1e-4f) << "the third to the start point";
  // The fourth slide starts a pause after the third ended at 10.1 s and runs from 12.6 to 13.4 s,
  // back to the end point.
  Until(t0 + 13.5);
  EXPECT_NEAR(Bar().x, 4, 1e-4f);
}

TEST_F(MoveLogTest, StaysSunkWhileTheLogIsOverItAndSlidesAPauseAfterRisingAgain) {
  Until(t0 + 2.0);  // risen, waiting for the first slide
  // The first slide is due at 2.7 s, so the log arrives while it is pending and has to cancel it,
  // not just hold back later ones.
  LogOver();
  Until(t0 + 2.4);
  EXPECT_NEAR(Bar().y, -0.5f, 1e-4f);
  EXPECT_FALSE(slider->CanMoveLeftRight());
  Until(t0 + 12);
  EXPECT_NEAR(Bar().x, -4, 1e-4f) << "no slide while the log is over it, not even the one that was due";
  EXPECT_NEAR(Bar().y, -0.5f, 1e-4f);
  LogAway();
  double left = platform::Time::Now();
  Until(left + 0.3);
  EXPECT_NEAR(Bar().y, 1, 1e-4f);
  EXPECT_TRUE(slider->CanMoveLeftRight());
  // The wait begins anew: 0.2 s to rise and a 2.5 s pause put the slide at 2.7 to 3.5 s after the
  // log left. The checks at 2.6 and 3.6 s sit on either side of it.
  Until(left + 2.6);
  EXPECT_NEAR(Bar().x, -4, 1e-4f);
  Until(left + 3.6);
  EXPECT_NEAR(Bar().x, 4, 1e-4f) << "slid 2.5 s after rising back";
}

TEST_F(MoveLogTest, StopsForGoodAtTheLevelsEnd) {
  Until(t0 + 3.0);  // half-way through the first slide
  manager->WinLevel();
  // A slide under way is frozen at its current x, not finished or taken back; the strict bounds
  // show that it was caught between the end points.
  float x = Bar().x;
  EXPECT_GT(x, -4.0f);
  EXPECT_LT(x, 4.0f);
  LogOver();
  Until(t0 + 12);
  EXPECT_FALSE(slider->InGame());
  EXPECT_NEAR(Bar().x, x, 1e-5f);
  EXPECT_NEAR(Bar().y, 1, 1e-5f) << "stays where the last tween left it";
}

// --- Spinning bar

class RotationLogTest : public ObstacleTest {
 protected:
  RotationLogTest() {
    SceneObject& o = Obstacle("SpinningBar");
    bar = &Part(o, "Bar", {0, -0.5f, 0});
    spinner = &o.AddComponent<RotationLogBehaviour>();
    spinner->rotationLog = bar;
    // Degrees per sixtieth of a second, so 3 means 180 degrees a second.
    spinner->rotation = {0, 3, 0};
    o.SetActive(true);
  }
  float Yaw() const { return bar->GetTransform().EulerAngles().y; }

  SceneObject* bar = nullptr;
  RotationLogBehaviour* spinner = nullptr;
};

TEST_F(RotationLogTest, TurnsItsAnglePerFrameOf60FpsEverySixtiethOfASecondAtAnyFrameRate) {
  Seconds(0.3f, kStep);  // risen
  ASSERT_NEAR(bar->GetTransform().Position().y, 1, 1e-4f);
  // One rate slower than the 50 physics steps a second and one faster. A step of 0.02 s turns the
  // bar by 180 x 0.02 = 3.6 degrees, hence the 3.7 allowed; adding 360 before fmod handles a turn
  // past zero, as from 350 to 80: -270 + 360 = 90.
  for (float dt : {1.0f / 30, 1.0f / 120}) {
    float before = Yaw();
    Seconds(0.5f, dt);
    // 3 degrees per sixtieth of a second: 90 in half a second, within a step.
    EXPECT_NEAR(std::fmod(Yaw() - before + 360.0f, 360.0f), 90, 3.7f) << "frames of " << dt << " s";
  }
}

TEST_F(RotationLogTest, SinksAndStopsUnderTheLogAndRisesSpinningWhenItLeaves) {
  Seconds(0.3f, kStep);
  LogOver();
  Seconds(0.3f, kStep);
  EXPECT_NEAR(bar->GetTransform().Position().y, -0.5f, 1e-4f);
  float still = Yaw();
  Seconds(1, kStep);
  EXPECT_NEAR(Yaw(), still, 1e-4f);
  LogAway();
  // Two frames make up one physics step, in which the trigger finds that the log has gone.
  world.Frame(kStep);
  world.Frame(kStep);
  EXPECT_TRUE(spinner->CanRotate()) << "spins again at once, while rising";
  Seconds(0.3f, kStep);
  EXPECT_NEAR(bar->GetTransform().Position().y, 1, 1e-4f);
  EXPECT_GT(std::abs(Yaw() - still), 1.0f);
  manager->LoseLevel();
  float stopped = Yaw();
  Seconds(1, kStep);
  EXPECT_NEAR(Yaw(), stopped, 1e-4f);
}

// --- Spikes

class SpikeTest : public ObstacleTest {
 protected:
  SpikeTest() {
    SceneObject& o = Obstacle("Spikes");
    spikes = &Part(o, "Spikes", {0, -1.5f, 0});
    behaviour = &o.AddComponent<SpikeBehaviour>();
    behaviour->spike = spikes;
    t0 = platform::Time::Now();
    o.SetActive(true);
  }
  float Y() const { return spikes->GetTransform().Position().y; }

  SceneObject* spikes = nullptr;
  SpikeBehaviour* behaviour = nullptr;
  double t0 = 0;
};

// A period is a 2 s pause plus the 0.25 s move. The second move goes up again and so changes
// nothing to see: the spikes stay raised from 0.25 s until the third move begins at 4.5 s. The
// samples then find them up after 6.75 s, down after 9 s and up after 11.25 s.
TEST_F(SpikeTest, MoveAtOnceThenEveryPauseInTheOrderUpUpDownUpDown) {
  // Moves start at 0, 2.25, 4.5, 6.75, 9 s and take 0.25 s.
  struct Sample {
    double at;
    float y;
  };
  // A frame's length of lateness per move is allowed for.
  for (Sample s : {Sample{0.3, 0}, Sample{3, 0}, Sample{4.4, 0}, Sample{4.9, -1.5f}, Sample{6.6, -1.5f}, Sample{7.2, 0},
                   Sample{9.5, -1.5f}, Sample{11.8, 0}}) {
    Until(t0 + s.at);
    EXPECT_NEAR(Y(), s.y, 1e-4f) << "at " << s.at << " s";
  }
}

TEST_F(SpikeTest, SinkAsSoonAsTheLogEntersAndRiseOnePauseAfterItLeaves) {
  Until(t0 + 1);
  ASSERT_NEAR(Y(), 0, 1e-4f);
  // The spikes do not wait for their next move, due at 2.25 s: they are down within 0.3 s.
  LogOver();
  Until(t0 + 1.3);
  EXPECT_NEAR(Y(), -1.5f, 1e-4f);
  Until(t0 + 8);
  EXPECT_NEAR(Y(), -1.5f, 1e-4f) << "no move while the log is over them";
  LogAway();
  double left = platform::Time::Now();
  // Still inside the 2 s pause; the rise then runs from 2 to 2.25 s, so they are up by 2.4 s.
  Until(left + 1.9);
  EXPECT_NEAR(Y(), -1.5f, 1e-4f);
  Until(left + 2.4);
  EXPECT_NEAR(Y(), 0, 1e-4f);
}

TEST_F(SpikeTest, StopForGoodAtTheLevelsEnd) {
  // The third move began at 4.5 s, so 0.1 s of its 0.25 s has passed and the spikes hang part-way.
  Until(t0 + 4.6);  // sinking
  manager->WinLevel();
  float y = Y();
  EXPECT_LT(y, 0);
  EXPECT_GT(y, -1.5f);
  Until(t0 + 15);
  EXPECT_NEAR(Y(), y, 1e-5f);
}

// --- Moving body

TEST_F(ObstacleTest, AMovingBodyGoesBackAndForthForEverEvenAfterTheEnd) {
  SceneObject& o = Obstacle("Orch");
  // Its z of 5 lies off the line between A and B, where z is 0, so the check on z shows that the
  // mover leaves that axis alone.
  SceneObject& body = Part(o, "Body", {0, 1, 5});
  auto& mover = o.AddComponent<MoveOrchBehaviour>();
  mover.body = &body;
  mover.startPos = &Part(o, "A", {-6, 0, 0});
  mover.endPos = &Part(o, "B", {6, 0, 0});
  double t0 = platform::Time::Now();
  o.SetActive(true);
  world.Frame(kStep);
  struct Sample {
    double at;
    float x;
  };
  manager->WinLevel();
  // The legs cover 12 units in 3 s, or 4 units a second, and the first starts from A although the
  // body was placed at x 0: 1.5 s in, x is -6 + 6 = 0.
  for (Sample s : {Sample{1.5, 0}, Sample{3, 6}, Sample{4.5, 0}, Sample{6, -6}, Sample{7.5, 0}, Sample{9, 6}}) {
    Until(t0 + s.at);
    // It moves on physics steps: up to a step (0.08 units) behind the frame's time.
    EXPECT_NEAR(body.GetTransform().Position().x, s.x, 0.1f) << "at " << s.at << " s: linear legs of 3 s";
    EXPECT_NEAR(body.GetTransform().Position().z, 5, 1e-5f);
  }
}

// --- The same motion at every frame rate

enum class Kind { SlidingBar, SpinningBar, Spikes, MovingBody };

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
};

// Builds one obstacle in a world of its own and plays it in frames of 1/fps
// until `seconds` of physics time have passed. Whole tenths of a second end on
// a frame at 30 and 60 fps, and 144 fps frames hold at most one step each.
Pose PlayObstacle(Kind kind, float fps, double seconds) {
  platform::World world;
  SceneObject& o = world.CreateObject("Obstacle");
  o.SetActive(false);
  auto& box = o.AddComponent<platform::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({10, 2, 3});
  auto part = [&](const char* name, const glm::vec3& at) -> SceneObject& {
    SceneObject& p = o.CreateChild(name);
    p.GetTransform().SetPosition(at);
    return p;
  };
  SceneObject& moved = part("Moved", {-4, -0.5f, 0});
  switch (kind) {
    case Kind::SlidingBar: {
      auto& b = o.AddComponent<MoveLogBehaviour>();
      b.log = &moved;
      b.startPoint = &part("Start", {-4, 0, 0});
      b.endPoint = &part("End", {4, 0, 0});
      break;
    }
    case Kind::SpinningBar: {
      auto& b = o.AddComponent<RotationLogBehaviour>();
      b.rotationLog = &moved;
      b.rotation = {0, 2.5f, 0};
      break;
    }
    case Kind::Spikes: {
      auto& b = o.AddComponent<SpikeBehaviour>();
      b.spike = &moved;
      break;
    }
    case Kind::MovingBody: {
      auto& b = o.AddComponent<MoveOrchBehaviour>();
      b.body = &moved;
      b.startPos = &part("A", {-6, 0, 0});
      b.endPos = &part("B", {6, 0, 0});
      break;
    }
  }
  o.SetActive(true);
  // The physics clock, not the frame count, ends the run, so runs at different rates stop at the
  // same physics time; the small slack keeps rounding from adding a frame.
  const float dt = 1.0f / fps;
  while (world.PhysicsTime() + 1e-6 < seconds) world.Frame(dt);
  return {moved.GetTransform().Position(), moved.GetTransform().EulerAngles()};
}

struct SameMotionCase {
  const char* name;
  Kind kind;
  double seconds;  // whole tenths, mid-move, where a step's difference shows
};

class SameMotionTest : public ::testing::TestWithParam<SameMotionCase> {};

TEST_P(SameMotionTest, ThePoseAfterAGivenGameTimeIsTheSameAt30_60And144Fps) {
  const SameMotionCase& c = GetParam();
  platform::Log::SetConsoleEnabled(false);
  Pose at60 = PlayObstacle(c.kind, 60, c.seconds);
  for (float fps : {30.0f, 144.0f}) {
    Pose other = PlayObstacle(c.kind, fps, c.seconds);
    EXPECT_NEAR(other.position.x, at60.position.x, 1e-3f) << fps << " fps";
    EXPECT_NEAR(other.position.y, at60.position.y, 1e-3f) << fps << " fps";
    EXPECT_NEAR(other.position.z, at60.position.z, 1e-3f) << fps << " fps";
    glm::vec3 turn = other.euler - at60.euler;
    for (int i = 0; i < 3; ++i) {
      // Folds the difference into -180 to 180, so that angles on both sides of zero compare as
      // close: 359.999 becomes 539.999 - 360 - 180 = -0.001.
      float d = std::fmod(std::abs(turn[i]) + 180.0f, 360.0f) - 180.0f;
      EXPECT_NEAR(d, 0, 1e-2f) << fps << " fps, axis " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, SameMotionTest,
                         ::testing::Values(SameMotionCase{"SlidingBarMidSecondSlide", Kind::SlidingBar, 6.3},
                                           SameMotionCase{"SpinningBarRisingThenTurning", Kind::SpinningBar, 2.7},
                                           SameMotionCase{"SpikesMidFourthMove", Kind::Spikes, 6.9},
                                           SameMotionCase{"MovingBodyInItsSecondLeg", Kind::MovingBody, 4.3}),
                         [](const ::testing::TestParamInfo<SameMotionCase>& param) { return param.param.name; });

// --- Fitting a sliding obstacle

class StartPointCustomTest : public ObstacleTest {
 protected:
  StartPointCustomTest() {
    root = &Obstacle("Slider");
    fitter = &root->AddComponent<StartPointCustom>();
    fitter->startPoint = &Part(*root, "Start", {-2, 0, 0});
    fitter->endPoint = &Part(*root, "End", {2.3333f, 0, 0});
    fitter->log = &Part(*root, "Bar", {5, 1, 0});
    fitter->moveZone = &Part(*root, "Zone", {0, 0.01f, 7});
    fitter->moveZone->GetTransform().SetLocalScale({1, 0.2f, 2});
    fitter->parentCollider = root->GetComponent<platform::BoxCollider>();
    // The parts move along with their root, so their local x stays -2 and 2.3333 while world
    // positions shift by 3. This tells the two spaces apart in the checks.
    root->GetTransform().SetPosition({3, 0, 0});
    root->SetActive(true);
  }
  SceneObject* root = nullptr;
  StartPointCustom* fitter = nullptr;
};

TEST_F(StartPointCustomTest, FitsTheBarTheStripAndTheTriggerBoxToTheEndPoints) {
  world.Frame(kStep);
  EXPECT_TRUE(fitter->IsChangeable());
  EXPECT_TRUE(test_support::VecNear(fitter->log->GetTransform().LocalPosition(), {-2, 1, 0}));
  // d = 4.3333; + 1.5 = 5.8333, to two decimals 5.83.
  EXPECT_TRUE(test_support::VecNear(fitter->moveZone->GetTransform().LocalScale(), {5.83f, 0.2f, 2}, 1e-5f));
  // Half-way between the ends: (-2 + 2.3333) / 2 = 0.16665, plus the root's 3. The strip's own y
  // of 0.01 and z of 7 are replaced as well.
  EXPECT_TRUE(test_support::VecNear(fitter->moveZone->GetTransform().Position(), {3 + 0.16665f, 0, 0}, 1e-4f));
  EXPECT_TRUE(test_support::VecNear(fitter->parentCollider->Size(), {6.83f, 2, 3}, 1e-5f));
  EXPECT_TRUE(test_support::VecNear(fitter->parentCollider->Center(), {0.16665f, 0, 0}, 1e-4f));
}

// Both widths are exact in binary, so these are true ties: 162.5 hundredths goes down to 162 and
// 187.5 up to 188. Rounding halves up would give 1.63 for the first.
TEST_F(StartPointCustomTest, TwoDecimalsRoundHalvesToEven) {
  fitter->endPoint->GetTransform().SetLocalPosition({-2 + 0.125f, 0, 0});  // d + 1.5 = 1.625 -> 1.62
  world.Frame(kStep);
  EXPECT_NEAR(fitter->moveZone->GetTransform().LocalScale().x, 1.62f, 1e-6f);
  fitter->endPoint->GetTransform().SetLocalPosition({-2 + 0.375f, 0, 0});  // 1.875 -> 1.88
  world.Frame(kStep);
  EXPECT_NEAR(fitter->moveZone->GetTransform().LocalScale().x, 1.88f, 1e-6f);
}

TEST_F(StartPointCustomTest, ASlideIsNotUndoneButMovingAnEndPointRefits) {
  world.Frame(kStep);
  fitter->log->GetTransform().SetLocalPosition({1.5f, 1, 0});  // where a slide took it
  // Frames in which no end point has moved must not refit, or the fitter would pull a sliding bar
  // back to its start.
  Seconds(0.5f, kStep);
  EXPECT_NEAR(fitter->log->GetTransform().LocalPosition().x, 1.5f, 1e-6f);
  fitter->startPoint->GetTransform().SetLocalPosition({-3, 0, 0});
  world.Frame(kStep);
  EXPECT_NEAR(fitter->log->GetTransform().LocalPosition().x, -3, 1e-6f);
}

TEST_F(StartPointCustomTest, AMissingReferenceChangesNothing) {
  // One null reference is enough to skip the whole fit, including the bar and box that are set.
  fitter->moveZone = nullptr;
  world.Frame(kStep);
  EXPECT_FALSE(fitter->IsChangeable());
  EXPECT_TRUE(test_support::VecNear(fitter->log->GetTransform().LocalPosition(), {5, 1, 0}));
  EXPECT_TRUE(test_support::VecNear(fitter->parentCollider->Size(), {10, 2, 3}));
}

}  // namespace
}  // namespace battle_test

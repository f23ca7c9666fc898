#include "app/player_profile.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float EDGE = PlayerProfile::TRACK_HALF_WIDTH;

class IdleProfile final : public PlayerProfile {
 public:
  using PlayerProfile::PlayerProfile;
  std::string Name() const override { return "idle"; }
  // The starting tap ends before the first character would come (0.3 s).
  float Period() override { return 0.05f; }
  FingerPlan Decide(const BattleView&, float) override { return {false, 0}; }
};

class StillProfile final : public PlayerProfile {
 public:
  using PlayerProfile::PlayerProfile;
  std::string Name() const override { return "still"; }
  float Period() override { return 0.25f; }
  FingerPlan Decide(const BattleView&, float) override { return {true, 0}; }
};

// A finger that travels toward a turning point at a finite speed, rests
// there for a reaction time, and sets off for the next one.
struct Sweep {
  float x = 0;
  float target = 0;
  float speed = 8;
  float rest = 0;

  // True when the finger reached its target during this step.
  bool Step(float elapsed) {
    if (rest > 0) {
      rest -= elapsed;
      return false;
    }
    float step = speed * elapsed;
    if (std::abs(target - x) <= step) {
      x = target;
      return true;
    }
    x += target > x ? step : -step;
    return false;
  }
};

class CasualProfile final : public PlayerProfile {
 public:
  explicit CasualProfile(std::uint32_t seed) : PlayerProfile(seed) {
    sweep.x = random.Range(-3.0f, 3.0f);
    NextTarget();
    holdLeft = random.Range(HOLD_MIN, HOLD_MAX);
  }
  std::string Name() const override { return "casual"; }
  FingerPlan Decide(const BattleView&, float elapsed) override {
    if (holding) {
      holdLeft -= elapsed;
      if (holdLeft <= 0) {
        holding = false;
        liftLeft = random.Range(LIFT_MIN, LIFT_MAX);
      }
    } else {
      liftLeft -= elapsed;
      if (liftLeft <= 0) {
        holding = true;
        holdLeft = random.Range(HOLD_MIN, HOLD_MAX);
      }
    }
    if (sweep.Step(elapsed)) {
      sweep.rest = random.Range(REACTION_MIN, REACTION_MAX);
      NextTarget();
    }
    return {holding, sweep.x};
  }

 private:
  // A stretch of holding, then a short lift (a thumb that rests, a glance
  // away). Measured against people playing in a window (docs/BALANCE.md):
  // longer holds and quicker sweeps won the hard levels far more often than
  // they do.
  static constexpr float HOLD_MIN = 1.5f, HOLD_MAX = 5.0f;
  static constexpr float LIFT_MIN = 0.4f, LIFT_MAX = 1.2f;
  static constexpr float REACTION_MIN = 0.2f, REACTION_MAX = 0.6f;

  // Somewhere on the other side of the track, not always to the edge, at an
  // unhurried speed.
  void NextTarget() {
    float side = sweep.x > 0 ? -1.0f : sweep.x < 0 ? 1.0f : (random.Value() < 0.5f ? -1.0f : 1.0f);
    sweep.target = side * random.Range(1.0f, EDGE);
    sweep.speed = random.Range(3.0f, 8.0f);
  }

  Sweep sweep;
  bool holding = true;
  float holdLeft = 0;
  float liftLeft = 0;
};

// The habit of a player who found that a spread crowd wins: the finger down
// all the time, swept from edge to edge and back at one steady speed, the
// battle never looked at.
class SweeperProfile final : public PlayerProfile {
 public:
  explicit SweeperProfile(std::uint32_t seed) : PlayerProfile(seed) {
    sweep.x = random.Range(-EDGE, EDGE);
    sweep.target = random.Value() < 0.5f ? -EDGE : EDGE;
    sweep.speed = SPEED;
  }
  std::string Name() const override { return "sweeper"; }
  FingerPlan Decide(const BattleView&, float elapsed) override {
    if (sweep.Step(elapsed)) sweep.target = -sweep.target;
    return {true, sweep.x};
  }

 private:
  // The full width (18) in 2 s.
  static constexpr float SPEED = 9.0f;

  Sweep sweep;
};

// A restless thumb: presses somewhere, holds there 1-3 s, lifts for half a
// second and presses again somewhere else, anywhere across the track.
class JumpyProfile final : public PlayerProfile {
 public:
  explicit JumpyProfile(std::uint32_t seed) : PlayerProfile(seed) { Press(); }
  std::string Name() const override { return "jumpy"; }
  FingerPlan Decide(const BattleView&, float elapsed) override {
    left -= elapsed;
    if (left <= 0) {
      if (holding) {
        holding = false;
        left = LIFT;
      } else {
        Press();
      }
    }
    return {holding, x};
  }

 private:
  static constexpr float HOLD_MIN = 1.0f, HOLD_MAX = 3.0f;
  static constexpr float LIFT = 0.5f;
  // Anywhere across the window, which shows a margin beyond each wall where
  // the crowds meet: a quarter of the presses land against a wall.
  static constexpr float PRESS_REACH = EDGE * 4.0f / 3.0f;

  void Press() {
    holding = true;
    x = std::clamp(random.Range(-PRESS_REACH, PRESS_REACH), -EDGE, EDGE);
    left = random.Range(HOLD_MIN, HOLD_MAX);
  }

  bool holding = true;
  float x = 0;
  float left = 0;
};

class AttentiveProfile final : public PlayerProfile {
 public:
  explicit AttentiveProfile(std::uint32_t seed) : PlayerProfile(seed) {
    sweep.x = random.Range(-2.0f, 2.0f);
    sweep.target = random.Value() < 0.5f ? -EDGE : EDGE;
    sweep.speed = SPEED;
  }
  std::string Name() const override { return "attentive"; }
  FingerPlan Decide(const BattleView& view, float elapsed) override {
    if (sweep.Step(elapsed)) {
      sweep.rest = random.Range(0.1f, 0.3f);
      NextTarget(view);
    }
    // A lane that leads into a hole is crossed at once rather than swept;
    // with no clear lane before the turning point, the sweep turns here.
    if (view.HoleOnTheWay(sweep.x, HOLE_MARGIN)) {
      float direction = sweep.target >= sweep.x ? 1.0f : -1.0f;
      float x = FreeX(view, sweep.x, direction);
      if (!std::isnan(x) && (direction > 0 ? x <= sweep.target : x >= sweep.target)) {
        sweep.x = x;
      } else {
        x = FreeX(view, sweep.x, -direction);
        if (!std::isnan(x)) sweep.x = x;
        NextTarget(view);
      }
    }
    return {true, sweep.x};
  }

 private:
  static constexpr float SPEED = 14.0f;
  static constexpr float HOLE_MARGIN = 1.0f;

  // The first x from `x` in `direction` whose lane is clear of holes; NaN
  // when there is none before the edge.
  static float FreeX(const BattleView& view, float x, float direction) {
    for (float probe = x; std::abs(probe) <= EDGE; probe += direction * 0.25f) {
      if (!view.HoleOnTheWay(probe, HOLE_MARGIN)) return probe;
    }
    return std::nanf("");
  }

  // The next turning point lies on the other side of the track: out to the
  // edge on the side where fewer bots press the log, a shorter way on the
  // crowded side, so the spawns lean toward the weak side.
  void NextTarget(const BattleView& view) {
    int left = 0, right = 0;
    for (float x : view.botsNearLog) (x < view.logX ? left : right) += 1;
    float side = sweep.x > 0 ? -1.0f : 1.0f;
    bool weak = side < 0 ? left <= right : right <= left;
    float reach = weak ? EDGE : random.Range(3.0f, 7.0f);
    sweep.target = side * reach;
    sweep.speed = SPEED;
  }

  Sweep sweep;
};

}  // namespace

const std::vector<std::string>& ProfileNames() {
  static const std::vector<std::string> names = {"attentive", "casual", "sweeper", "jumpy", "still", "idle"};
  return names;
}

std::unique_ptr<PlayerProfile> MakeProfile(const std::string& name, std::uint32_t seed) {
  if (name == "idle") return std::make_unique<IdleProfile>(seed);
  if (name == "still") return std::make_unique<StillProfile>(seed);
  if (name == "casual") return std::make_unique<CasualProfile>(seed);
  if (name == "attentive") return std::make_unique<AttentiveProfile>(seed);
  if (name == "sweeper") return std::make_unique<SweeperProfile>(seed);
  if (name == "jumpy") return std::make_unique<JumpyProfile>(seed);
  return nullptr;
}

}  // namespace app

#include "platform/render/gl/puppet_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace platform::gl {
namespace {

// Body proportions, units of the 2-unit-tall figure.
constexpr float HIP_Y = -0.12f;
constexpr float HIP_HALF_WIDTH = 0.13f;
constexpr float THIGH = 0.44f;
constexpr float SHIN = 0.44f;
constexpr float FOOT_Y = -0.93f;  // ankle height: the sole touches y = -1
constexpr float TORSO_CENTRE = 0.26f;
// Round rather than slim: a body and a head that read as one friendly blob at phone size.
const glm::vec3 TORSO_SIZE{0.6f, 0.7f, 0.48f};
constexpr float CHEST_Y = 0.26f;  // chest joint above the hips
constexpr float SHOULDER_X = 0.29f;
constexpr float SHOULDER_Y = 0.22f;  // above the chest joint
constexpr float NECK_Y = 0.30f;
constexpr float HEAD_OFFSET = 0.24f;
const glm::vec3 HEAD_SIZE{0.56f, 0.52f, 0.54f};
// Eyes and pupils in the head's own axes (before its size), looking ahead.
constexpr float EYE_X = 0.1f;
constexpr float EYE_Y = 0.035f;
constexpr float EYE_Z = 0.2f;
constexpr float EYE_SIZE = 0.15f;
constexpr float PUPIL_Z = 0.268f;
constexpr float PUPIL_SIZE = 0.075f;
constexpr float UPPER_ARM = 0.30f;
constexpr float FOREARM = 0.30f;
constexpr float ARM_RADIUS = 0.065f;
constexpr float LEG_RADIUS = 0.08f;
// The fall turns the body about a point at the heels.
const glm::vec3 FALL_PIVOT{0, FOOT_Y, -0.05f};
constexpr float FALL_ANGLE = 1.45f;  // radians, lying on the back
constexpr float FALL_SECONDS = 0.55f;

constexpr float TAU = glm::two_pi<float>();

// One motion's pose at one moment. Angles are radians (x pitch, positive
// tips forward; y yaw; z roll). Hands are in the chest's space, feet in the
// body's; the hints are the directions the elbows and knees bend towards.
struct Keys {
  // The defaults are the standing pose. A motion sets only what it moves, so a changed default
  // shows up in every motion that leaves that field alone.
  glm::vec3 pelvis{0, HIP_Y, 0};
  glm::vec3 pelvisAngles{0};
  glm::vec3 spineAngles{0};
  glm::vec3 chestAngles{0};
  glm::vec3 headAngles{0};
  // Index 0 is the left side at negative x, index 1 the right, in all four arrays.
  glm::vec3 hand[2]{{-0.33f, -0.34f, 0.03f}, {0.33f, -0.34f, 0.03f}};
  // Hints need not be unit length: SolveChain uses only their part at right angles to the limb.
  // Elbow hints turn with the chest, knee hints with the body.
  glm::vec3 elbow[2]{{-0.3f, 0, -1}, {0.3f, 0, -1}};
  glm::vec3 foot[2]{{-HIP_HALF_WIDTH, FOOT_Y, 0}, {HIP_HALF_WIDTH, FOOT_Y, 0}};
  glm::vec3 knee[2]{{0, 0, 1}, {0, 0, 1}};
  // Radians tipped backwards about FALL_PIVOT, applied to the whole figure.
  float fall = 0;
};

// Clamps first, so callers may pass times before the start or after the end. The slope is zero at
// both ends, which hides the start and stop of a move; 0.25 gives about 0.16.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Keys Idle(float t, float phase) {
  Keys k;
  // Phase counts whole cycles, so 0.5 puts a puppet half a breath away from one with phase 0.
  float breathe = std::sin(TAU * (0.3f * t + phase));
  k.chestAngles.x = 0.03f * breathe;
  k.pelvis.y += 0.008f * breathe;
  for (int i = 0; i < 2; ++i) k.hand[i].z += 0.02f * breathe;
  return k;
}

Keys Run(float t, float phase) {
  Keys k;
  float ph = TAU * (1.6f * t + phase);
  float s = std::sin(ph), c = std::cos(ph);
  // A foot lifts while it swings forward; the other pushes back on the ground.
  // Big steps and a bounce, so the cycle still reads on a figure a few pixels tall.
  k.foot[0] = {-HIP_HALF_WIDTH, FOOT_Y + 0.26f * std::max(0.0f, c), 0.05f + 0.36f * s};
  k.foot[1] = {HIP_HALF_WIDTH, FOOT_Y + 0.26f * std::max(0.0f, -c), 0.05f - 0.36f * s};
  k.pelvis.y += -0.04f + 0.06f * std::abs(c);
  k.pelvisAngles.y = 0.12f * s;
  k.spineAngles.x = 0.22f;
  k.chestAngles.y = -0.2f * s;
  k.headAngles.x = -0.12f;
  // Bent arms swing against the legs.
  k.hand[0] = {-0.3f, -0.1f + 0.09f * s, 0.1f - 0.3f * s};
  k.hand[1] = {0.3f, -0.1f - 0.09f * s, 0.1f + 0.3f * s};
  k.elbow[0] = {-0.3f, -0.3f, -1};
  k.elbow[1] = {0.3f, -0.3f, -1};
  return k;
}

Keys Push(float t, float phase) {
  Keys k;
  float ph = TAU * (0.9f * t + phase);
  float s = std::sin(ph), c = std::cos(ph);
  // Twice the step rate, so there is one shove for each step.
  float shove = std::sin(2 * ph);
  k.pelvis += glm::vec3(0, -0.06f, -0.1f);
  k.spineAngles.x = 0.55f;
  k.chestAngles.x = 0.1f;
  // Pitches add up along the chain: 0.55 + 0.1 - 0.45 leaves the head only 0.2 forward of upright.
  k.headAngles.x = -0.45f;
  // Forward and up in the leaning chest's axes: about shoulder height in the body's.
  k.hand[0] = {-0.2f, 0.5f + 0.02f * shove, 0.42f + 0.04f * shove};
  k.hand[1] = {0.2f, 0.5f + 0.02f * shove, 0.42f + 0.04f * shove};
  k.elbow[0] = {-1, -1, 0};
  k.elbow[1] = {1, -1, 0};
  // Short trudging steps, one foot set back.
  k.foot[0] = {-HIP_HALF_WIDTH - 0.02f, FOOT_Y + 0.1f * std::max(0.0f, c), -0.12f + 0.2f * s};
  k.foot[1] = {HIP_HALF_WIDTH + 0.02f, FOOT_Y + 0.1f * std::max(0.0f, -c), -0.12f - 0.2f * s};
  return k;
}

// Wings flapping, knees bobbing, head pecking, tail wiggling.
Keys ChickenDance(float t, float phase) {
  Keys k;
  float f = TAU * (2.0f * t + phase);
  k.hand[0] = {-0.16f, 0.2f, 0.12f};
  k.hand[1] = {0.16f, 0.2f, 0.12f};
  // The hands stay put on the chest; swinging only the elbow hints up and down makes the arms
  // flap.
  k.elbow[0] = {-1, 0.9f * std::sin(f), -0.3f};
  k.elbow[1] = {1, 0.9f * std::sin(f), -0.3f};
  k.pelvis.y -= 0.05f + 0.05f * (0.5f + 0.5f * std::sin(2 * f));
  k.pelvisAngles.z = 0.14f * std::sin(f);
  k.spineAngles.x = 0.15f + 0.08f * std::sin(f);
  k.headAngles.x = 0.25f * std::sin(2 * f);
  k.foot[0].x -= 0.03f;
  k.foot[1].x += 0.03f;
  k.knee[0] = {-0.4f, 0, 1};
  k.knee[1] = {0.4f, 0, 1};
  return k;
}

// Knee bounce on every beat, fists pumping in turn, head nodding, swaying.
Keys HipHopDance(float t, float phase) {
  Keys k;
  float beat = TAU * (1.0f * t + phase);
  float s = std::sin(beat);
  // The absolute value folds both halves of the wave into dips, four in a cycle, each from 0.04
  // down to 0.11.
  k.pelvis.y -= 0.04f + 0.07f * std::abs(std::sin(2 * beat));
  k.pelvis.x = 0.05f * s;
  k.spineAngles.z = 0.12f * s;
  k.spineAngles.x = 0.1f;
  k.headAngles.x = 0.22f * std::abs(std::sin(2 * beat));
  k.hand[0] = {-0.25f, 0.05f + 0.38f * std::max(0.0f, s), 0.3f};
  k.hand[1] = {0.25f, 0.05f + 0.38f * std::max(0.0f, -s), 0.3f};
  k.elbow[0] = {-1, -0.5f, 0};
  k.elbow[1] = {1, -0.5f, 0};
  // The foot rises with the fist on its side while pelvis.x sways to the other side, over the
  // standing foot.
  k.foot[0] = {-0.18f - 0.06f * std::max(0.0f, s), FOOT_Y + 0.08f * std::max(0.0f, s), 0};
  k.foot[1] = {0.18f + 0.06f * std::max(0.0f, -s), FOOT_Y + 0.08f * std::max(0.0f, -s), 0};
  return k;
}

// Hips and shoulders turning against each other, low on bent knees.
Keys TwistDance(float t, float phase) {
  Keys k;
  float tw = std::sin(TAU * (1.2f * t + phase));
  k.pelvisAngles.y = 0.45f * tw;
  // Counters the 0.45 inherited from the hips, leaving the shoulders about 0.25 the other way. The
  // feet are set in the body's space and do not turn with either.
  k.chestAngles.y = -0.7f * tw;
  k.pelvis.y -= 0.12f + 0.06f * (0.5f + 0.5f * std::sin(TAU * (0.25f * t + phase)));
  k.spineAngles.x = 0.12f;
  k.hand[0] = {-0.35f, -0.05f, 0.2f - 0.12f * tw};
  k.hand[1] = {0.35f, -0.05f, 0.2f + 0.12f * tw};
  k.elbow[0] = {-1, -0.6f, -0.4f};
  k.elbow[1] = {1, -0.6f, -0.4f};
  k.foot[0] = {-0.15f, FOOT_Y, 0.05f};
  k.foot[1] = {0.15f, FOOT_Y, 0.05f};
  k.knee[0] = {0.4f * tw, 0, 1};
  k.knee[1] = {0.4f * tw, 0, 1};
  return k;
}

// The four letters spelled with the arms, one after the other.
Keys YmcaDance(float t, float phase) {
  constexpr float LETTER_SECONDS = 0.6f;
  struct Letter {
    glm::vec3 hand[2];
    glm::vec3 elbow[2];
    float roll;
  };
  static const Letter LETTERS[4] = {
      {{{-0.45f, 0.8f, 0.08f}, {0.45f, 0.8f, 0.08f}}, {{-1, 0, 0}, {1, 0, 0}}, 0},                 // Y
      {{{-0.1f, 0.62f, 0.12f}, {0.1f, 0.62f, 0.12f}}, {{-1, 0.6f, 0}, {1, 0.6f, 0}}, 0},           // M
      {{{-0.42f, 0.6f, 0.1f}, {-0.1f, 0.05f, 0.35f}}, {{-1, 0.3f, 0}, {1, -0.5f, 0.3f}}, -0.15f},  // C
      {{{-0.05f, 0.82f, 0.12f}, {0.05f, 0.82f, 0.12f}}, {{-1, 0.2f, 0}, {1, 0.2f, 0}}, 0},         // A
  };
  float beats = t / LETTER_SECONDS + phase * 4;
  int index = static_cast<int>(std::floor(beats));
  float within = beats - static_cast<float>(index);
  const Letter& from = LETTERS[((index + 3) % 4 + 4) % 4];
  const Letter& to = LETTERS[(index % 4 + 4) % 4];
  float w = Smooth(within / 0.3f);
  Keys k;
  for (int i = 0; i < 2; ++i) {
    k.hand[i] = glm::mix(from.hand[i], to.hand[i], w);
    k.elbow[i] = glm::mix(from.elbow[i], to.elbow[i], w);
  }
  k.spineAngles.z = from.roll + (to.roll - from.roll) * w;
  k.pelvis.y -= 0.05f * (1 - Smooth(within / 0.5f));
  k.headAngles.x = -0.15f;
  k.foot[0].x -= 0.05f;
  k.foot[1].x += 0.05f;
  return k;
}

// Tipping over backwards, arms thrown up, then lying on the back.
Keys Fall(float t, float phase) {
  Keys k;
  float k01 = std::clamp(t / FALL_SECONDS, 0.0f, 1.0f);
  // Squared, so the body gathers speed as it tips.
  float angle = FALL_ANGLE * k01 * k01;
  if (t > FALL_SECONDS) {
    float after = t - FALL_SECONDS;
    // A dying rebound. It is zero at the moment of landing, so the angle does not jump, and it
    // lifts the body by at most about 0.045 radians.
    angle -= 0.08f * std::sin(after * 14.0f) * std::exp(-after * 6.0f);
  }
  k.fall = angle;
  // Zero until the body lands, then 1 from 0.3 s later; it moves the arms from thrown to spread
  // and starts the breathing.
  float landed = Smooth((t - FALL_SECONDS) / 0.3f);
  glm::vec3 thrown[2] = {{-0.42f, 0.5f, 0.25f}, {0.42f, 0.5f, 0.25f}};
  glm::vec3 spread[2] = {{-0.58f, 0.25f, -0.05f}, {0.58f, 0.25f, -0.05f}};
  for (int i = 0; i < 2; ++i) k.hand[i] = glm::mix(thrown[i], spread[i], landed);
  k.elbow[0] = {-1, 0, -0.5f};
  k.elbow[1] = {1, 0, -0.5f};
  k.headAngles.x = 0.3f;
  k.foot[0] = {-0.16f, FOOT_Y + 0.08f * landed, 0.12f};
  k.foot[1] = {0.18f, FOOT_Y, -0.02f};
  // Breathing while lying there.
  k.chestAngles.x = 0.03f * std::sin(TAU * (0.4f * t + phase)) * landed;
  return k;
}

Keys Evaluate(PuppetMotion motion, float t, float phase) {
  switch (motion) {
    case PuppetMotion::Run:
      return Run(t, phase);
    case PuppetMotion::Push:
      return Push(t, phase);
    case PuppetMotion::ChickenDance:
      return ChickenDance(t, phase);
    case PuppetMotion::HipHopDance:
      return HipHopDance(t, phase);
    case PuppetMotion::TwistDance:
      return TwistDance(t, phase);
    case PuppetMotion::YmcaDance:
      return YmcaDance(t, phase);
    case PuppetMotion::Fall:
      return Fall(t, phase);
    case PuppetMotion::Idle:
      break;
  }
  // Idle also serves any value the switch does not list.
  return Idle(t, phase);
}

// Mixes targets and angles before the limbs are solved, so arms and legs keep their lengths
// halfway through a transition, which mixing finished matrices would not ensure.
Keys Blend(const Keys& a, const Keys& b, float w) {
  Keys k;
  k.pelvis = glm::mix(a.pelvis, b.pelvis, w);
  k.pelvisAngles = glm::mix(a.pelvisAngles, b.pelvisAngles, w);
  k.spineAngles = glm::mix(a.spineAngles, b.spineAngles, w);
  k.chestAngles = glm::mix(a.chestAngles, b.chestAngles, w);
  k.headAngles = glm::mix(a.headAngles, b.headAngles, w);
  for (int i = 0; i < 2; ++i) {
    k.hand[i] = glm::mix(a.hand[i], b.hand[i], w);
    k.elbow[i] = glm::mix(a.elbow[i], b.elbow[i], w);
    k.foot[i] = glm::mix(a.foot[i], b.foot[i], w);
    k.knee[i] = glm::mix(a.knee[i], b.knee[i], w);
  }
  k.fall = a.fall + (b.fall - a.fall) * w;
  return k;
}

glm::quat FromAngles(const glm::vec3& a) {
  // Yaw, then pitch, then roll, as a body turns.
  return glm::angleAxis(a.y, glm::vec3(0, 1, 0)) * glm::angleAxis(a.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(a.z, glm::vec3(0, 0, 1));
}

// For positions only: w = 1 applies the translation. Directions go through a rotation or a 3 x 3
// matrix instead.
glm::vec3 Point(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1)); }

// Any unit vector at right angles to `d`.
glm::vec3 Perpendicular(const glm::vec3& d) {
  // Switches axis when `d` is within about 26 degrees of vertical, as the cross product with y
  // would shrink towards zero there.
  glm::vec3 other = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(d, other));
}

// A chain of two segments (`a` then `b` long) from `root` towards `target`,
// bending towards `hint`. Returns the middle joint; `end` gets the tip,
// which is the target when it lies within reach.
glm::vec3 SolveChain(const glm::vec3& root, const glm::vec3& target, float a, float b, const glm::vec3& hint,
                     glm::vec3& end) {
  glm::vec3 d = target - root;
  float distance = glm::length(d);
  glm::vec3 dir = distance > 1e-6f ? d / distance : glm::vec3(0, -1, 0);
  // Keeps the two lengths and the distance a valid triangle and the divisor below above zero. An
  // arm of 0.3 + 0.3 asked to reach 1.0 stops at 0.5999, just short of straight.
  distance = std::clamp(distance, std::abs(a - b) + 1e-4f, a + b - 1e-4f);
  // Law of cosines for the angle at the root. With both segments 0.3 and a distance of 0.3, cosA
  // is 0.5, so the middle joint lies 0.15 along the line and 0.26 out from it.
  float cosA = std::clamp((a * a + distance * distance - b * b) / (2 * a * distance), -1.0f, 1.0f);
  float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  glm::vec3 bend = hint - glm::dot(hint, dir) * dir;
  float bendLength = glm::length(bend);
  // A hint along the limb gives no side to bend to, so any is taken.
  bend = bendLength > 1e-5f ? bend / bendLength : Perpendicular(dir);
  end = root + dir * distance;
  return root + dir * (a * cosA) + bend * (a * sinA);
}

// The capsule mesh (1 across, 2 tall) stretched from `a` to `b`, `radius` thick.
glm::mat4 Segment(const glm::vec3& a, const glm::vec3& b, float radius) {
  glm::vec3 d = b - a;
  float length = glm::length(d);
  glm::vec3 dir = length > 1e-6f ? d / length : glm::vec3(0, 1, 0);
  glm::vec3 y(0, 1, 0);
  float c = glm::dot(y, dir);
  glm::quat turn;
  // Near the y axis, either way, the cross product is too short to give an axis, so both cases are
  // set by hand.
  if (c > 0.99999f) {
    turn = glm::quat(1, 0, 0, 0);
  } else if (c < -0.99999f) {
    turn = glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  } else {
    turn = glm::angleAxis(std::acos(c), glm::normalize(glm::cross(y, dir)));
  }
  glm::mat4 m = glm::translate(glm::mat4(1), (a + b) * 0.5f) * glm::mat4_cast(turn);
  // The mesh is 2 tall, hence the half. The added radius carries the rounded ends past the joints
  // so that neighbours overlap: a 0.44 thigh of radius 0.08 is drawn 0.60 long.
  return glm::scale(m, glm::vec3(2 * radius, (length + 2 * radius) * 0.5f, 2 * radius));
}

}  // namespace

// Matches exact, case-sensitive names; any other name, an empty one included, stands idle.
PuppetMotion MotionOfState(std::string_view state) {
  if (state == "Run") return PuppetMotion::Run;
  if (state == "Push") return PuppetMotion::Push;
  if (state == "ChikenDance" || state == "ChickenDance") return PuppetMotion::ChickenDance;
  if (state == "HipHopDance") return PuppetMotion::HipHopDance;
  if (state == "TwistDance") return PuppetMotion::TwistDance;
  if (state == "YmcaDance") return PuppetMotion::YmcaDance;
  if (state == "Lose" || state == "Fall" || state == "Die" || state == "Death") return PuppetMotion::Fall;
  return PuppetMotion::Idle;
}

MeshKind PuppetPartMesh(int part) {
  return part == PUPPET_TORSO || part == PUPPET_HEAD || part >= PUPPET_LEFT_EYE ? MeshKind::Sphere : MeshKind::Capsule;
}

PuppetPaint PuppetPartPaint(int part) {
  if (part == PUPPET_LEFT_EYE || part == PUPPET_RIGHT_EYE) return PuppetPaint::EyeWhite;
  if (part == PUPPET_LEFT_PUPIL || part == PUPPET_RIGHT_PUPIL) return PuppetPaint::Pupil;
  return PuppetPaint::Body;
}

void PosePuppet(const glm::mat4& objectToWorld, const PuppetInput& input, PuppetPose& out) {
  Keys keys = Evaluate(input.motion, input.time, input.phase);
  float blend = std::clamp(input.blend, 0.0f, 1.0f);
  if (blend < 1) keys = Blend(Evaluate(input.previousMotion, input.previousTime, input.phase), keys, Smooth(blend));

  // Backwards is a negative turn about x: the head goes towards -z.
  glm::mat4 fall = glm::translate(glm::mat4(1), FALL_PIVOT) *
                   glm::mat4_cast(glm::angleAxis(-keys.fall, glm::vec3(1, 0, 0))) *
                   glm::translate(glm::mat4(1), -FALL_PIVOT);
  glm::mat4 root = objectToWorld * fall;
  glm::mat4 toBody = glm::inverse(root);

  glm::mat4 pelvis = glm::translate(glm::mat4(1), keys.pelvis) * glm::mat4_cast(FromAngles(keys.pelvisAngles));
  glm::quat spineTurn = FromAngles(keys.spineAngles) * input.spine;
  glm::mat4 torso = pelvis * glm::mat4_cast(spineTurn);
  glm::quat chestTurn = FromAngles(keys.chestAngles) * input.chest;
  glm::mat4 chest = torso * glm::translate(glm::mat4(1), glm::vec3(0, CHEST_Y, 0)) * glm::mat4_cast(chestTurn);
  glm::quat chestRotation = glm::quat_cast(glm::mat3(chest));

  out.parts[PUPPET_TORSO] = root * glm::scale(glm::translate(torso, glm::vec3(0, TORSO_CENTRE, 0)), TORSO_SIZE);

  // Head, turned towards the look-at point as its weight goes up.
  glm::vec3 neck = Point(chest, {0, NECK_Y, 0});
  glm::quat headLocal = FromAngles(keys.headAngles);
  if (input.lookAtWeight > 0) {
    glm::vec3 target = Point(toBody, input.lookAt);
    glm::vec3 dir = glm::inverse(chestRotation) * (target - neck);
    float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    if (horizontal + std::abs(dir.y) > 1e-5f) {
      float yaw = std::clamp(std::atan2(dir.x, dir.z), -1.1f, 1.1f);
      float pitch = std::clamp(std::atan2(-dir.y, horizontal), -0.7f, 0.7f);
      glm::quat look = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
      headLocal = glm::slerp(headLocal, look, std::clamp(input.lookAtWeight, 0.0f, 1.0f));
    }
  }
  glm::quat headRotation = chestRotation * headLocal;
  glm::vec3 headCentre = neck + headRotation * glm::vec3(0, HEAD_OFFSET, 0);
  glm::mat4 head = root * glm::translate(glm::mat4(1), headCentre) * glm::mat4_cast(headRotation);
  out.parts[PUPPET_HEAD] = glm::scale(head, HEAD_SIZE);
  out.head = Point(root, headCentre);
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    out.parts[PUPPET_LEFT_EYE + i] = glm::scale(glm::translate(head, {side * EYE_X, EYE_Y, EYE_Z}),
                                                glm::vec3(EYE_SIZE, EYE_SIZE * 1.15f, EYE_SIZE * 0.7f));
    out.parts[PUPPET_LEFT_PUPIL + i] = glm::scale(glm::translate(head, {side * EYE_X, EYE_Y, PUPIL_Z}),
                                                  glm::vec3(PUPIL_SIZE, PUPIL_SIZE * 1.2f, PUPIL_SIZE * 0.5f));
  }

  // Arms: the animated hand, pulled to the goal by its weight.
  glm::mat3 chestAxes(chest);
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    glm::vec3 shoulder = Point(chest, {side * SHOULDER_X, SHOULDER_Y, 0});
    glm::vec3 hand = Point(chest, keys.hand[i]);
    float weight = std::clamp(input.handWeight[i], 0.0f, 1.0f);
    if (weight > 0) hand = glm::mix(hand, Point(toBody, input.handGoal[i]), weight);
    glm::vec3 tip;
    glm::vec3 elbow = SolveChain(shoulder, hand, UPPER_ARM, FOREARM, chestAxes * keys.elbow[i], tip);
    int upper = i == 0 ? PUPPET_LEFT_UPPER_ARM : PUPPET_RIGHT_UPPER_ARM;
    out.parts[upper] = root * Segment(shoulder, elbow, ARM_RADIUS);
    out.parts[upper + 1] = root * Segment(elbow, tip, ARM_RADIUS);
    out.hands[i] = Point(root, tip);
  }

  // Legs.
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    glm::vec3 hip = Point(pelvis, {side * HIP_HALF_WIDTH, 0, 0});
    glm::vec3 tip;
    glm::vec3 knee = SolveChain(hip, keys.foot[i], THIGH, SHIN, keys.knee[i], tip);
    int upper = i == 0 ? PUPPET_LEFT_THIGH : PUPPET_RIGHT_THIGH;
    out.parts[upper] = root * Segment(hip, knee, LEG_RADIUS);
    out.parts[upper + 1] = root * Segment(knee, tip, LEG_RADIUS);
    out.feet[i] = Point(root, tip);
  }
}

}  // namespace platform::gl

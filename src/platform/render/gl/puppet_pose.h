// The procedural figure that stands in for a skinned character: a body, a
// head, two arms and two legs (upper and lower segment each), posed from
// the animator's state, the time spent in it and its pose targets.
//
// The figure fills the volume of the capsule mesh: centred on its object,
// 2 units tall (feet at y = -1, top of the head near y = +1), about 1 wide,
// facing +z, scaled and turned by the object's transform. Arms and legs are
// two-segment chains solved towards hand and foot targets, so the hands
// reach the animator's hand goals (within the arms' reach) as their weights
// go to 1.
#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/render/renderer.h"

namespace platform::gl {

enum class PuppetMotion { Idle, Run, Push, ChickenDance, HipHopDance, TwistDance, YmcaDance, Fall };

// The motion that an animator state shows, by the state's name: "Run",
// "Push", "ChikenDance" (also spelled "ChickenDance"), "HipHopDance",
// "TwistDance", "YmcaDance", and "Lose", "Fall", "Die" or "Death" for the
// fall backwards. Any other state stands idle.
PuppetMotion MotionOfState(std::string_view state);

enum PuppetPart {
  PUPPET_TORSO = 0,
  PUPPET_HEAD,
  PUPPET_LEFT_UPPER_ARM,
  PUPPET_LEFT_FOREARM,
  PUPPET_RIGHT_UPPER_ARM,
  PUPPET_RIGHT_FOREARM,
  PUPPET_LEFT_THIGH,
  PUPPET_LEFT_SHIN,
  PUPPET_RIGHT_THIGH,
  PUPPET_RIGHT_SHIN,
  // The face: two eyes on the front of the head, each with its pupil.
  PUPPET_LEFT_EYE,
  PUPPET_RIGHT_EYE,
  PUPPET_LEFT_PUPIL,
  PUPPET_RIGHT_PUPIL,
  PUPPET_PART_COUNT
};

// The mesh each part is drawn with: spheres for the torso, the head and
// the eyes, capsules for the limbs.
MeshKind PuppetPartMesh(int part);

// What colours a part: the character's material, or the fixed white and
// near black of the eyes, which read at any team colour.
enum class PuppetPaint { Body, EyeWhite, Pupil };
PuppetPaint PuppetPartPaint(int part);

// Seconds over which the pose of a new motion takes over from the old one.
constexpr float PUPPET_BLEND_SECONDS = 0.2f;

struct PuppetInput {
  PuppetMotion motion = PuppetMotion::Idle;
  float time = 0;  // seconds in the motion
  // The motion being left and the time it had reached, shown with weight
  // 1 - blend; blend 1 shows `motion` alone.
  PuppetMotion previousMotion = PuppetMotion::Idle;
  float previousTime = 0;
  float blend = 1;  // 0..1
  float phase = 0;  // 0..1: where in their cycles this figure is, so a crowd does not move in step

  // The animator's targets, world space; index 0 is the left hand (HandGoal::Left).
  glm::vec3 handGoal[2]{};
  float handWeight[2]{0, 0};  // 0..1
  glm::vec3 lookAt{0, 0, 0};
  float lookAtWeight = 0;  // 0..1
  // Extra turns of the spine (at the hips) and of the chest (mid-body).
  glm::quat spine{1, 0, 0, 0};
  glm::quat chest{1, 0, 0, 0};
};

struct PuppetPose {
  // Mesh space to world space for each part (PuppetPart order).
  std::array<glm::mat4, PUPPET_PART_COUNT> parts;
  // Where the ends of the limbs and the head's centre came to be, world space.
  glm::vec3 hands[2];
  glm::vec3 feet[2];
  glm::vec3 head;
};

// Poses the figure of an object placed by `objectToWorld`.
void PosePuppet(const glm::mat4& objectToWorld, const PuppetInput& input, PuppetPose& out);

}  // namespace platform::gl

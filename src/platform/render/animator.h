// The animator of a character: named parameters, a current state moved by
// trigger parameters through an authored table of transitions, and the
// pose targets that inverse kinematics reaches for (hand goals, look-at,
// spine and chest turns). The renderer poses the character's body from the
// state, the time spent in it and these targets.
//
// Parameter names are turned into ids once (StringToHash) so per-frame code
// passes integers. After every frame the animator updates: set triggers move
// the state through the table, then every trigger is cleared (a trigger that
// no transition took is dropped rather than left to fire in some later
// state), then the components on the same object that take the IK pass get it.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"

namespace platform {

// One row of the state table: in state `from` (empty: any state), trigger
// `trigger` moves to state `to`. Rows are tried in order.
struct AnimatorTransition final : Serializable {
  std::string from;
  std::string trigger;
  std::string to;

  AnimatorTransition() = default;
  AnimatorTransition(std::string fromState, std::string triggerName, std::string toState)
      : from(std::move(fromState)), trigger(std::move(triggerName)), to(std::move(toState)) {}
  void Describe(FieldVisitor& v) override;
};

enum class HandGoal { Left = 0, Right = 1 };
enum class PoseBone { Spine = 0, Chest = 1 };

// A component that adjusts the pose targets in the animator's IK pass (on
// the animator's own object).
class IkPassListener {
 public:
  virtual ~IkPassListener() = default;
  // `layerIndex`: the animation layer of the pass; 0 with one layer.
  virtual void OnIkPass(int layerIndex) = 0;
};

class Animator : public Component {
 public:
  std::string entryState = "Idle";  // the state the animator starts in
  std::vector<AnimatorTransition> transitions;
  float speed = 1;  // multiplies the time spent in a state

  static int StringToHash(std::string_view name);

  // --- Parameters. A parameter exists once it is first set; reading one
  // that was never set gives false or 0.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool IsTriggerSet(int id) const;
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

  // --- State
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
  // Seconds in the current state, times `speed`.
  float StateTime() const { return runtime_.stateTime; }
  // Jumps to `state` now, without a trigger.
  void Play(std::string_view state);

  // One update of `dt` game seconds (the engine's after every frame).
  void Update(float dt);

  // --- Pose targets (world space), kept until changed. Weights 0..1:
  // 0 leaves the animated pose, 1 reaches the target.
  void SetHandGoalPosition(HandGoal goal, const glm::vec3& position);
  glm::vec3 HandGoalPosition(HandGoal goal) const;
  void SetHandGoalWeight(HandGoal goal, float weight);
  float HandGoalWeight(HandGoal goal) const;
  void SetLookAtPosition(const glm::vec3& position) { runtime_.lookAtPosition = position; }
  const glm::vec3& LookAtPosition() const { return runtime_.lookAtPosition; }
  void SetLookAtWeight(float weight);
  float LookAtWeight() const { return runtime_.lookAtWeight; }
  // A bone's rotation relative to its parent bone; identity by default.
  void SetBoneLocalRotation(PoseBone bone, const glm::quat& rotation);
  glm::quat BoneLocalRotation(PoseBone bone) const;

  Animator() = default;
  Animator(const Animator& other) = default;

  void Describe(FieldVisitor& v) override;

 protected:
  void OnAfterFrame() override;

 private:
  struct Parameter {
    int id;
    float value;  // bools as 0 or 1
  };
  // Engine state; a copy of the component starts without any.
  struct Runtime {
    std::vector<int> triggers;  // set triggers, in the order they were set
    std::vector<Parameter> values;
    std::string state;
    bool entered = false;
    float stateTime = 0;
    glm::vec3 handPositions[2]{};
    float handWeights[2]{0, 0};
    glm::vec3 lookAtPosition{0, 0, 0};
    float lookAtWeight = 0;
    glm::quat bones[2]{glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
    // The IK pass listeners on the object, as of its components' version.
    std::uint64_t listenersVersion = 0;
    std::vector<std::pair<Handle<Component>, IkPassListener*>> listeners;

    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };

  void EnterIfNeeded();
  void EnterState(const std::string& state);
  const Parameter* FindValue(int id) const;
  void StoreValue(int id, float value);

  Runtime runtime_;
};

}  // namespace platform

/*
 * Runs a small state machine for a character and stores the pose targets that go with it. Callers
 * set triggers and values by integer id; Update then advances the state time, follows the
 * transition table, drops the remaining triggers and lastly calls the IK listeners, which
 * therefore see the state already settled for this frame. Everything that changes at run time sits
 * in runtime_, apart from the authored fields that Describe visits.
 */
#include "platform/render/animator.h"

#include <algorithm>

#include "platform/render/name_hash.h"
#include "platform/scene/time.h"

namespace platform {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

void AnimatorTransition::Describe(FieldVisitor& v) {
  VisitField(v, "from", from);
  VisitField(v, "trigger", trigger);
  VisitField(v, "to", to);
}

int Animator::StringToHash(std::string_view name) { return HashName(name); }

// Keeps each id in the list at most once, so setting a trigger twice before an update still causes
// a single move.
void Animator::SetTrigger(int id) {
  if (!IsTriggerSet(id)) runtime_.triggers.push_back(id);
}

void Animator::ResetTrigger(int id) {
  auto& t = runtime_.triggers;
  t.erase(std::remove(t.begin(), t.end(), id), t.end());
}

bool Animator::IsTriggerSet(int id) const {
  const auto& t = runtime_.triggers;
  return std::find(t.begin(), t.end(), id) != t.end();
}

// A linear search. The returned pointer holds until StoreValue appends a new parameter, which may
// reallocate the list.
const Animator::Parameter* Animator::FindValue(int id) const {
  for (const auto& p : runtime_.values) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

// Bools and floats share this one list, so an id set with SetBool(id, true) also reads as 1
// through GetFloat.
void Animator::StoreValue(int id, float value) {
  for (auto& p : runtime_.values) {
    if (p.id == id) {
      p.value = value;
      return;
    }
  }
  runtime_.values.push_back({id, value});
}

void Animator::SetBool(int id, bool value) { StoreValue(id, value ? 1.0f : 0.0f); }
bool Animator::GetBool(int id) const {
  const Parameter* p = FindValue(id);
  return p && p->value != 0;
}
void Animator::SetFloat(int id, float value) { StoreValue(id, value); }
float Animator::GetFloat(int id) const {
  const Parameter* p = FindValue(id);
  return p ? p->value : 0.0f;
}

// Before the first update or Play no state has been entered, so the authored entry state is the
// answer.
const std::string& Animator::CurrentStateName() const { return runtime_.entered ? runtime_.state : entryState; }

void Animator::EnterIfNeeded() {
  if (!runtime_.entered) EnterState(entryState);
}

// Resets the time even when `state` is already the current one, so Play on the current state
// restarts it.
void Animator::EnterState(const std::string& state) {
  runtime_.state = state;
  runtime_.entered = true;
  runtime_.stateTime = 0;
}

void Animator::Play(std::string_view state) { EnterState(std::string(state)); }

void Animator::Update(float dt) {
  EnterIfNeeded();
  // With dt 0.02 and speed 2 the state time grows by 0.04; a negative dt counts as 0. This comes
  // before the transitions, so a state entered below starts at exactly 0.
  runtime_.stateTime += std::max(dt, 0.0f) * speed;
  // Each transition taken uses up its trigger, so this ends after at most
  // as many moves as there were triggers set.
  while (!runtime_.triggers.empty()) {
    const AnimatorTransition* taken = nullptr;
    int usedTrigger = 0;
    // The order of the rows decides, not the order in which triggers were set. The scan restarts
    // from the top after each move, so two triggers can carry the state through two rows in one
    // update.
    for (const auto& row : transitions) {
      if (!row.from.empty() && row.from != runtime_.state) continue;
      // A row from any state does not restart the state it leads to.
      if (row.from.empty() && row.to == runtime_.state) continue;
      int id = StringToHash(row.trigger);
      if (IsTriggerSet(id)) {
        taken = &row;
        usedTrigger = id;
        break;
      }
    }
    if (!taken) break;
    ResetTrigger(usedTrigger);
    EnterState(taken->to);
  }
  runtime_.triggers.clear();

  SceneObject& owner = Owner();
  // The dynamic_cast over all components is repeated just when the object's component set has
  // changed.
  if (runtime_.listenersVersion != owner.ComponentsVersion()) {
    runtime_.listenersVersion = owner.ComponentsVersion();
    runtime_.listeners.clear();
    for (const auto& c : owner.Components()) {
      // IkPassListener is not a Component, so its pointer cannot tell whether the object still
      // exists. The handle stored beside it answers that before each call.
      if (auto* listener = dynamic_cast<IkPassListener*>(c.get())) runtime_.listeners.emplace_back(c.get(), listener);
    }
  }
  // Handles: a listener may destroy a component; one it adds waits for the next pass.
  for (std::size_t i = 0; i < runtime_.listeners.size(); ++i) {
    Component* component = runtime_.listeners[i].first.Get();
    if (!component || !component->Alive() || !component->IsActiveAndEnabled()) continue;
    runtime_.listeners[i].second->OnIkPass(0);
  }
}

void Animator::OnAfterFrame() { Update(Time::DeltaTime()); }

void Animator::SetHandGoalPosition(HandGoal goal, const glm::vec3& position) {
  runtime_.handPositions[static_cast<int>(goal)] = position;
}
glm::vec3 Animator::HandGoalPosition(HandGoal goal) const { return runtime_.handPositions[static_cast<int>(goal)]; }
void Animator::SetHandGoalWeight(HandGoal goal, float weight) {
  // Clamped on writing, so 1.5 is stored as 1 and readers can blend without checking the range.
  runtime_.handWeights[static_cast<int>(goal)] = Clamp01(weight);
}
float Animator::HandGoalWeight(HandGoal goal) const { return runtime_.handWeights[static_cast<int>(goal)]; }
void Animator::SetLookAtWeight(float weight) { runtime_.lookAtWeight = Clamp01(weight); }
void Animator::SetBoneLocalRotation(PoseBone bone, const glm::quat& rotation) {
  // Normalised on writing because a quaternion that is not of unit length would not be a pure
  // rotation.
  runtime_.bones[static_cast<int>(bone)] = glm::normalize(rotation);
}
glm::quat Animator::BoneLocalRotation(PoseBone bone) const { return runtime_.bones[static_cast<int>(bone)]; }

void Animator::Describe(FieldVisitor& v) {
  VisitField(v, "entryState", entryState);
  VisitField(v, "transitions", transitions);
  VisitField(v, "speed", speed);
}

}  // namespace platform

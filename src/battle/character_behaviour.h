// One member of either crowd. It runs toward a point ahead of it by having
// its velocity set before every physics step, keeps to its standing height, absorbs
// teammates it runs into from behind and grows, pushes the log, falls through
// holes and splits on spikes. Its side's spawner counts it from its first
// frame to its destruction.
//
// Per physics step a running character does one height check and one
// velocity write, so the crowd moves the same however long the frames are
// (per frame, a 20 fps frame would leave the solver's pushes in place for
// two or three steps and a 144 fps one would overwrite them between steps);
// everything else happens on contacts and level events.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "battle/character_counter.h"
#include "battle/character_ik_controller.h"
#include "battle/tween_slot.h"
#include "platform/device/haptics.h"
#include "platform/event.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

class CharacterBehaviour : public platform::Component {
 public:
  // --- Authored on the template.
  platform::Handle<platform::SceneObject> direction;  // the point it runs toward
  platform::Handle<platform::Animator> character;
  platform::Handle<platform::SceneObject> characterTemplate;  // same side; what a split creates
  platform::Handle<CharacterIkController> ikController;
  platform::Handle<platform::SkinnedMeshRenderer> _renderer;    // wears the side's colour
  platform::Handle<platform::ParticleEffect> disconnectEffect;  // split and spike death; optional
  float force = 10;                                             // speed factor, 1/s; changed by merges and splits
  float minScale = 1.2f;                                        // lower bound of each scale axis after a merge or split
  float maxScale = 2.7f;                                        // upper bound of the same
  float scaleMultiplier = 1.1f;                                 // growth of one merge
  float forceMultiplier = 0.4f;                                 // force added by a merge, taken by a split
  std::string holeTag = "Hole";
  std::string spikeTag = "Spike";
  bool isBot = false;  // the bots' side; their front is toward -z

  float Force() const { return force; }
  int MergeCount() const { return runtime_.mergeCount; }
  // How many runners it is made of: 1 as spawned, the sum of both after a
  // merge, shared between the two pieces of a split (a lone runner's split
  // makes two). Shown to the player; the battle itself goes by scale and force.
  int Runners() const { return runtime_.runners; }
  // The target scale (merges and splits tween toward it).
  const glm::vec3& Scale() const { return runtime_.scale; }
  bool IsActive() const { return runtime_.isActive; }
  bool IsPush() const { return runtime_.isPush; }
  bool IsMerge() const { return runtime_.isMerge; }
  bool IsDisconnect() const { return runtime_.isDisconnect; }

  CharacterCounter* Counter() const { return runtime_.counter.Get(); }
  // Added to its counter (from its first frame on, once it has one).
  bool IsCounted() const { return static_cast<bool>(runtime_.countedBy); }
  // Whoever creates a character gives it its counter. A character counts
  // itself at its first frame, or, when it has had that frame already, as
  // soon as it gets a counter; a new counter takes over the count from the
  // old one, so every character is counted once, by one counter.
  void SetCounter(CharacterCounter* counter);
  // Gives `counter` to every enabled character of the side (bots or not) in
  // `scene` that has none yet: characters placed in a level before its spawner ran.
  static void GiveCounterToPlaced(const platform::Scene& scene, bool bots, CharacterCounter& counter);

  // Absorbs `collisionObj`, a teammate behind this character.
  void Merge(CharacterBehaviour& collisionObj);
  // Splits in two: this character and a new piece beside it.
  void Disconnect();
  // Waits up to a second, then plays the losing animation.
  platform::Routine Fall();
  void Dance();
  // The log's trigger zone took this character in.
  void PushLog();
  void Push();

  // Level handlers.
  void StartLevel();
  void LevelWin();
  void LevelLose();

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnPhysicsStep() override;
  void OnAfterFrame() override;
  void OnTriggerEntered(platform::SceneObject& other) override;
  void OnCollisionStarted(const platform::Collision& collision) override;
  void OnDestroyed() override;

 private:
  // Engine state: a copy of the component (a template copied, or a live
  // character copied by a split) starts afresh.
  struct Runtime {
    platform::Handle<CharacterCounter> counter;
    platform::Handle<CharacterCounter> countedBy;  // the counter this character has added itself to
    platform::Handle<platform::Rigidbody> body;
    platform::Handle<platform::Collider> collider;
    int mergeCount = 1;  // merge generation: +1 per merge, -1 per split
    int runners = 1;
    bool isActive = false;  // running: velocity driven, height kept
    // It ran and stopped (a hole, the level's end): out of the battle, it
    // takes no part in spikes and splits, even where a sunken spike zone
    // reaches it below the floor.
    bool stoppedRunning = false;
    bool isPush = false;       // never cleared
    bool isMerge = true;       // may absorb a teammate
    bool isDisconnect = true;  // reacts to spikes
    bool hadFirstFrame = false;
    glm::vec3 scale{1, 1, 1};
    float timer = 0;  // seconds since the last both-ways height check
    TweenSlot scaleTween;
    TweenSlot punchTween;
    TweenSlot moveTween;

    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(const Runtime&) { return *this; }
  };

  // For one second neither merges nor reacts to spikes.
  platform::Routine CanScaleChange();
  void Pulse(platform::HapticKind kind) const;
  platform::Material* SideMaterial() const;
  platform::Material* SideBigMaterial() const;
  void SetMaterial(platform::Material* material);
  void SetHandIk(bool on);
  bool BeingDestroyed() const;
  void StopRunning();

  // Two teammates closer than this along z (world units) stand level: neither absorbs the other.
  static constexpr float EQUAL_Z_TOLERANCE = 1e-3f;
  // Rounding allowance of clocks summed from 0.02 s steps.
  static constexpr float TIMER_SLACK = 1e-4f;

  // Fixed values.
  glm::vec3 punchScale{0.5f, 0.5f, 0.5f};  // strength of the merge punch
  float maxDisconnectX = 8.5f;             // beyond this |x| a split leaves the character where it is
  float xOffset1 = 1;                      // sideways step of both pieces
  float xOffset2 = 1.5f;                   // sideways step of the new piece near the edge
  float tweenerTime = 0.2f;                // seconds of scale tweens and of the punch
  float splitMoveTime = 0.3f;              // seconds of the sideways step
  float guardTime = 1;                     // seconds of the merge guard
  float minY = -5;                         // destroyed below this height
  float yOffset = 0.5f;                    // standing height = world scale y + this
  float bigScale = 2;                      // from this scale x on: the big-scale material
  float startScale = 1.5f;                 // from this scale x on: hands on the log while pushing
  int maxMergeCount = 5;                   // above this merge count absorbs nobody
  float yCheck = 0.1f;                     // seconds between both-ways height checks
  int animatorPush = platform::Animator::StringToHash("Push");
  int animatorRun = platform::Animator::StringToHash("Run");
  int animatorWinOptions[4] = {
      platform::Animator::StringToHash("ChikenDance"), platform::Animator::StringToHash("HipHopDance"),
      platform::Animator::StringToHash("TwistDance"), platform::Animator::StringToHash("YmcaDance")};
  int animatorLose = platform::Animator::StringToHash("Lose");

  Runtime runtime_;
  platform::Subscriptions subscriptions_;  // while enabled
};

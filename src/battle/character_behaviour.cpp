/*
 * Runs one crowd member from creation to destruction. The first frame adds it to its counter, and
 * while it is active each physics step corrects its height and sets its velocity. Contacts lead to
 * a merge, a split, a fall or its end, and level events start and stop the run. Merges and splits
 * write the new scale target, merge count and runners at once, and tweens then bring the transform
 * to that target.
 */
#include "battle/character_behaviour.h"

#include <algorithm>

#include "battle/battle_stats.h"
#include "battle/game_controller.h"
#include "battle/move_log_behaviour.h"
#include "battle/rotation_log_behaviour.h"
#include "core/level_manager.h"
#include "feedback/haptic_manager.h"
#include "platform/log.h"
#include "platform/physics/collision.h"
#include "platform/random.h"
#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace {

glm::vec3 ClampEach(const glm::vec3& v, float low, float high) {
  return {std::clamp(v.x, low, high), std::clamp(v.y, low, high), std::clamp(v.z, low, high)};
}

// The moving part of a sliding or spinning bar, which its behaviour's object holds.
bool IsObstacleBar(const platform::SceneObject& other) {
  const platform::SceneObject* parent = other.Parent();
  // Only the direct parent is asked, so the behaviour must sit exactly one level above the part
  // that collides.
  return parent && (parent->GetComponent<MoveLogBehaviour>() || parent->GetComponent<RotationLogBehaviour>());
}

}  // namespace

void CharacterBehaviour::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "direction", direction);
  platform::VisitField(visitor, "character", character);
  platform::VisitField(visitor, "characterTemplate", characterTemplate);
  platform::VisitField(visitor, "ikController", ikController);
  platform::VisitField(visitor, "_renderer", _renderer);
  platform::VisitField(visitor, "disconnectEffect", disconnectEffect);
  platform::VisitField(visitor, "force", force);
  platform::VisitField(visitor, "minScale", minScale);
  platform::VisitField(visitor, "maxScale", maxScale);
  platform::VisitField(visitor, "scaleMultiplier", scaleMultiplier);
  platform::VisitField(visitor, "forceMultiplier", forceMultiplier);
  platform::VisitField(visitor, "holeTag", holeTag);
  platform::VisitField(visitor, "spikeTag", spikeTag);
  platform::VisitField(visitor, "isBot", isBot);
}

// --- Counting

void CharacterBehaviour::SetCounter(CharacterCounter* counter) {
  runtime_.counter = counter;
  // Before the first frame the counter is only stored, because OnFirstFrame does the adding;
  // adding here too would count the character twice.
  if (!runtime_.hadFirstFrame || runtime_.countedBy.Get() == counter) return;
  // Passing null takes the character off its old counter and leaves it uncounted.
  if (CharacterCounter* old = runtime_.countedBy.Get()) old->CharacterRemoveOne();
  runtime_.countedBy = counter;
  if (counter) counter->CharacterAddOne();
}

void CharacterBehaviour::GiveCounterToPlaced(const platform::Scene& scene, bool bots, CharacterCounter& counter) {
  for (std::size_t i = 0; i < scene.RootCount(); ++i) {
    for (CharacterBehaviour* c : scene.Root(i).GetComponentsInChildren<CharacterBehaviour>()) {
      // Characters that already have a counter keep it, so a repeated call moves nobody.
      if (c->Enabled() && c->isBot == bots && !c->Counter()) c->SetCounter(&counter);
    }
  }
}

// --- Engine calls

void CharacterBehaviour::OnCreated() {
  SetMaterial(SideMaterial());
  runtime_.body = GetComponent<platform::Rigidbody>();
  runtime_.collider = GetComponent<platform::Collider>();
  runtime_.scale = GetTransform().LossyScale();
  LevelManager* manager = LevelManager::Instance();
  // One created in the middle of a level has missed OnLevelStart, so it starts its own run here;
  // one placed earlier waits for the event.
  if (manager && manager->LevelState() == LevelManager::LevelStateType::Playing) {
    StartLevel();
    Pulse(platform::HapticKind::LightImpact);
  }
}

void CharacterBehaviour::OnEnabled() {
  if (LevelManager* manager = LevelManager::Instance()) {
    subscriptions_ = {manager->OnLevelWin.Connect(this, &CharacterBehaviour::LevelWin),
                      manager->OnLevelLose.Connect(this, &CharacterBehaviour::LevelLose),
                      manager->OnLevelStart.Connect(this, &CharacterBehaviour::StartLevel)};
  }
}

void CharacterBehaviour::OnDisabled() { subscriptions_.Clear(); }

void CharacterBehaviour::OnFirstFrame() {
  // From here on SetCounter adds the character itself instead of leaving it to this method.
  runtime_.hadFirstFrame = true;
  BattleStats& stats = BattleStats::Current();
  (isBot ? stats.botCharacters : stats.playerCharacters) += 1;
  if (CharacterCounter* counter = runtime_.counter.Get()) {
    runtime_.countedBy = counter;
    counter->CharacterAddOne();
  }
}

void CharacterBehaviour::OnDestroyed() {
  // Uses countedBy, not counter: a character destroyed before its first frame was never added and
  // must not be subtracted.
  if (CharacterCounter* counter = runtime_.countedBy.Get()) counter->CharacterRemoveOne();
  runtime_.countedBy = nullptr;
  force = 0;
}

void CharacterBehaviour::OnPhysicsStep() {
  // Checked on the step that took it there, so its end (and its counter's
  // drop) comes on the same step at any frame rate.
  if (GetTransform().Position().y < minY) {
    platform::Destroy(Owner());
    return;
  }
  // The depth check above also runs for inactive characters, since one that fell into a hole has
  // stopped running and still has to be removed.
  if (!runtime_.isActive) return;
  runtime_.timer += platform::Time::DeltaTime();
  bool bothWays = false;
  // The remainder carries over: 0.1 s is five steps, not six when the sum of
  // five 0.02 s falls a rounding short.
  if (runtime_.timer + TIMER_SLACK >= yCheck) {
    // A sum of 0.09999 passes the test thanks to the slack but would leave a negative rest, which
    // is held at 0; a sum of 0.12 carries 0.02 over.
    runtime_.timer = std::max(runtime_.timer - yCheck, 0.0f);
    bothWays = true;
  }
  platform::Transform& transform = GetTransform();
  glm::vec3 position = transform.Position();
  float standing = transform.LossyScale().y + yOffset;
  // Too high is corrected on every step, too low only on the steps with the both-ways check. At
  // world scale 1.2 the standing height is 1.7.
  if (position.y > standing || (bothWays && position.y < standing)) {
    position.y = standing;
    transform.SetPosition(position);
  }
  if (direction) {
    if (platform::Rigidbody* body = runtime_.body.Get()) {
      // Speed grows with the distance to the point: 1 unit ahead at force 10 gives 10 units per
      // second. The point has to stay ahead, as reaching it would mean zero velocity.
      body->SetVelocity((direction->GetTransform().Position() - position) * force);
    }
  }
}

void CharacterBehaviour::OnAfterFrame() {
  // Also between steps, for one moved there by code.
  if (GetTransform().Position().y < minY) platform::Destroy(Owner());
}

void CharacterBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  if (other.CompareTag(holeTag)) {
    // Counted only while running, so touching a second hole zone on the way down adds nothing.
    // StopRunning must come after this test, and it also ends the height correction that would
    // lift the body back up.
    if (runtime_.isActive) BattleStats::Current().falls += 1;
    StopRunning();
    // Nothing holds it up any more: it drops through the floor.
    if (platform::Collider* collider = runtime_.collider.Get()) collider->SetIsTrigger(true);
    if (platform::Rigidbody* body = runtime_.body.Get()) body->AddForce({0, -2, 0}, platform::ForceMode::Impulse);
    return;
  }
  // Spikes are ignored during the guard second after a split, after the run has ended, and for a
  // character already being destroyed.
  if (!other.CompareTag(spikeTag) || !runtime_.isDisconnect || runtime_.stoppedRunning || BeingDestroyed()) return;
  // The count starts at 1, so a fresh character survives one spike by splitting, which leaves both
  // halves at 0, and the next spike destroys a half. Each merge buys one more split.
  if (runtime_.mergeCount >= 1) {
    Disconnect();
    return;
  }
  if (platform::ParticleEffect* effect = disconnectEffect.Get()) {
    platform::SceneObject& effectObject = effect->Owner();
    effectObject.GetTransform().SetPosition(GetTransform().Position());
    // Under the character's parent it outlives the character.
    effectObject.SetParent(Owner().Parent(), true);
    effect->Play();
  }
  platform::Destroy(Owner());
}

void CharacterBehaviour::OnCollisionStarted(const platform::Collision& collision) {
  platform::SceneObject& other = collision.Other();
  // Teammates are told by their tag; with anything else the only thing left to do is count a hit
  // by a bar.
  if (other.Tag() != Owner().Tag()) {
    if (runtime_.isActive && IsObstacleBar(other)) BattleStats::Current().obstacleHits += 1;
    return;
  }
  CharacterBehaviour* mate = other.GetComponent<CharacterBehaviour>();
  if (!mate) return;
  // Pushing spreads from mate to mate through the crowd, even when the checks below rule out a
  // merge.
  if (mate->runtime_.isPush) Push();
  // At a count of 5 it may still absorb once more and reaches 6, after which it absorbs nobody.
  if (runtime_.mergeCount > maxMergeCount || !runtime_.isMerge) return;
  // One that is already on its way out (absorbed by someone else this
  // step) can neither absorb nor be absorbed: its size would count twice.
  if (BeingDestroyed() || mate->BeingDestroyed()) return;
  // Side by side counts as level: the solver nudges touching bodies by far
  // less than this, and that noise must not pick who absorbs whom.
  float lead = other.GetTransform().Position().z - GetTransform().Position().z;
  // Players face +z and bots -z, so the sign is turned to make a positive lead mean "the mate is
  // behind me". A player at z 3 with a mate at z 1 gets -2, turned to 2, and absorbs it. Seen from
  // the mate the lead is -2, so only one of the pair absorbs.
  if (!isBot) lead = -lead;
  bool ahead = lead > EQUAL_Z_TOLERANCE;
  if (ahead) Merge(*mate);
}

// --- Merging and splitting

void CharacterBehaviour::Merge(CharacterBehaviour& collisionObj) {
  BattleStats::Current().merges += 1;
  Pulse(platform::HapticKind::Selection);
  glm::vec3 base;
  // Growth starts from the bigger of the two, and force follows the same choice, so absorbing a
  // larger mate takes over its size and force.
  if (collisionObj.GetTransform().LossyScale().x > runtime_.scale.x) {
    force = collisionObj.force + forceMultiplier;
    base = collisionObj.runtime_.scale;
  } else {
    force += forceMultiplier;
    base = runtime_.scale;
  }
  // Two characters of 1.2 give 1.32, while 2.6 would give 2.86 and is held at 2.7. Size therefore
  // levels off, but the runner sum below keeps growing.
  runtime_.scale = ClampEach(base * scaleMultiplier, minScale, maxScale);
  runtime_.mergeCount += 1;
  runtime_.runners += collisionObj.runtime_.runners;

  platform::Transform& transform = GetTransform();
  // The standing height is read from the scale, so the tween advances in physics steps to keep
  // both the same at any frame rate.
  runtime_.scaleTween.Start(platform::Tweens::Scale(transform, runtime_.scale, tweenerTime).SetUpdateInPhysicsSteps());
  runtime_.punchTween.Start(
      platform::Tweens::PunchScale(transform, punchScale, tweenerTime, 10, 1.0f).SetUpdateInPhysicsSteps());

  if (runtime_.scale.x >= bigScale) SetMaterial(SideBigMaterial());
  // Covers one that was too small for hands on the log when it began pushing and grows past 1.5
  // now.
  if (runtime_.scale.x >= startScale && ikController && !ikController->IKActive() && runtime_.isPush) SetHandIk(true);
  // Comes after the mate's force, scale and runners have been read. From here BeingDestroyed holds
  // for the mate, so further contacts skip it.
  platform::Destroy(collisionObj.Owner());
  BattleEvents::Current().OnMerge.Invoke(*this);
}

void CharacterBehaviour::Disconnect() {
  BattleStats::Current().splits += 1;
  Pulse(platform::HapticKind::Warning);
  runtime_.mergeCount -= 1;
  // Five runners split into 2 for the piece and 3 for this one. A lone runner gives 0 by integer
  // division, raised to 1, so both halves are 1. The piece's share has to be taken before the next
  // line changes the total.
  const int pieceRunners = std::max(1, runtime_.runners / 2);
  runtime_.runners = std::max(1, runtime_.runners - runtime_.runners / 2);
  // Scale 2.6 halves to 1.3, while 2.0 would give 1.0 and is held at 1.2.
  glm::vec3 newScale = ClampEach(runtime_.scale / 2.0f, minScale, maxScale);
  // Force 10.8 becomes 5.4 less 0.4, that is 5.0.
  float newForce = force * 0.5f - forceMultiplier;
  runtime_.scale = newScale;
  force = newForce;
  platform::Transform& transform = GetTransform();
  runtime_.scaleTween.Start(platform::Tweens::Scale(transform, newScale, tweenerTime).SetUpdateInPhysicsSteps());

  glm::vec3 p = transform.Position();
  float ownX = p.x;
  float pieceX = p.x;
  // In the middle both halves step aside: from x 3 this one goes to 4 and the piece to 2. Near an
  // edge only the piece moves, inward: from 9 it goes to 7.5, from -9 to -7.5. Exactly 0 falls to
  // the third case, which gives -1 and 1.
  if (p.x > 0 && p.x < maxDisconnectX) {
    ownX = p.x + xOffset1;
    pieceX = p.x - xOffset1;
  } else if (p.x >= maxDisconnectX) {
    pieceX = p.x - xOffset2;
  } else if (p.x > -maxDisconnectX) {
    ownX = p.x - xOffset1;
    pieceX = p.x + xOffset1;
  } else {
    pieceX = p.x + xOffset2;
  }

  if (platform::ParticleEffect* effect = disconnectEffect.Get()) {
    effect->Owner().GetTransform().SetPosition(p);
    effect->Play();
  }
  // Only x is tweened: the run and the standing height stay with the physics.
  runtime_.moveTween.Start(platform::Tweens::MoveX(transform, ownX, splitMoveTime).SetUpdateInPhysicsSteps());

  if (characterTemplate) {
    platform::SceneObject& copy =
        platform::World::Current().Instantiate(*characterTemplate, p, transform.Rotation(), Owner().Parent());
    if (CharacterBehaviour* piece = copy.GetComponent<CharacterBehaviour>()) {
      platform::Transform& pieceTransform = copy.GetTransform();
      piece->runtime_.moveTween.Start(
          platform::Tweens::MoveX(pieceTransform, pieceX, splitMoveTime).SetUpdateInPhysicsSteps());
      // A copy's runtime state starts afresh, so counter, merge count, runners and target scale
      // are handed over by hand. The piece has the already lowered merge count and so as many
      // splits left as this one.
      piece->SetCounter(runtime_.counter.Get());
      piece->runtime_.mergeCount = runtime_.mergeCount;
      piece->runtime_.runners = pieceRunners;
      piece->runtime_.scale = newScale;
      // Hosted by the piece itself: a guard hosted here would never end if
      // this character died within the second.
      piece->StartRoutine(piece->CanScaleChange());
      // The piece may be destroyed before its tween ends, so the callback holds a handle and
      // checks it. Until then the piece runs with the force of its template.
      platform::Handle<CharacterBehaviour> pieceHandle = piece;
      bool big = newScale.x >= bigScale;
      piece->runtime_.scaleTween
          .Start(platform::Tweens::Scale(pieceTransform, newScale, tweenerTime).SetUpdateInPhysicsSteps())
          .OnComplete([pieceHandle, newForce, big] {
            CharacterBehaviour* done = pieceHandle.Get();
            if (!done) return;
            done->force = newForce;
            if (!big) done->SetMaterial(done->SideMaterial());
          });
    } else {
      platform::Log::Warning("the split template of this character has no CharacterBehaviour; no piece made", &Owner());
      platform::Destroy(copy);
    }
  }

  if (newScale.x < bigScale) {
    SetMaterial(SideMaterial());
    if (runtime_.scale.x < startScale && ikController && ikController->IKActive()) SetHandIk(false);
  }
  // The halves start at the same spot next to the spikes; without the guard they could merge again
  // or split further at once.
  StartRoutine(CanScaleChange());
  BattleEvents::Current().OnSplit.Invoke(*this);
}

platform::Routine CharacterBehaviour::CanScaleChange() {
  runtime_.isMerge = false;
  runtime_.isDisconnect = false;
  // The routine gives control back here, and both flags stay off until the wait is over. Spikes
  // cannot cause another split meanwhile, so they never start a second guard.
  co_await platform::WaitSeconds{guardTime};
  runtime_.isMerge = true;
  runtime_.isDisconnect = true;
}

// --- Pushing and the level's end

void CharacterBehaviour::PushLog() {
  // Must come before isPush is set below, so that a repeated call is not counted again.
  if (!runtime_.isPush) BattleStats::Current().logPushes += 1;
  if (runtime_.scale.x >= startScale) SetHandIk(true);
  if (character) character->SetTrigger(animatorPush);
  runtime_.isPush = true;
  BattleEvents::Current().OnLogHit.Invoke(*this);
}

// Pushing caught from a mate: unlike PushLog it adds no statistic, leaves the hands alone and
// raises no log event.
void CharacterBehaviour::Push() {
  if (character) character->SetTrigger(animatorPush);
  runtime_.isPush = true;
}

void CharacterBehaviour::StartLevel() {
  if (character) character->SetTrigger(animatorRun);
  runtime_.isActive = true;
}

void CharacterBehaviour::StopRunning() {
  // Nothing here clears this again, so a stopped character stays out of spikes and splits even if
  // the run were restarted.
  runtime_.stoppedRunning = true;
  runtime_.isActive = false;
}

void CharacterBehaviour::LevelWin() {
  SetHandIk(false);
  StopRunning();
  // A win is the players' win, so bots fall and players dance; LevelLose mirrors this.
  if (isBot) {
    StartRoutine(Fall());
  } else {
    Pulse(platform::HapticKind::Success);
    Dance();
  }
}

void CharacterBehaviour::LevelLose() {
  SetHandIk(false);
  StopRunning();
  if (isBot) {
    Dance();
  } else {
    Pulse(platform::HapticKind::Failure);
    StartRoutine(Fall());
  }
}

void CharacterBehaviour::Dance() {
  // The pick indexes the four dance triggers and has to lie within 0 to 3.
  int pick = platform::Random::Range(0, 4);
  if (character) character->SetTrigger(animatorWinOptions[pick]);
}

platform::Routine CharacterBehaviour::Fall() {
  // Each character draws its own wait, so the losing crowd does not drop in unison.
  co_await platform::WaitSeconds{platform::Random::Range(0.0f, 1.0f)};
  if (character) character->SetTrigger(animatorLose);
}

// --- Helpers

void CharacterBehaviour::Pulse(platform::HapticKind kind) const {
  // Only player characters vibrate the device; bots run through the same merge and split code in
  // silence.
  if (isBot) return;
  if (HapticManager* haptics = HapticManager::Instance()) haptics->Vibrate(kind);
}

platform::Material* CharacterBehaviour::SideMaterial() const {
  GameController* controller = GameController::Instance();
  // Null is a valid answer here, since SetMaterial then leaves the current look in place.
  if (!controller) return nullptr;
  return isBot ? controller->GetCurrentBotMaterial() : controller->GetCurrentPlayerMaterial();
}

platform::Material* CharacterBehaviour::SideBigMaterial() const {
  GameController* controller = GameController::Instance();
  if (!controller) return nullptr;
  return isBot ? controller->GetCurrentBigScaleBotMaterial() : controller->GetCurrentBigScalePlayerMaterial();
}

void CharacterBehaviour::SetMaterial(platform::Material* material) {
  // No controller (or no material authored): the template's own look stays.
  if (_renderer && material) _renderer->SetSharedMaterial(material);
}

void CharacterBehaviour::SetHandIk(bool on) {
  if (ikController) ikController->SetIKActive(on);
}

// A character already given to Destroy can still receive contacts in the same step, so the contact
// handlers ask this before a merge or a split.
bool CharacterBehaviour::BeingDestroyed() const { return platform::World::Current().IsBeingDestroyed(Owner()); }

/*
 * Spawns copies of a reward template and sends them flying in two legs, first to a random scatter
 * point and then to a shared destination. ShowRewardBurst works out the destination once, then for
 * each copy places it, picks its settings and starts a chain of tweens. Each stage starts the next
 * from its completion callback, and the last one destroys the copy. The machine keeps no list of
 * live entities, so bursts may overlap freely.
 */
#include "feedback/reward_machine.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/random.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace Hypercasual::Effects {
namespace {

// Uniform over the unit disc.
glm::vec2 RandomInsideUnitCircle() {
  float angle = platform::Random::Range(0.0f, glm::two_pi<float>());
  // The square root spreads points evenly by area. A draw of 0.25 gives radius 0.5, so a quarter
  // of the points fall in the inner half-radius disc, which is a quarter of the area; without it
  // they would crowd the centre.
  float radius = std::sqrt(platform::Random::Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

// The static lives until the program exits, so tween callbacks can hold a pointer to it.
const RewardEntitySettings& DefaultSettings() {
  static const RewardEntitySettings defaults;
  return defaults;
}

}  // namespace

void RewardEntitySettings::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "BurstRadiusMultiplier", BurstRadiusMultiplier);
  platform::VisitField(v, "TimeToScatterPoint", TimeToScatterPoint);
  platform::VisitField(v, "TimeToFinalPoint", TimeToFinalPoint);
  platform::VisitField(v, "DisableAfterSeconds", DisableAfterSeconds);
}

platform::ui::LayoutRect* RewardEntityComponents::Rect() const {
  if (platform::ui::LayoutRect* r = _rect.Get()) return r;
  return GetComponent<platform::ui::LayoutRect>();
}

const RewardEntitySettings& RewardEntityComponents::Settings() const {
  const RewardEntitySettings* s = _settings.Get();
  return s ? *s : DefaultSettings();
}

void RewardEntityComponents::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "_rect", _rect);
  platform::VisitField(v, "_settings", _settings);
}

void RewardMachine::ShowRewardBurst(PopUpSpace space, const RewardEntityComponents* rewardTemplate,
                                    glm::vec2 spawnPoint, int count, std::optional<glm::vec2> destinationPoint) {
  if (!rewardTemplate) return;
  glm::vec2 final = destinationPoint ? *destinationPoint : glm::vec2(0);
  // An explicit destination wins, then the default target's anchored position, and (0, 0) if
  // neither is available.
  if (!destinationPoint) {
    if (platform::ui::LayoutRect* target = defaultTargetRect.Get()) final = target->AnchoredPosition();
  }
  platform::SceneObject* parent = container ? &container->Owner() : nullptr;
  // A count of zero or less spawns nothing.
  for (int i = 0; i < count; ++i) {
    platform::SceneObject& copy = platform::World::Current().Instantiate(rewardTemplate->Owner(), parent);
    auto* entity = copy.GetComponent<RewardEntityComponents>();
    platform::ui::LayoutRect* rect = entity ? entity->Rect() : copy.GetComponent<platform::ui::LayoutRect>();
    if (!rect) {
      // Nothing to fly: it still goes away.
      platform::Destroy(copy);
      continue;
    }
    if (space == PopUpSpace::Screen) {
      rect->SetAnchoredPosition(spawnPoint);
    } else {
      // World mode sets the transform position; the scatter step then reads back the anchored
      // position that results.
      rect->GetTransform().SetPosition({spawnPoint.x, spawnPoint.y, 0});
    }
    const RewardEntitySettings* s = entity ? &entity->Settings() : &DefaultSettings();
    // Must come after placement, since the scatter is relative to where the entity now is. With a
    // multiplier of 200 and a disc point of (0.6, 0), it lands 120 units to the right.
    glm::vec2 scatter = rect->AnchoredPosition() + RandomInsideUnitCircle() * s->BurstRadiusMultiplier.GetRandom();
    platform::SceneObject* self = &copy;
    // The tweens target the rectangle: they and their callbacks end with the entity.
    platform::Tweens::AnchoredMove(*rect, scatter, s->TimeToScatterPoint.GetRandom())
        .OnComplete([rect, final, s, self] {
          platform::Tweens::AnchoredMove(*rect, final, s->TimeToFinalPoint.GetRandom()).OnComplete([s, self] {
            // With the default settings a copy lives between 0.25 + 0.5 + 2 = 2.75 and 0.45 + 0.9
            // + 2 = 3.35 seconds. The delayed call has no rectangle to animate, so SetTarget ties
            // it to the object.
            platform::Tweens::DelayedCall(s->DisableAfterSeconds, [self] {
              platform::Destroy(*self);
            }).SetTarget(*self);
          });
        });
  }
}

void RewardMachine::Describe(platform::FieldVisitor& v) {
  platform::VisitField(v, "defaultTargetRect", defaultTargetRect);
  platform::VisitField(v, "container", container);
}

}  // namespace Hypercasual::Effects

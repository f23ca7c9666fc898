// Reward bursts: a handful of icons that scatter from a point and then fly
// to a target on the screen, each removing itself after it lands.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "core/scene_singleton.h"
#include "feedback/pop_up_space.h"
#include "platform/scene/data_asset.h"
#include "platform/ui/layout_rect.h"
#include "utilities/range.h"

namespace Hypercasual::Effects {

// How one reward entity flies; each entity draws its own values from the ranges.
class RewardEntitySettings final : public platform::DataAsset {
 public:
  RangeFloat BurstRadiusMultiplier{120, 220};   // scatter distance, units of the container
  RangeFloat TimeToScatterPoint{0.25f, 0.45f};  // seconds
  RangeFloat TimeToFinalPoint{0.5f, 0.9f};      // seconds
  float DisableAfterSeconds = 2;                // seconds at the destination before removal

  void Describe(platform::FieldVisitor& v) override;
};

// On the reward entity template.
class RewardEntityComponents : public platform::Component {
 public:
  platform::Handle<platform::ui::LayoutRect> _rect;  // the entity's rectangle; none: the one on its object
  platform::Handle<RewardEntitySettings> _settings;  // none: the defaults

  platform::ui::LayoutRect* Rect() const;
  const RewardEntitySettings& Settings() const;

  void Describe(platform::FieldVisitor& v) override;
};

class RewardMachine : public Core::SceneSingleton<RewardMachine> {
 public:
  // Set in the scene.
  platform::Handle<platform::ui::LayoutRect> defaultTargetRect;  // its anchored position is the default destination
  platform::Handle<platform::ui::LayoutRect> container;          // entities are made under it

  // Screen: entities start at anchored position `spawnPoint`. World: at the
  // screen point `spawnPoint` (a world point already seen through the camera).
  void ShowRewardBurst(PopUpSpace space, const RewardEntityComponents* rewardTemplate, glm::vec2 spawnPoint,
                       int count = 1, std::optional<glm::vec2> destinationPoint = std::nullopt);

  void Describe(platform::FieldVisitor& v) override;
};

}  // namespace Hypercasual::Effects

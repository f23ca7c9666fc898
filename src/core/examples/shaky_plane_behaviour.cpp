/*
 * Turns a trigger entry into feedback, score and, on a finish plate, a win. No record of visitors
 * is kept, so each entry adds the score again.
 */
#include "core/examples/shaky_plane_behaviour.h"

#include "core/level_manager.h"
#include "core/score_manager.h"
#include "platform/render/material.h"

namespace Hypercasual::Examples {

void ShakyPlaneBehaviour::Describe(platform::FieldVisitor& v) {
  platform::VisitEnumField(v, "ImpulseType", ImpulseType, Effects::IMPULSE_TYPE_NAMES);
  platform::VisitField(v, "meshRenderer", meshRenderer);
  platform::VisitField(v, "popUpText", popUpText);
  platform::VisitField(v, "scoreToAdd", scoreToAdd);
  platform::VisitField(v, "isFinish", isFinish);
  platform::VisitField(v, "rewardCount", rewardCount);
}

void ShakyPlaneBehaviour::OnTriggerEntered(platform::SceneObject& other) {
  using Effects::EffectsManager;
  // Called on the class rather than an instance, so it sits outside the null check below.
  EffectsManager::ShakeCamera(ImpulseType);
  EffectsManager* effects = EffectsManager::Instance();
  if (effects) {
    const platform::Material* material = meshRenderer ? meshRenderer->SharedMaterial() : nullptr;
    // White stands in when the plate has no renderer or no material.
    platform::Color color = material ? material->GetColor(platform::Material::BASE_COLOR) : platform::Color::White();
    effects->ShowTextWorldSpace(popUpText, GetTransform().Position(), color);
  }
  // Score is added before the win, so code that reads it during WinLevel already sees this plate's
  // points.
  if (ScoreManager* score = ScoreManager::Instance()) score->SetScore(score->Score() + scoreToAdd);
  if (!isFinish) return;
  if (LevelManager* levels = LevelManager::Instance()) levels->WinLevel();
  if (effects) effects->ShowRewardBurstWorldSpace(rewardCount, other.GetTransform().Position());
}

}  // namespace Hypercasual::Examples

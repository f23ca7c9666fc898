/*
 * Enters the feedback components and data assets into the type registry under fixed name strings,
 * so code that has just a name can find the matching type.
 */
#include "feedback/register_feedback_types.h"

#include "feedback/audio_manager.h"
#include "feedback/audio_mute_toggle.h"
#include "feedback/audio_pack.h"
#include "feedback/camera_impulse_controller.h"
#include "feedback/effects_manager.h"
#include "feedback/haptic_manager.h"
#include "feedback/pop_up_manager.h"
#include "feedback/reward_machine.h"
#include "feedback/text_pop_up.h"
#include "platform/scene/type_registry.h"

namespace Hypercasual::Effects {

void RegisterFeedbackTypes() {
  using platform::TypeRegistry;
  // The leading :: picks a class from the global namespace, where the sound and haptic types live;
  // the unqualified names further down resolve inside Hypercasual::Effects.
  TypeRegistry::RegisterComponent<::HapticManager>("HapticManager");
  TypeRegistry::RegisterComponent<::AudioManager>("AudioManager");
  TypeRegistry::RegisterDataAsset<::AudioPack>("AudioPack");
  TypeRegistry::RegisterComponent<::AudioMuteToggle>("AudioMuteToggle");
  // Effects, pop-ups, reward bursts and camera shakes.
  TypeRegistry::RegisterComponent<EffectsManager>("EffectsManager");
  TypeRegistry::RegisterComponent<PopUpManager>("PopUpManager");
  TypeRegistry::RegisterComponent<TextPopUp>("TextPopUp");
  TypeRegistry::RegisterComponent<RewardMachine>("RewardMachine");
  TypeRegistry::RegisterComponent<RewardEntityComponents>("RewardEntityComponents");
  TypeRegistry::RegisterComponent<Core::CameraImpulseController>("CameraImpulseController");
  // Settings types derive from DataAsset rather than Component, so they need the data-asset call.
  TypeRegistry::RegisterDataAsset<TextPopUpSettings>("TextPopUpSettings");
  TypeRegistry::RegisterDataAsset<RewardEntitySettings>("RewardEntitySettings");
}

}  // namespace Hypercasual::Effects

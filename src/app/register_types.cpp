#include "app/register_types.h"

#include "battle/battle_effects.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/character_ik_controller.h"
#include "battle/game_audio_controller.h"
#include "battle/game_controller.h"
#include "battle/level_behaviour.h"
#include "battle/log_behaviour.h"
#include "battle/move_log_behaviour.h"
#include "battle/move_orch_behaviour.h"
#include "battle/rotation_log_behaviour.h"
#include "battle/spike_behaviour.h"
#include "battle/start_point_custom.h"
#include "core/camera_manager.h"
#include "core/camera_target.h"
#include "core/examples/cube_bump_level_behaviour.h"
#include "core/examples/game_manager.h"
#include "core/examples/shaky_plane_behaviour.h"
#include "core/input_manager.h"
#include "core/input_panel.h"
#include "core/level_info.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "core/target_manager.h"
#include "devtools/debug_console_activation.h"
#include "devtools/log_console_activation_panel.h"
#include "devtools/stats_overlay_activation_panel.h"
#include "feedback/audio_manager.h"
#include "feedback/audio_mute_toggle.h"
#include "feedback/audio_pack.h"
#include "feedback/camera_impulse_controller.h"
#include "feedback/effects_manager.h"
#include "feedback/haptic_manager.h"
#include "feedback/pop_up_manager.h"
#include "feedback/reward_machine.h"
#include "feedback/text_pop_up.h"
#include "generation/collector.h"
#include "generation/collector_modifier.h"
#include "generation/default_generator.h"
#include "generation/default_provider.h"
#include "generation/double_point_interval.h"
#include "generation/generation_manager.h"
#include "generation/generation_manager_modifier.h"
#include "generation/level_controller.h"
#include "generation/level_generation_manager.h"
#include "generation/level_generator.h"
#include "generation/level_provider.h"
#include "generation/mosaic_object_generator.h"
#include "generation/template_bounded_field_instantiator.h"
#include "platform/audio/audio_source.h"
#include "platform/overlay/log_console_manager.h"
#include "platform/overlay/stats_overlay_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/camera_impulse.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/confetti_burst.h"
#include "platform/ui/group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/slider.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"
#include "skins/color_extensions.h"
#include "skins/skin_setter.h"
#include "skins/skins_developer_panel.h"
#include "skins/skins_manager.h"
#include "skins/skins_serialize_manager.h"
#include "ui/advanced_content_size_fitter.h"
#include "ui/fill_progress_slider.h"
#include "ui/level_progress_panel.h"
#include "ui/lose_panel.h"
#include "ui/race_indicator_behaviour.h"
#include "ui/race_progress_slider.h"
#include "ui/score_panel.h"
#include "ui/stage_indicator_behaviour.h"
#include "ui/stage_progress_slider.h"
#include "ui/start_panel.h"
#include "ui/win_panel.h"
#include "utilities/debug.h"
#include "utilities/transform_shifter.h"

namespace app {

void RegisterTypes() {
  using platform::TypeRegistry;
  // Files name types without namespaces: every registered name is unique.
  TypeRegistry::RegisterComponent<LevelManager>("LevelManager");
  TypeRegistry::RegisterComponent<LevelInfo>("LevelInfo");
  TypeRegistry::RegisterComponent<TransformPositionShifter>("TransformPositionShifter");
  TypeRegistry::RegisterComponent<TransformRotationShifter>("TransformRotationShifter");
  TypeRegistry::RegisterComponent<TransformScaleShifter>("TransformScaleShifter");
  TypeRegistry::RegisterComponent<TransformPRSShifter>("TransformPRSShifter");
  TypeRegistry::RegisterComponent<Hypercasual::Experimental::Debugger>("Debugger");
  TypeRegistry::RegisterComponent<ScoreManager>("ScoreManager");
  TypeRegistry::RegisterComponent<Hypercasual::Core::CameraManager>("CameraManager");
  TypeRegistry::RegisterComponent<Hypercasual::Core::TargetManager>("TargetManager");
  TypeRegistry::RegisterComponent<Hypercasual::Core::CameraTarget>("CameraTarget");
  TypeRegistry::RegisterComponent<HapticManager>("HapticManager");
  TypeRegistry::RegisterComponent<AudioManager>("AudioManager");
  TypeRegistry::RegisterDataAsset<AudioPack>("AudioPack");
  TypeRegistry::RegisterComponent<platform::AudioSource>("AudioSource");
  TypeRegistry::RegisterComponent<AudioMuteToggle>("AudioMuteToggle");
  TypeRegistry::RegisterComponent<GameAudioController>("GameAudioController");
  TypeRegistry::RegisterComponent<AdManager>("AdManager");
  TypeRegistry::RegisterComponent<AnalyticsManager>("AnalyticsManager");
  // Rendering data.
  {
    namespace render = platform;
    TypeRegistry::RegisterComponent<render::Camera>("Camera");
    TypeRegistry::RegisterComponent<render::Light>("Light");
    TypeRegistry::RegisterComponent<render::Environment>("Environment");
    TypeRegistry::RegisterComponent<render::MeshRenderer>("MeshRenderer");
    TypeRegistry::RegisterComponent<render::SkinnedMeshRenderer>("SkinnedMeshRenderer");
    TypeRegistry::RegisterComponent<render::ParticleRenderer>("ParticleRenderer");
    TypeRegistry::RegisterComponent<render::SpriteRenderer>("SpriteRenderer");
    TypeRegistry::RegisterComponent<render::TrailRenderer>("TrailRenderer");
    TypeRegistry::RegisterComponent<render::ParticleEffect>("ParticleEffect");
    TypeRegistry::RegisterComponent<render::Animator>("Animator");
    TypeRegistry::RegisterDataAsset<render::Material>("Material");
  }
  // Level generation.
  {
    namespace gen = Hypercasual::Core;
    TypeRegistry::RegisterComponent<gen::DefaultCollector>("DefaultCollector");
    TypeRegistry::RegisterComponent<gen::LevelProvider>("LevelProvider");
    TypeRegistry::RegisterComponent<gen::LevelGenerator>("LevelGenerator");
    TypeRegistry::RegisterComponent<LevelGenerationManager>("LevelGenerationManager");
    TypeRegistry::RegisterComponent<LevelController>("LevelController");
    TypeRegistry::RegisterComponent<gen::DoublePointIntervalComponent>("DoublePointIntervalComponent");
    TypeRegistry::RegisterComponent<gen::DefaultProvider>("DefaultProvider");
    TypeRegistry::RegisterComponent<gen::DefaultGenerator>("DefaultGenerator");
    TypeRegistry::RegisterComponent<GenerationManager>("GenerationManager");
    TypeRegistry::RegisterComponent<gen::AmountGenerationModifier>("AmountGenerationModifier");
    TypeRegistry::RegisterComponent<gen::DestructionGenerationManagerModifier>("DestructionGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::EndlessGenerationManagerModifier>("EndlessGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::ObjectGenerationManagerModifier>("ObjectGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::StartObjectGenerationManagerModifier>("StartObjectGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::FinishObjectGenerationManagerModifier>(
        "FinishObjectGenerationManagerModifier");
    TypeRegistry::RegisterComponent<gen::CountBasedCollectorModifier>("CountBasedCollectorModifier");
    TypeRegistry::RegisterComponent<gen::DistanceBasedCollectorModifier>("DistanceBasedCollectorModifier");
    TypeRegistry::RegisterComponent<gen::MosaicObjectGenerator>("MosaicObjectGenerator");
    TypeRegistry::RegisterComponent<gen::TemplateBoundedFieldInstantiator>("TemplateBoundedFieldInstantiator");
    TypeRegistry::RegisterDataAsset<gen::LevelCatalogue>("LevelCatalogue");
    TypeRegistry::RegisterDataAsset<gen::LevelSelectorAdapter>("LevelSelectorAdapter");
    TypeRegistry::RegisterDataAsset<gen::DefaultPositionerAdapter>("DefaultPositionerAdapter");
  }
  // Input and screens.
  {
    namespace core = Hypercasual::Core;
    TypeRegistry::RegisterComponent<InputManager>("InputManager");
    TypeRegistry::RegisterComponent<core::InputPanel>("InputPanel");
    TypeRegistry::RegisterComponent<StartPanel>("StartPanel");
    TypeRegistry::RegisterComponent<WinPanel>("WinPanel");
    TypeRegistry::RegisterComponent<LosePanel>("LosePanel");
    TypeRegistry::RegisterComponent<core::ScorePanel>("ScorePanel");
    TypeRegistry::RegisterComponent<core::AdvancedContentSizeFitter>("AdvancedContentSizeFitter");
    TypeRegistry::RegisterComponent<core::LevelProgressPanel>("LevelProgressPanel");
    TypeRegistry::RegisterComponent<core::FillProgressSlider>("FillProgressSlider");
    TypeRegistry::RegisterComponent<core::RaceProgressSlider>("RaceProgressSlider");
    TypeRegistry::RegisterComponent<core::RaceIndicatorBehaviour>("RaceIndicatorBehaviour");
    TypeRegistry::RegisterComponent<core::StageProgressSlider>("StageProgressSlider");
    TypeRegistry::RegisterComponent<core::StageIndicatorBehaviour>("StageIndicatorBehaviour");
  }
  // Skins.
  {
    namespace skins = Hypercasual::Core;
    TypeRegistry::RegisterComponent<skins::SkinsManager>("SkinsManager");
    TypeRegistry::RegisterComponent<skins::SkinsSerializeManager>("SkinsSerializeManager");
    TypeRegistry::RegisterComponent<skins::SkinSetter>("SkinSetter");
    TypeRegistry::RegisterComponent<skins::SkinSetterGroupGraphic>("SkinSetterGroupGraphic");
    TypeRegistry::RegisterComponent<skins::SkinColorSetterFogBehaviour>("SkinColorSetterFogBehaviour");
    TypeRegistry::RegisterComponent<skins::MaterialColorizer>("MaterialColorizer");
    TypeRegistry::RegisterComponent<skins::SkinsDeveloperPanel>("SkinsDeveloperPanel");
    TypeRegistry::RegisterDataAsset<skins::SkinsTagManager>("SkinsTagManager");
    TypeRegistry::RegisterDataAsset<skins::Skin>("Skin");
  }
  // The push battle.
  TypeRegistry::RegisterComponent<GameController>("GameController");
  TypeRegistry::RegisterComponent<LevelBehaviour>("LevelBehaviour");
  TypeRegistry::RegisterComponent<BotBehaviour>("BotBehaviour");
  TypeRegistry::RegisterComponent<CharacterBehaviour>("CharacterBehaviour");
  TypeRegistry::RegisterComponent<CharacterIkController>("CharacterIkController");
  TypeRegistry::RegisterComponent<LogBehaviour>("LogBehaviour");
  TypeRegistry::RegisterComponent<MoveLogBehaviour>("MoveLogBehaviour");
  TypeRegistry::RegisterComponent<RotationLogBehaviour>("RotationLogBehaviour");
  TypeRegistry::RegisterComponent<SpikeBehaviour>("SpikeBehaviour");
  TypeRegistry::RegisterComponent<MoveOrchBehaviour>("MoveOrchBehaviour");
  TypeRegistry::RegisterComponent<StartPointCustom>("StartPointCustom");
  TypeRegistry::RegisterComponent<BattleEffects>("BattleEffects");
  // Effects, pop-ups, reward bursts and camera shakes.
  {
    namespace fx = Hypercasual::Effects;
    TypeRegistry::RegisterComponent<fx::EffectsManager>("EffectsManager");
    TypeRegistry::RegisterComponent<fx::PopUpManager>("PopUpManager");
    TypeRegistry::RegisterComponent<fx::TextPopUp>("TextPopUp");
    TypeRegistry::RegisterComponent<fx::RewardMachine>("RewardMachine");
    TypeRegistry::RegisterComponent<fx::RewardEntityComponents>("RewardEntityComponents");
    TypeRegistry::RegisterComponent<Hypercasual::Core::CameraImpulseController>("CameraImpulseController");
    TypeRegistry::RegisterComponent<platform::CameraImpulseSource>("CameraImpulseSource");
    TypeRegistry::RegisterComponent<platform::CameraImpulseListener>("CameraImpulseListener");
    TypeRegistry::RegisterDataAsset<fx::TextPopUpSettings>("TextPopUpSettings");
    TypeRegistry::RegisterDataAsset<fx::RewardEntitySettings>("RewardEntitySettings");
    TypeRegistry::RegisterDataAsset<platform::ImpulseSignal>("ImpulseSignal");
  }
  // The framework's example game.
  {
    namespace ex = Hypercasual::Examples;
    TypeRegistry::RegisterComponent<ex::GameManager>("GameManager");
    TypeRegistry::RegisterComponent<ex::CubeBumpLevelBehaviour>("CubeBumpLevelBehaviour");
    TypeRegistry::RegisterComponent<ex::ShakyPlaneBehaviour>("ShakyPlaneBehaviour");
  }
  // Physics.
  TypeRegistry::RegisterComponent<platform::Rigidbody>("Rigidbody");
  TypeRegistry::RegisterComponent<platform::BoxCollider>("BoxCollider");
  TypeRegistry::RegisterComponent<platform::SphereCollider>("SphereCollider");
  TypeRegistry::RegisterComponent<platform::CapsuleCollider>("CapsuleCollider");
  // User-interface widgets.
  {
    namespace ui = platform::ui;
    TypeRegistry::RegisterComponent<ui::Canvas>("Canvas");
    TypeRegistry::RegisterComponent<ui::LayoutRect>("LayoutRect");
    TypeRegistry::RegisterComponent<ui::Label>("Label");
    TypeRegistry::RegisterComponent<ui::Image>("Image");
    TypeRegistry::RegisterComponent<ui::Slider>("Slider");
    TypeRegistry::RegisterComponent<ui::Button>("Button");
    TypeRegistry::RegisterComponent<ui::Group>("Group");
    TypeRegistry::RegisterComponent<ui::ConfettiBurst>("ConfettiBurst");
  }
  // Developer tools: the log console, the performance overlay and their hidden toggles.
  TypeRegistry::RegisterComponent<platform::overlay::LogConsoleManager>("LogConsoleManager");
  TypeRegistry::RegisterComponent<platform::overlay::StatsOverlayManager>("StatsOverlayManager");
  TypeRegistry::RegisterComponent<Hypercasual::Core::DebugConsoleActivation>("DebugConsoleActivation");
  TypeRegistry::RegisterComponent<Hypercasual::Core::LogConsoleActivationPanel>("LogConsoleActivationPanel");
  TypeRegistry::RegisterComponent<Hypercasual::Core::StatsOverlayActivationPanel>("StatsOverlayActivationPanel");
}

}  // namespace app

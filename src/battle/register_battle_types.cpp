/*
 * Ties each battle component type to the text name it is registered under. Each entry needs the
 * full class, hence one include per type. The names are plain strings, separate from the class
 * names: renaming a class leaves its entry's string as it was, and changing a string cuts off
 * files that use the old name.
 */
#include "battle/register_battle_types.h"

#include "battle/battle_effects.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/character_ik_controller.h"
#include "battle/game_audio_controller.h"
#include "battle/game_controller.h"
#include "battle/level_behaviour.h"
#include "battle/level_start_notices.h"
#include "battle/log_behaviour.h"
#include "battle/move_log_behaviour.h"
#include "battle/move_orch_behaviour.h"
#include "battle/rotation_log_behaviour.h"
#include "battle/spike_behaviour.h"
#include "battle/start_point_custom.h"
#include "platform/scene/type_registry.h"

void RegisterBattleTypes() {
  using platform::TypeRegistry;
  TypeRegistry::RegisterComponent<GameController>("GameController");
  TypeRegistry::RegisterComponent<LevelStartNotices>("LevelStartNotices");
  TypeRegistry::RegisterComponent<LevelBehaviour>("LevelBehaviour");
  TypeRegistry::RegisterComponent<BotBehaviour>("BotBehaviour");
  TypeRegistry::RegisterComponent<CharacterBehaviour>("CharacterBehaviour");
  TypeRegistry::RegisterComponent<CharacterIkController>("CharacterIkController");
  TypeRegistry::RegisterComponent<LogBehaviour>("LogBehaviour");
  // LevelObstacleBehaviour has no entry because it is abstract and cannot be created; its
  // subclasses, this one and the next two, are registered instead.
  TypeRegistry::RegisterComponent<MoveLogBehaviour>("MoveLogBehaviour");
  TypeRegistry::RegisterComponent<RotationLogBehaviour>("RotationLogBehaviour");
  TypeRegistry::RegisterComponent<SpikeBehaviour>("SpikeBehaviour");
  TypeRegistry::RegisterComponent<MoveOrchBehaviour>("MoveOrchBehaviour");
  TypeRegistry::RegisterComponent<StartPointCustom>("StartPointCustom");
  TypeRegistry::RegisterComponent<BattleEffects>("BattleEffects");
  // It plays the battle's events, so it is the battle's to register.
  TypeRegistry::RegisterComponent<GameAudioController>("GameAudioController");
}

// The components that follow the level events, each on its own: an enable
// adds its handlers, the matching disable takes exactly those back, and a
// level manager destroyed before them leaves nothing for them to trip on.
// Run under the sanitizer build to see a fault in the last of these.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "app/level_summary.h"
#include "battle/battle_effects.h"
#include "battle/bot_behaviour.h"
#include "battle/character_behaviour.h"
#include "battle/game_audio_controller.h"
#include "battle/game_controller.h"
#include "battle/level_behaviour.h"
#include "battle/move_log_behaviour.h"
#include "battle/rotation_log_behaviour.h"
#include "battle/spike_behaviour.h"
#include "core/examples/game_manager.h"
#include "core/level_manager.h"
#include "generation/generation_manager_modifier.h"
#include "generation/level_controller.h"
#include "platform/log.h"
#include "platform/scene/world.h"
#include "ui/fill_progress_slider.h"
#include "ui/level_progress_panel.h"

namespace {

// One component under test: a name for the reports and a way to attach it.
struct Listener {
  const char* name;
  // Attaches the component and returns it as its base class, so the tests can toggle it without
  // knowing its type.
  std::function<platform::Component&(platform::SceneObject&)> add;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// shown as raw bytes.
void PrintTo(const Listener& listener, std::ostream* out) { *out << listener.name; }

// The component type is fixed at compile time and the lambda captures nothing, so one table can
// hold entries for unrelated classes.
template <class T>
Listener Of(const char* name) {
  return {name, [](platform::SceneObject& o) -> platform::Component& { return o.AddComponent<T>(); }};
}

// Handlers on each level event, in the manager's order of declaration.
using Counts = std::array<std::size_t, 10>;

// Comparing the whole array rather than a sum also catches a handler taken from one event and left
// on another.
Counts CountsOf(LevelManager& m) {
  return {m.OnLevelInit.Count(),     m.OnLevelAwake.Count(),      m.OnLevelStart.Count(), m.OnLevelPause.Count(),
          m.OnLevelResume.Count(),   m.OnLevelWin.Count(),        m.OnLevelLose.Count(),  m.OnLevelComplete.Count(),
          m.OnLevelChange().Count(), m.OnProgressChange().Count()};
}

class LevelListenerTest : public ::testing::TestWithParam<Listener> {
 protected:
  // The manager is in place and has run a frame before any listener is added, so the first counts
  // a test takes are its baseline.
  LevelListenerTest() {
    platform::Log::SetConsoleEnabled(false);
    manager = &world.CreateObject("LevelManager").AddComponent<LevelManager>();
    world.Frame(1.0f / 60);
  }
  // The console switch is global to the process, so it has to be turned back on for the tests that
  // follow.
  ~LevelListenerTest() override { platform::Log::SetConsoleEnabled(true); }

  platform::World world;
  // Points into the world and is not owned here; it must not be used once the manager's object is
  // destroyed.
  LevelManager* manager = nullptr;
};

TEST_P(LevelListenerTest, EachDisableTakesBackWhatItsEnableAdded) {
  const Counts before = CountsOf(*manager);
  platform::SceneObject& object = world.CreateObject(GetParam().name);
  platform::Component& listener = GetParam().add(object);
  // No frame runs between adding and counting, so the handlers must be attached by the time the
  // add returns.
  const Counts on = CountsOf(*manager);
  // Without this check a component that subscribes to nothing would pass every comparison below.
  ASSERT_NE(on, before) << "listens to no level event";
  // The second round shows drift: if a disable left one handler behind, a count of 1 would come
  // back as 2.
  for (int round = 0; round < 2; ++round) {
    listener.SetEnabled(false);
    EXPECT_EQ(CountsOf(*manager), before) << "disabled, round " << round;
    listener.SetEnabled(true);
    EXPECT_EQ(CountsOf(*manager), on) << "enabled again, round " << round;
    // This reaches the component through its object, while its own enabled setting stays on.
    object.SetActive(false);
    EXPECT_EQ(CountsOf(*manager), before) << "deactivated, round " << round;
    object.SetActive(true);
    EXPECT_EQ(CountsOf(*manager), on) << "activated again, round " << round;
  }
  platform::Destroy(object);
  // The counts are read after one more frame, so removal may happen during that frame.
  world.Frame(1.0f / 60);
  EXPECT_EQ(CountsOf(*manager), before) << "destroyed";
}

// As at shutdown or when the scene holding the manager goes first.
TEST_P(LevelListenerTest, ALevelManagerDestroyedFirstLeavesItsListenersSafe) {
  platform::SceneObject& object = world.CreateObject(GetParam().name);
  platform::Component& listener = GetParam().add(object);
  world.Frame(1.0f / 60);
  // From here on the manager pointer dangles; only the listener and its object are touched.
  platform::Destroy(manager->Owner());
  world.Frame(1.0f / 60);
  // Disabling has to cope with events that are already gone, and enabling with finding no manager.
  // Nothing is asserted: the test passes by reaching its end.
  listener.SetEnabled(false);
  listener.SetEnabled(true);
  world.Frame(1.0f / 60);
  platform::Destroy(object);
  world.Frame(1.0f / 60);
  world.Quit();
}

// The last argument names each case after its component instead of a bare index, so the names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Listeners, LevelListenerTest,
    ::testing::Values(Of<LevelBehaviour>("LevelBehaviour"), Of<CharacterBehaviour>("CharacterBehaviour"),
                      Of<BotBehaviour>("BotBehaviour"), Of<GameController>("GameController"),
                      Of<MoveLogBehaviour>("MoveLogBehaviour"), Of<SpikeBehaviour>("SpikeBehaviour"),
                      Of<RotationLogBehaviour>("RotationLogBehaviour"), Of<LevelController>("LevelController"),
                      Of<Hypercasual::Core::AmountGenerationModifier>("AmountGenerationModifier"),
                      Of<app::LevelSummary>("LevelSummary"), Of<GameAudioController>("GameAudioController"),
                      Of<BattleEffects>("BattleEffects"),
                      Of<Hypercasual::Core::LevelProgressPanel>("LevelProgressPanel"),
                      Of<Hypercasual::Core::FillProgressSlider>("FillProgressSlider"),
                      Of<Hypercasual::Examples::GameManager>("GameManager")),
    [](const ::testing::TestParamInfo<Listener>& param) { return std::string(param.param.name); });

}  // namespace

#include "utilities/time_controller.h"

#include "platform/scene/time.h"
#include "platform/scene/world.h"

namespace {

// Puts game time back to normal speed when the freeze ends, whether it runs
// out or is cancelled with its component or object: a freeze at 0 left
// behind would stop the game for good.
class NormalSpeedOnExit {
 public:
  explicit NormalSpeedOnExit(float timeScale) { platform::Time::SetTimeScale(timeScale); }
  ~NormalSpeedOnExit() {
    // Nothing to put back once the world is gone.
    if (platform::World* world = platform::World::CurrentOrNull()) world->SetTimeScale(1.0f);
  }
  NormalSpeedOnExit(const NormalSpeedOnExit&) = delete;
  NormalSpeedOnExit& operator=(const NormalSpeedOnExit&) = delete;
};

}  // namespace

platform::Routine TimeController::TimeFreezeProcess(float timeScale, int frames) {
  NormalSpeedOnExit freeze(timeScale);
  for (int i = 0; i < frames; ++i) co_await platform::NextFrame{};
}

platform::Routine TimeController::TimeFreezeProcess(float timeScale, float durationInSeconds) {
  NormalSpeedOnExit freeze(timeScale);
  co_await platform::WaitRealSeconds{durationInSeconds};
}

#include "app/level_summary.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/battle_view.h"
#include "battle/bot_behaviour.h"
#include "battle/level_behaviour.h"
#include "core/level_info.h"
#include "core/level_manager.h"
#include "platform/device/preference_store.h"
#include "platform/scene/time.h"

namespace app {
namespace {

// The name of the level object built for `level`: the template's name.
std::string TemplateOf(int level) {
  for (platform::Scene* scene : platform::World::Current().Scenes()) {
    for (std::size_t i = 0; i < scene->RootCount(); ++i) {
      for (LevelInfo* info : scene->Root(i).GetComponentsInChildren<LevelInfo>(true)) {
        if (info->Level() == level) return info->Owner().Name();
      }
    }
  }
  return "";
}

// Rounded to thousandths so that the line reads the same on every machine.
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

}  // namespace

void LevelSummary::OnEnabled() {
  LevelManager* m = LevelManager::Instance();
  if (!m) return;
  subscriptions_ = {m->OnLevelStart.Connect(this, &LevelSummary::HandleStart),
                    m->OnLevelWin.Connect(this, &LevelSummary::HandleResult),
                    m->OnLevelLose.Connect(this, &LevelSummary::HandleResult),
                    m->OnLevelComplete.Connect(this, &LevelSummary::HandleComplete)};
}

void LevelSummary::OnDisabled() { subscriptions_.Clear(); }

void LevelSummary::HandleStart() {
  atStart = BattleStats::Current();
  startTime = platform::World::Current().GameTime();
  resultTime = startTime;
  playing = true;
  float progress = LevelManager::Instance() ? LevelManager::Instance()->Progress() : 0.5f;
  progressMin = progressMax = progressBest = progress;
  peakPlayers = peakBots = 0;
  firstBack = -1;
  startPhysicsTime = platform::World::Current().PhysicsTime();
  // The level being played stays the same until its result; looking it up
  // walks the whole scene, too much for every step.
  level_ = CurrentLevel();
  bots_ = level_ ? BotsOf(*level_) : nullptr;
  // Characters placed in the level had their first frame before the start.
  playersAtStart = level_ ? level_->Players() : 0;
  botsAtStart = bots_ ? bots_->Bots() : 0;
}

void LevelSummary::HandleResult() {
  OnAfterFrame();  // the strike itself: the log's last place and the crowds at the end
  playing = false;
  resultTime = platform::World::Current().GameTime();
}

void LevelSummary::OnAfterFrame() {
  stepsSinceLook = 0;
  LevelManager* m = LevelManager::Instance();
  if (!playing || !m) return;
  Look(m->Progress());
}

void LevelSummary::Look(float progress) {
  progressMin = std::min(progressMin, progress);
  progressMax = std::max(progressMax, progress);
  if (LevelBehaviour* level = level_.Get()) peakPlayers = std::max(peakPlayers, level->Players());
  if (BotBehaviour* bots = bots_.Get()) peakBots = std::max(peakBots, bots->Bots());
}

// The move back is looked for on every physics step, where the log moves,
// so its moment does not depend on the frame rate.
void LevelSummary::OnPhysicsStep() {
  // A step that follows another in the same frame: the look a frame between
  // them would have had, so a long frame misses no peak and no closest call.
  const bool lookDue = stepsSinceLook > 0;
  ++stepsSinceLook;
  if (!playing) return;
  LevelBehaviour* level = level_.Get();
  // Seen as a frame would see it, with the log's speed limit applied (after
  // a step earlier in the same frame the log has not been held yet).
  std::optional<float> seen = level && level->log ? level->ProgressAt(level->log->HeldPosition()) : std::nullopt;
  if (!seen) {
    if (lookDue && LevelManager::Instance()) Look(LevelManager::Instance()->Progress());
    return;
  }
  float progress = std::clamp(*seen, 0.0f, 1.0f);
  if (lookDue) Look(progress);
  if (firstBack >= 0) return;
  progressBest = std::max(progressBest, progress);
  if (progress < progressBest - BACK_STEP) firstBack = platform::World::Current().PhysicsTime() - startPhysicsTime;
}

void LevelSummary::HandleComplete() {
  LevelManager* m = LevelManager::Instance();
  if (!m) return;
  bool won = m->LevelState() == LevelManager::LevelStateType::Won;
  ++completed;
  wins += won ? 1 : 0;
  if (report) {
    const BattleStats& now = BattleStats::Current();
    nlohmann::json line = {
        {"level", m->Level()},
        {"template", TemplateOf(m->Level())},
        {"result", won ? "won" : "lost"},
        {"seconds", Rounded(resultTime - startTime)},
        {"playerCharacters", now.playerCharacters - atStart.playerCharacters + playersAtStart},
        {"botCharacters", now.botCharacters - atStart.botCharacters + botsAtStart},
        {"merges", now.merges - atStart.merges},
        {"splits", now.splits - atStart.splits},
        {"falls", now.falls - atStart.falls},
        {"progressMin", Rounded(progressMin)},
        {"progressMax", Rounded(progressMax)},
        {"peakPlayers", peakPlayers},
        {"peakBots", peakBots},
        {"firstBackSeconds", firstBack < 0 ? nlohmann::json(nullptr) : nlohmann::json(Rounded(firstBack))},
    };
    waiting.push_back(line.dump());
  }
  ++held;
}

void LevelSummary::OnFrame() {
  platform::PreferenceStore& prefs = platform::World::Current().Preferences();
  // A write that failed keeps failing at every frame: stop rather than play on
  // unsaved, whatever the write was for (a level, or the coins of a win).
  if (prefs.HasPendingChanges() && !prefs.LastWriteError().empty() && quitAfter > 0) {
    if (stoppedBy.empty()) stoppedBy = prefs.LastWriteError();
    platform::Application::Quit();
    return;
  }
  if (held == 0) return;
  // The result is told only once the next "Level" is on disk: the world
  // writes the preferences at the end of the frame that changed them.
  if (prefs.HasPendingChanges()) return;
  for (const std::string& line : waiting) report(line);
  waiting.clear();
  told += held;
  held = 0;
  if (quitAfter > 0 && told >= quitAfter) platform::Application::Quit();
}

}  // namespace app

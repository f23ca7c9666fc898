#include "app/game_runs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "app/asset_watch.h"
#include "app/autoplayer.h"
#include "app/battle_view.h"
#include "app/dev_toggle_holder.h"
#include "app/game_session.h"
#include "app/level_summary.h"
#include "battle/battle_stats.h"
#include "battle/level_behaviour.h"
#include "core/input_manager.h"
#include "core/input_panel.h"
#include "core/level_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/device/haptics.h"
#include "platform/log.h"
#include "platform/output_file.h"
#include "platform/web/browser.h"
#include "platform/window/game_window.h"

namespace app {
namespace {

// Game seconds a level may take before a headless run counts as stuck.
constexpr double MAX_SECONDS_PER_LEVEL = 600.0;

LevelSummary& AddPlayers(platform::World& world, const Options& options, bool autoplay, const Report& report,
                         platform::AdOverlay* ad = nullptr) {
  platform::SceneObject& object = world.CreateObject("Autoplay");
  if (autoplay) {
    auto& player = object.AddComponent<Autoplayer>();
    if (!options.player.empty()) player.profileName = options.player;
    player.profileSeed = options.seed;
    player.adOverlay = ad;
  }
  if (options.holdDevToggles) object.AddComponent<DevToggleHolder>();
  auto& summary = object.AddComponent<LevelSummary>();
  summary.quitAfter = options.levels;
  if (options.summary) {
    summary.report = report;
  } else {
    summary.report = [report](const std::string& json) { report("level completed: " + json); };
  }
  return summary;
}

// --watch: edits under the assets folder rebuild the level being played.
void AddWatch(platform::World& world, GameSession& session, const Options& options, Autoplayer* player) {
  auto& watch = world.CreateObject("AssetWatch").AddComponent<AssetWatch>();
  watch.session = &session;
  watch.player = player;
  watch.templateName = options.templateName;
}

// An output named on the command line (--audio-out, --screenshot) must be a
// file that can be replaced, or nothing yet, and not the preference file:
// refused before anything is played, opened or made.
bool UsableOutput(const char* option, const std::string& path, const Options& options, bool usePlayerFile,
                  std::string& error) {
  platform::OutputTarget target;
  std::string problem;
  if (!platform::ResolveOutput(path, target, problem)) {
    error = std::string(option) + ": the path '" + path + "' " + problem;
    return false;
  }
  std::filesystem::path prefs = options.prefsPath;
  if (prefs.empty() && usePlayerFile && options.startLevel == 0) prefs = GameSession::PlayerFile(options.sceneName);
  if (prefs.empty()) return true;
  platform::OutputTarget prefsTarget;
  if (!platform::ResolveOutput(prefs, prefsTarget, problem) && prefsTarget.path.empty()) prefsTarget.path = prefs;
  if (platform::SameOutput(target, prefsTarget)) {
    error = std::string(option) + ": '" + path + "' is the preference file" +
            (options.prefsPath.empty() ? "" : " given with --prefs") + "; the one would replace the other";
    return false;
  }
  return true;
}

// After the last write: true when everything the run changed is on disk;
// otherwise says so plainly.
bool ProgressSaved(GameSession& session) {
  platform::PreferenceStore& prefs = session.Preferences();
  if (prefs.IsMemoryOnly() || !prefs.HasPendingChanges()) return true;
  platform::Log::Error("Progress could not be saved to '" + prefs.Path().string() + "' (" + prefs.LastWriteError() +
                       "): the changes of this run are lost");
  return false;
}

// The seed a window plays, said in the log when it came from the clock so
// that a battle worth seeing again can be replayed.
Options WithWindowSeed(const Options& options) {
  Options o = options;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  o.seed = WindowSeed(options,
                      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  if (!options.seedGiven) {
    platform::Log::Info("seed " + std::to_string(o.seed) + " from the clock; --seed " + std::to_string(o.seed) +
                        " plays these draws again");
  }
  return o;
}

}  // namespace

std::uint32_t WindowSeed(const Options& options, std::uint64_t clockNanoseconds) {
  if (options.seedGiven) return options.seed;
  // Mixed (splitmix64's finaliser), so launches a moment apart get seeds far apart.
  std::uint64_t z = clockNanoseconds + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z ^ (z >> 32));
}

FrameClock::FrameClock(int frameRate, double jitter, std::uint32_t seed)
    : period_(1.0 / (frameRate > 0 ? frameRate : DEFAULT_FRAME_RATE)),
      jitter_(jitter),
      generator_(seed ^ 0x9e3779b9u) {}

float FrameClock::Next() {
  if (jitter_ <= 0) return static_cast<float>(period_);
  // Drawn from the raw generator output: the same on every standard library.
  double u = static_cast<double>(generator_()) / 4294967295.0 * 2.0 - 1.0;
  return static_cast<float>(period_ * std::exp2(jitter_ * u));
}

int RunHeadless(const Options& options, const Report& report) {
  Options o = options;
  if (o.levels == 0) o.levels = 1;
  std::string error;
  if (!o.audioOutPath.empty() && !UsableOutput("--audio-out", o.audioOutPath, o, false, error)) {
    platform::Log::Error(error);
    return 1;
  }
  GameSession session(o, false);
  platform::AudioSystem& audio = platform::AudioSystem::Current();
  if (!o.audioOutPath.empty() && !audio.WriteToFile(o.audioOutPath, error)) {
    platform::Log::Error(error);
    return 1;
  }
  if (!session.Start(error)) {
    platform::Log::Error(error);
    return 1;
  }
  platform::World& world = session.World();
  LevelSummary& summary = AddPlayers(world, o, true, report);
  platform::Handle<LevelSummary> alive(&summary);
  if (o.watch) AddWatch(world, session, o, summary.Owner().GetComponent<Autoplayer>());

  FrameClock clock(o.frameRate, o.frameJitter, o.seed);
  const double maxSeconds = MAX_SECONDS_PER_LEVEL * o.levels;
  // A recording that can no longer be written stops the run: it is an error either way.
  while (!world.QuitRequested() && world.GameTime() < maxSeconds && !audio.FileFailed()) world.Frame(clock.Next());
  bool finished = world.QuitRequested();
  // Read before the quit takes the summary away with its scene.
  const std::string stoppedBy = alive ? alive->StoppedBy() : std::string();
  const int told = alive ? alive->Told() : 0;
  world.Quit();
  if (!audio.CloseFile(&error)) {
    platform::Log::Error(error);
    return 1;
  }
  if (!finished) {
    platform::Log::Error("the headless run did not finish its levels within " +
                         std::to_string(static_cast<int>(MAX_SECONDS_PER_LEVEL)) + " game seconds each");
    return 1;
  }
  bool saved = ProgressSaved(session);
  if (!stoppedBy.empty()) {
    // Even if a last write at quit went through, the run did not do what it was asked.
    platform::Log::Error("the run stopped after " + std::to_string(told) + " of " + std::to_string(o.levels) +
                         " levels: progress could not be saved (" + stoppedBy + ")");
    return 1;
  }
  return saved ? 0 : 1;
}

namespace {

// The browser's game: everything the page's frame loop needs, kept for the
// life of the page (the loop outlives RunWindowed's stack).
struct BrowserGame {
  Options options;
  std::unique_ptr<GameSession> session;
  platform::GameWindow window;
  int frame = 0;
  bool hidden = false;
  bool resumed = true;
  // Frames of exactly 1/60 s per animation frame, as a headless run has
  // them (LOGJAM_FIXED_FRAMES, for tests); 0: one frame of real time.
  int fixedFrames = 0;
  // The browser test's view into the game after each animation frame (LOGJAM_PROBE).
  bool probe = false;
};

// What the browser test reads after an animation frame: the frames run, the
// last one's phases, the input the game sees and what it did with it.
std::string ProbeLine(const BrowserGame& game, platform::World& world) {
  const platform::FrameTiming& timing = world.LastFrameTiming();
  InputManager* input = InputManager::Instance();
  Hypercasual::Core::InputPanel* panel = input ? input->InputPanel() : nullptr;
  glm::vec2 pointer = panel ? panel->GetCurrentInputScreenPosition() : glm::vec2(0);
  LevelBehaviour* level = CurrentLevel();
  float spawnX = level && level->spawnPointPlayer ? level->spawnPointPlayer->GetTransform().Position().x : 0.0f;
  LevelManager* levels = LevelManager::Instance();
  char line[320];
  std::snprintf(line, sizeof line,
                "{\"frame\":%d,\"physicsMs\":%.3f,\"updateMs\":%.3f,\"renderMs\":%.3f,\"held\":%s,"
                "\"pointer\":[%.1f,%.1f],\"spawnX\":%.3f,\"players\":%d,\"state\":%d}",
                game.frame, timing.physicsSeconds * 1000.0, timing.updateSeconds * 1000.0,
                timing.renderSeconds * 1000.0, input && input->HasInputStarted() ? "true" : "false", pointer.x,
                pointer.y, spawnX, BattleStats::Current().playerCharacters,
                levels ? static_cast<int>(levels->LevelState()) : -1);
  return line;
}

int FixedFramesFromEnvironment() {
  const char* text = std::getenv("LOGJAM_FIXED_FRAMES");
  if (!text || !*text) return 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1 || n > 64) {
    platform::Log::Warning(std::string("LOGJAM_FIXED_FRAMES should be a whole number from 1 to 64, not \"") + text +
                           "\"; playing in real time");
    return 0;
  }
  return static_cast<int>(n);
}

// One animation frame of the page; false once the game is over.
bool BrowserFrame(BrowserGame& game, double seconds) {
  // Hidden: nothing moves until the tab is shown again.
  if (game.hidden) return true;
  platform::World& world = game.session->World();
  float fallback = 1.0f / static_cast<float>(world.TargetFrameRate() > 0 ? world.TargetFrameRate() : 60);
  float dt = game.resumed ? fallback : static_cast<float>(seconds);
  game.resumed = false;
  game.window.PumpEvents();
  int frames = game.fixedFrames > 0 ? game.fixedFrames : 1;
  if (game.fixedFrames > 0) dt = 1.0f / 60.0f;
  for (int i = 0; i < frames && !world.QuitRequested(); ++i) {
    // Only the last of several frames is drawn: the others would never be seen.
    bool drawn = i == frames - 1 || game.frame + 1 == game.options.frames;
    if (!drawn) game.window.Detach();
    world.Frame(dt);
    if (!drawn) game.window.Attach(world);
    ++game.frame;
    if (game.frame == 1) platform::web::NotifyPage("first-frame", "");
    if (!game.options.screenshotPath.empty() && game.frame == game.options.frames) {
      // The page reads the canvas now, while this frame's pixels are in it.
      platform::web::NotifyPage("screenshot", game.options.screenshotPath);
    }
  }
  game.window.SwapAndPace();
  if (game.probe) platform::web::NotifyPage("probe", ProbeLine(game, world));
  bool done = world.QuitRequested() ||
              (!game.options.screenshotPath.empty() && game.options.levels == 0 && game.frame >= game.options.frames);
  if (!done) return true;
  world.Quit();
  game.window.Close();
  int code = game.session->Preferences().HasPendingChanges() && !game.session->Preferences().IsMemoryOnly() ? 1 : 0;
  platform::web::NotifyPage("exit", std::to_string(code));
  return false;
}

int RunInBrowser(const Options& options, const Report& report) {
  auto* game = new BrowserGame;
  game->options = options;
  game->fixedFrames = FixedFramesFromEnvironment();
  const char* probe = std::getenv("LOGJAM_PROBE");
  game->probe = probe && std::string(probe) == "1";
  if (game->fixedFrames > 0) {
    platform::Log::Info(std::to_string(game->fixedFrames) + " frames of 1/60 s per animation frame");
  }
  game->session = std::make_unique<GameSession>(options, true);
  std::string error;
  if (!game->session->Start(error)) {
    platform::Log::Error(error);
    platform::web::NotifyPage("exit", "1");
    return 1;
  }
  platform::WindowSettings settings;
  settings.resizable = true;  // the page's layout gives the canvas its size
  if (!game->window.Open(settings, error)) {
    platform::Log::Error("cannot open the window: " + error);
    platform::web::NotifyPage("exit", "1");
    return 1;
  }
  platform::World& world = game->session->World();
  game->window.Attach(world);
  if (game->probe) world.RequestFrameTiming();
  // The page's audio starts suspended; the first touch or key starts it.
  if (!platform::AudioSystem::Current().OpenDevice(error)) platform::Log::Info(error + "; playing without sound");
  platform::Haptics::SetPatternOutput(platform::web::Vibrate);
  if (options.autoplay || options.summary || options.levels > 0) AddPlayers(world, options, options.autoplay, report);
  game->hidden = platform::web::PageHidden();
  platform::web::OnVisibilityChange([game](bool hidden) {
    if (hidden) {
      // A finger down when the tab went away is let go, as on losing focus.
      game->window.LoseFocus();
      game->session->Preferences().Flush();
    } else {
      game->resumed = true;
    }
    game->hidden = hidden;
  });
  platform::web::NotifyPage("started", "");
  platform::web::RunAnimationFrames([game](double seconds) { return BrowserFrame(*game, seconds); });
  return 0;
}

}  // namespace

int RunWindowed(const Options& given, const Report& report) {
  const Options options = WithWindowSeed(given);
  if (platform::web::InBrowser()) return RunInBrowser(options, report);
  std::string error;
  if (!options.screenshotPath.empty() && !UsableOutput("--screenshot", options.screenshotPath, options, true, error)) {
    platform::Log::Error(error);
    return 1;
  }
  // The assets are read and checked while the window opens: SDL, the X
  // server and OpenGL take as long as the reading.
  AssetPreload preload(options);
  // The window first: a start that cannot show one makes, locks or reads no
  // preference file.
  platform::GameWindow window;
  platform::WindowSettings settings;
  if (options.windowWidth > 0) {
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
  }
  if (!window.Open(settings, error)) {
    if (error.rfind(platform::NO_DISPLAY_ERROR, 0) == 0) {
      platform::Log::Error(error +
                           ". Play without a window with --headless (the built-in player plays), or "
                           "start a display first (for instance xvfb-run -a logjam ...).");
    } else {
      platform::Log::Error("cannot open the window: " + error);
    }
    return 1;
  }
  GameSession session(options, true, &preload);
  if (!session.Start(error)) {
    platform::Log::Error(error);
    return 1;
  }
  platform::World& world = session.World();
  window.Attach(world);
  // Without a sound card the game plays on in silence, exactly as it would
  // with one. SDL may take a tenth of a second finding an audio back end:
  // that runs while the first frames are drawn. (Started before the scene
  // loads it would hold the window's start, which waits on the same lock.)
  platform::AudioSystem::Current().OpenDeviceInBackground(
      [](const std::string& reason) { platform::Log::Info(reason + "; playing without sound"); });
  Autoplayer* player = nullptr;
  if (options.autoplay || options.summary || options.levels > 0 || options.holdDevToggles) {
    player = AddPlayers(world, options, options.autoplay, report, &window.Ad()).Owner().GetComponent<Autoplayer>();
  }
  if (options.watch) AddWatch(world, session, options, player);

  platform::WindowLoopOptions loop;
  loop.screenshotPath = options.screenshotPath;
  loop.frameRate = options.frameRate;
  // For pictures of a given moment (scripts/screenshots): game time by frames, not by the clock.
  const char* fixedSteps = std::getenv("LOGJAM_FIXED_STEPS");
  loop.fixedSteps = fixedSteps && std::string(fixedSteps) == "1";
  if (!options.screenshotPath.empty()) {
    loop.frames = options.frames;
    loop.screenshotFrame = options.frames;
  }
  bool ok = platform::RunWindowLoop(world, window, loop, error);
  world.Quit();
  // SDL's subsystems start and stop one at a time: a card still opening
  // must be settled before the window's video goes.
  platform::AudioSystem::Current().CloseDevice();
  window.Close();
  if (!ok) {
    platform::Log::Error(error);
    return 1;
  }
  return ProgressSaved(session) ? 0 : 1;
}

}  // namespace app

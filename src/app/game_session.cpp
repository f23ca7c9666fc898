#include "app/game_session.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "app/asset_check.h"
#include "app/register_types.h"
#include "app/template_choice.h"
#include "core/level_tracker.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path();
}

}  // namespace

std::string FindAssetsFolder(const std::string& explicitPath) {
  if (!explicitPath.empty()) return explicitPath;
  std::error_code ec;
  fs::path folder = ProgramFolder();
  for (int up = 0; up < 3 && !folder.empty(); ++up, folder = folder.parent_path()) {
    fs::path candidate = folder / "assets";
    if (fs::is_directory(candidate, ec)) return candidate.string();
  }
#ifdef LOGJAM_INSTALLED_ASSETS
  // Installed: <prefix>/bin/logjam finds <prefix>/share/logjam/assets.
  if (!ProgramFolder().empty()) {
    fs::path installed = ProgramFolder() / LOGJAM_INSTALLED_ASSETS;
    if (fs::is_directory(installed, ec)) return installed.lexically_normal().string();
  }
#endif
#if defined(__EMSCRIPTEN__)
  // The page packs them at the root of its file system.
  if (fs::is_directory("/assets", ec)) return "/assets";
#endif
#ifdef LOGJAM_SOURCE_DIR
  fs::path source = fs::path(LOGJAM_SOURCE_DIR) / "assets";
  if (fs::is_directory(source, ec)) return source.string();
#endif
  return {};
}

AssetPreload::AssetPreload(const Options& options)
    : assets_(std::make_unique<platform::AssetDatabase>(FindAssetsFolder(options.assetsPath))) {
  // Registered before the reading starts: from here on only read.
  RegisterTypes();
  if (assets_->Root().empty()) return;
  const bool mainScene = GameSession::ScenePath(options.sceneName) == GameSession::MAIN_SCENE;
  // The check reads every template and scene, the one the session plays with them.
  thread_ = std::thread([this, mainScene] {
    try {
      faults_ = CheckBeforeStart(*assets_, mainScene);
    } catch (...) {
      failure_ = std::current_exception();
    }
  });
}

AssetPreload::~AssetPreload() {
  if (thread_.joinable()) thread_.join();
}

void AssetPreload::Finish() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

std::string GameSession::ScenePath(const std::string& sceneName) {
  return sceneName.empty() ? std::string(MAIN_SCENE) : "scenes/" + sceneName + ".scene.json";
}

std::filesystem::path GameSession::PlayerFile(const std::string& sceneName) {
  std::filesystem::path file = platform::PreferenceStore::DefaultPath();
  if (file.empty() || ScenePath(sceneName) == MAIN_SCENE) return file;
  // Another scene's wins and points are not the player's progress.
  return file.parent_path() / "scenes" / (sceneName + ".prefs.json");
}

GameSession::GameSession(const Options& options, bool usePlayerFile, AssetPreload* preload)
    : scenePath_(ScenePath(options.sceneName)), templateName_(options.templateName) {
  // The reading ends before any of the session is made: the world, the
  // registry and what loading writes (material property names) never see two threads.
  if (preload) {
    preload->Finish();
    assets_ = std::move(preload->assets_);
    checked_ = std::move(preload->faults_);
    preloaded_ = true;
  } else {
    assets_ = std::make_unique<platform::AssetDatabase>(FindAssetsFolder(options.assetsPath));
  }
  std::filesystem::path prefsPath = options.prefsPath;
  // --level N in a window without --prefs keeps nothing, so the player's own
  // progress stays as it was.
  if (prefsPath.empty() && usePlayerFile && options.startLevel == 0) {
    prefsPath = PlayerFile(options.sceneName);
    if (prefsPath.empty()) {
      prefsProblem_ =
          "there is nowhere to keep the player's progress (no home folder is known); give a file with --prefs";
    }
  }
  prefs_ = prefsPath.empty() ? std::make_shared<platform::PreferenceStore>()
                             : std::make_shared<platform::PreferenceStore>(prefsPath);
  // A file that cannot be used was left untouched; progress that cannot be
  // kept is refused at Start, before anything is played.
  if (!prefs_->PathProblem().empty()) {
    prefsProblem_ = (options.prefsPath.empty() ? "" : "--prefs: ") + prefs_->PathProblem();
  }
  // Written before the scene loads, so the level manager reads it on creation.
  if (options.startLevel > 0)
    prefs_->SetInt(Hypercasual::Core::LevelTracker::LEVEL_PLAYER_PREFS_KEY, options.startLevel);
  platform::WorldSettings settings;
  settings.preferences = prefs_;
  settings.seed = options.seed;
  world_ = std::make_unique<platform::World>(settings);
  RegisterTypes();
}

GameSession::~GameSession() {
  if (world_ && !world_->HasQuit()) world_->Quit();
  world_.reset();
  // Assets go after the world: live objects may still point at them until then.
  freshAssets_.clear();
  if (assets_) assets_->Clear();
}

platform::AssetDatabase& GameSession::FreshAssets() {
  freshAssets_.push_back(std::make_unique<platform::AssetDatabase>(assets_->Root()));
  return *freshAssets_.back();
}

bool GameSession::Start(std::string& error) {
  if (!prefsProblem_.empty()) {
    error = prefsProblem_;
    return false;
  }
  if (assets_->Root().empty()) {
    error = "no assets folder found; give one with --assets DIR";
    return false;
  }
  // What would fail later in play (an empty catalogue, a level that cannot
  // end, a template copied into itself) is refused now, naming the file, as
  // the asset check refuses it. Only the game's own scene has the game's contract.
  std::vector<std::string> faults =
      preloaded_ ? std::move(checked_) : CheckBeforeStart(*assets_, scenePath_ == MAIN_SCENE);
  if (!faults.empty()) {
    error = faults[0];
    for (std::size_t i = 1; i < faults.size(); ++i) error += "\n" + faults[i];
    return false;
  }
  if (!assets_->LoadScene(*world_, scenePath_, &error)) return false;
  return templateName_.empty() || PlayOnlyTemplate(*assets_, templateName_, error);
}

}  // namespace app

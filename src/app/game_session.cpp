#include "app/game_session.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/register_types.h"
#include "app/template_choice.h"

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
#ifdef LOGJAM_SOURCE_DIR
  fs::path source = fs::path(LOGJAM_SOURCE_DIR) / "assets";
  if (fs::is_directory(source, ec)) return source.string();
#endif
  return {};
}

GameSession::GameSession(const Options& options, bool usePlayerFile) : templateName_(options.templateName) {
  if (!options.prefsPath.empty()) {
    prefs_ = std::make_shared<platform::PreferenceStore>(options.prefsPath);
  } else if (usePlayerFile) {
    prefs_ = std::make_shared<platform::PreferenceStore>(platform::PreferenceStore::DefaultPath());
  } else {
    prefs_ = std::make_shared<platform::PreferenceStore>();
  }
  platform::WorldSettings settings;
  settings.preferences = prefs_;
  settings.seed = options.seed;
  world_ = std::make_unique<platform::World>(settings);
  RegisterTypes();
  assets_.SetRoot(FindAssetsFolder(options.assetsPath));
}

GameSession::~GameSession() {
  if (world_ && !world_->HasQuit()) world_->Quit();
  world_.reset();
  // Assets go after the world: live objects may still point at them until then.
  assets_.Clear();
}

bool GameSession::Start(std::string& error) {
  if (assets_.Root().empty()) {
    error = "no assets folder found; give one with --assets DIR";
    return false;
  }
  if (!assets_.LoadScene(*world_, MAIN_SCENE, &error)) return false;
  return templateName_.empty() || PlayOnlyTemplate(assets_, templateName_, error);
}

}  // namespace app

// One run of the game: the world with its preference store and seed, the
// asset database, and the main scene loaded from it. The window and the
// headless loop both drive a session.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "platform/assets/asset_database.h"
#include "platform/device/preference_store.h"
#include "platform/scene/world.h"

namespace app {

// The assets folder: `explicitPath` when given, otherwise the first of
// <program folder>/assets, its parent's and grandparent's, and the source
// tree's. Empty when none exists.
std::string FindAssetsFolder(const std::string& explicitPath);

// The assets a session starts from, read and checked on a thread of their
// own while the window and its OpenGL open: neither waits for the other. It
// reads only the assets folder (no preference file), so a window that does
// not open has cost nothing but that reading. A session given one takes it
// over and starts from it exactly as from its own reading.
class AssetPreload {
 public:
  explicit AssetPreload(const Options& options);
  ~AssetPreload();
  AssetPreload(const AssetPreload&) = delete;
  AssetPreload& operator=(const AssetPreload&) = delete;

 private:
  friend class GameSession;
  // Waits for the reading; a fault that stopped it is rethrown here.
  void Finish();

  std::unique_ptr<platform::AssetDatabase> assets_;
  std::vector<std::string> faults_;
  std::exception_ptr failure_;
  std::thread thread_;
};

class GameSession {
 public:
  static constexpr const char* MAIN_SCENE = "scenes/main.scene.json";
  // The asset path of a scene named on the command line; the main scene for "".
  static std::string ScenePath(const std::string& sceneName);

  // The file a window keeps a scene's preferences in without --prefs: the
  // player's own for the main scene, one of its own for any other. Empty
  // when no home folder is known.
  static std::filesystem::path PlayerFile(const std::string& sceneName);

  // `usePlayerFile`: without --prefs, keep preferences in the player's own
  // file (the window) rather than in memory (headless runs). The file is
  // opened (and locked) now; Start refuses one that cannot be used. With
  // `preload` (made from the same options), the session waits for its
  // reading and takes its database over.
  GameSession(const Options& options, bool usePlayerFile, AssetPreload* preload = nullptr);
  ~GameSession();
  GameSession(const GameSession&) = delete;

  // Loads the scene the options name (the main scene by default) and, with
  // --template, keeps the level chain to that template. On failure says why
  // in `error`.
  bool Start(std::string& error);

  platform::World& World() { return *world_; }
  platform::AssetDatabase& Assets() { return *assets_; }
  platform::PreferenceStore& Preferences() { return *prefs_; }
  // A second database over the same folder, read afresh (--watch builds
  // edited levels from one); kept, like the first, until after the world.
  platform::AssetDatabase& FreshAssets();

 private:
  std::shared_ptr<platform::PreferenceStore> prefs_;
  std::unique_ptr<platform::World> world_;
  // Held by pointer: a preload's database is taken over without moving the
  // objects its assets point back at it from.
  std::unique_ptr<platform::AssetDatabase> assets_;
  std::vector<std::unique_ptr<platform::AssetDatabase>> freshAssets_;
  // What the start refuses, when a preload has checked already.
  std::vector<std::string> checked_;
  bool preloaded_ = false;
  std::string prefsProblem_;  // the preferences cannot be kept where they should be
  std::string scenePath_;
  std::string templateName_;
};

}  // namespace app

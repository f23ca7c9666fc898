// --watch: a level designer's edits come into play without a restart. When a
// file under the assets folder changes, the whole folder is checked as
// --check-assets checks it; a good edit rebuilds the current level (same
// level number) from the new files, a bad one is reported on the log (the
// console and standard error) and the last good level plays on.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace app {

class Autoplayer;
class GameSession;

// What the files under a folder looked like at one moment: each regular
// file's path with its modification time and size.
class FolderSnapshot {
 public:
  static FolderSnapshot Take(const std::filesystem::path& root);
  // The files added, removed or changed between `older` and this one.
  std::vector<std::string> ChangedSince(const FolderSnapshot& older) const;

 private:
  struct Stamp {
    std::int64_t modified = 0;
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  std::map<std::string, Stamp> files_;
};

class AssetWatch : public platform::Component {
 public:
  // Wall-clock seconds between two looks at the folder (a headless run
  // plays many game seconds in one). 0: every frame.
  double pollSeconds = 0.25;

  // Set by whoever adds it; the session keeps the databases of the rebuilt levels.
  GameSession* session = nullptr;
  // The built-in player, told when the level under its finger is replaced.
  Autoplayer* player = nullptr;
  // --template: the name to keep playing from the new catalogue.
  std::string templateName;

  // Looks at the folder now; true when a changed folder rebuilt the level.
  bool CheckNow();
  // Rebuilds made and edits refused so far.
  int Rebuilds() const { return rebuilds_; }
  int Refusals() const { return refusals_; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool Rebuild(std::string& error);

  FolderSnapshot last_;
  std::chrono::steady_clock::time_point nextLook_{};
  std::string cataloguePath_;
  int rebuilds_ = 0;
  int refusals_ = 0;
};

}  // namespace app

// The preference store as the browser build compiles it, run by node with a
// stand-in for the page's storage (tests/tools/web_preferences_test.py).
// The browser's file system differs from the desktop's (no locks, its own
// umask and permissions), so the store's writes are checked there too.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/device/preference_store.h"
#include "platform/log.h"

namespace platform {
// The log names objects through the scene model, which this program leaves out.
std::string LogContextName(const Object&) { return ""; }
}  // namespace platform

namespace {

namespace fs = std::filesystem;
int failures = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
  }
}

}  // namespace

int main() {
  const fs::path path = platform::PreferenceStore::DefaultPath();
  {
    platform::PreferenceStore store(path);
    Check(store.PathProblem().empty(), "the page's file is used: " + store.PathProblem());
    // Every level's save, not only the first.
    for (int level = 2; level <= 4; ++level) {
      store.SetInt("Level", level);
      Check(store.Flush(), "save of level " + std::to_string(level) + ": " + store.LastWriteError());
    }
    // The page is one process: a second store on the file takes no lock.
    platform::PreferenceStore second(path);
    Check(second.PathProblem().empty(), "a second store on the file: " + second.PathProblem());
    Check(second.GetInt("Level") == 4, "a second store reads what the first wrote");
  }
  struct stat info {};
  Check(::stat(path.c_str(), &info) == 0 && (info.st_mode & 0600) == 0600,
        "the written file can be read and written again (mode " + std::to_string(info.st_mode & 07777) + ")");
  int beside = 0;
  for (const auto& entry : fs::directory_iterator(path.parent_path())) beside += entry.path() != path;
  Check(beside == 0, "nothing is left beside the file");
  // A reload starts with an empty file system: the file comes back from the page's storage.
  fs::remove(path);
  {
    platform::PreferenceStore store(path);
    Check(store.GetInt("Level") == 4, "the level comes back from the page's storage");
    store.SetInt("Level", 5);
    Check(store.Flush(), "a save after the reload: " + store.LastWriteError());
  }
  Check(platform::PreferenceStore(path).GetInt("Level") == 5, "the save after the reload reads back");
  std::printf("%s\n", failures == 0 ? "preferences in the page: all checks passed" : "preferences in the page: FAILED");
  return failures == 0 ? 0 : 1;
}

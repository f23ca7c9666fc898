// Integers and strings by key that persist across launches, kept in one JSON
// file: {"ints": {key: int, ...}, "strings": {key: string, ...}}.
//
// Writes collect in memory and reach the disk on Flush() (the World flushes at
// the end of a frame with changes and at quit). A flush replaces the file
// atomically (platform/output_file.h), so a crash leaves the old or the new
// file, never a mix; a link to the file is followed and its target replaced in
// its own folder, keeping its permissions. A file that cannot be understood is
// moved aside with one warning and play goes on from defaults.
//
// A store on a file holds a lock on it (a ".lock" file beside it) for its
// whole life, so that two processes never share one file. A file that cannot
// be used at all is left untouched and the store keeps its values in memory
// only, with the reason in PathProblem(): not a regular file, unreadable,
// read-only, in a folder that cannot be written, locked by another process,
// or unusable and impossible to move aside. The store logs nothing for it:
// its owner decides (the game refuses to start).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class PreferenceStore {
 public:
  // Name of the file inside the data directory.
  static constexpr const char* FILE_NAME = "prefs.json";

  // Memory only: never touches a file. For tests and headless runs.
  PreferenceStore();
  // Loads `path` now. An empty path gives a memory-only store.
  explicit PreferenceStore(std::filesystem::path path);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  // The moved-from store is left memory only and empty, so it can never
  // write over the file it came from.
  PreferenceStore(PreferenceStore&& other) noexcept;
  PreferenceStore& operator=(PreferenceStore&& other) noexcept;

  // $XDG_DATA_HOME/logjam/prefs.json, or ~/.local/share/logjam/prefs.json
  // when XDG_DATA_HOME is unset, empty or relative. Empty when no home
  // directory can be found.
  static std::filesystem::path DefaultPath();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The file holds UTF-8; ill-formed sequences are replaced by U+FFFD (with a
  // warning) so that what is read back is what the file will hold.
  void SetString(std::string_view key, std::string_view value);

  // Ints and strings are separate maps: one key name may hold one of each.
  bool HasKey(std::string_view key) const;
  // Removes the int and the string of that name.
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes pending changes now. True when nothing is pending afterwards; on
  // failure the error is logged and the changes stay pending for a retry.
  bool Flush();
  bool HasPendingChanges() const { return pending_; }

  // Why the last write failed; empty when the last write succeeded.
  const std::string& LastWriteError() const { return lastError_; }
  // Set when the file cannot be used at all (see above), as a sentence that
  // names it and the reason: the store left it alone and keeps its values in
  // memory only.
  const std::string& PathProblem() const { return pathProblem_; }

  // The path given; empty when memory only.
  const std::filesystem::path& Path() const { return path_; }
  bool IsMemoryOnly() const { return path_.empty(); }

  // The largest file the store reads, and so the largest it writes: skins
  // are the biggest values it holds.
  static constexpr std::size_t MAX_FILE_BYTES = 16u * 1024u * 1024u;

 private:
  class Lock;
  // Finds the file, locks it and reads it; false (the store memory only)
  // when it cannot be used.
  bool Open();
  void Load();
  // The store gives up the file: memory only from here on, for `problem`.
  void GiveUp(std::string problem);
  // Removes what writers killed mid-write left beside the file.
  void RemoveLeftovers() const;
  // Moves a file that could not be used out of the way; `problem` says why.
  void SetAside(const std::string& problem);
  bool WriteFile(std::string& error) const;
  void MarkChanged();

  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, std::string, std::less<>> strings_;
  // Top-level members of the file other than "ints" and "strings", as JSON
  // object text (empty when none), written back unchanged so that a newer
  // build's additions survive a flush by an older one.
  std::string extraMembers_;
  std::filesystem::path path_;
  // Where the file really is (links followed): what is read, locked and replaced.
  std::filesystem::path target_;
  std::shared_ptr<Lock> lock_;
  bool pending_ = false;
  // Last write error logged; a retry every frame that fails the same way
  // stays quiet until a write succeeds.
  std::string lastError_;
  std::string pathProblem_;
};

}  // namespace platform

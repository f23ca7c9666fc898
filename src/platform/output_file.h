// Files the program writes whole: the preference file, a screenshot, a
// recording of the mix. A new version is written beside the file under a
// fresh name (created exclusively, never through a link), synced, and renamed
// over it: a reader sees the old file or the new one, a failed write leaves
// nothing behind, and a link planted beside the file cannot redirect the write.
//
// What may be replaced is a regular file this process may write, reached
// through any links of its last name, or nothing yet in a folder it can
// write. A directory, a pipe or a device is never opened, so nothing blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

// Where a write to a path lands.
struct OutputTarget {
  // The path with the links of its last name followed: the file replaced.
  std::filesystem::path path;
  bool exists = false;
  // When it exists: its permission bits, owner and identity.
  unsigned mode = 0;
  unsigned owner = 0;
  unsigned group = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// Follows the links of `path`'s last name and looks at what is there. False
// when it cannot be replaced; `problem` then says why as the rest of a
// sentence about the path: "is a named pipe, not a file", "is read-only
// (mode 0444)", "cannot be reached (Too many levels of symbolic links)".
bool ResolveOutput(const std::filesystem::path& path, OutputTarget& target, std::string& problem);

// Whether two resolved targets are one file: the same file on disk, or the
// same place for a file not made yet.
bool SameOutput(const OutputTarget& a, const OutputTarget& b);

// "a directory", "a named pipe", "a device", "a socket": what a path that is
// not a regular file is, from its st_mode.
std::string KindOfFile(unsigned mode);

// Makes a rename in `folder` survive a power cut. False, with errno in
// `err`, when the folder cannot be synced.
bool SyncFolder(const std::filesystem::path& folder, int& err);

// Whether `name` (a file name in the target's folder) is one of the
// temporary names an OutputFile for `target` uses, or the single ".tmp" name
// of earlier builds: what a writer killed mid-write leaves behind.
bool IsTemporaryName(const std::filesystem::path& target, const std::string& name);

class OutputFile {
 public:
  OutputFile() = default;
  // An uncommitted file is abandoned: the target stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Resolves `path` (as ResolveOutput) and creates the temporary file beside
  // the target. False, with the reason, when either fails.
  bool Open(const std::filesystem::path& path, std::string& error);
  // Appends. The first failure is kept for Commit; later writes do nothing.
  bool Write(const void* data, std::size_t size);
  // Overwrites bytes already written (a header's lengths).
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Syncs the new file, gives it the target's permissions, renames it over
  // the target and syncs the folder. On a failure before the rename the new
  // file is removed; `error` names the file and the reason.
  bool Commit(std::string& error);
  // Removes the new file; the target stays as it was.
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  // True once a write has failed; FailureReason() says how.
  bool Failed() const { return !failure_.empty(); }
  const std::string& FailureReason() const { return failure_; }
  const std::filesystem::path& Target() const { return target_.path; }

 private:
  void Fail(const char* step, int err);
  // Writes at the end of the file when `offset` is null, else at *offset.
  bool WriteAll(std::uint64_t* offset, const void* data, std::size_t size);

  int fd_ = -1;
  std::filesystem::path temp_;
  OutputTarget target_;
  std::string failure_;
};

}  // namespace platform

#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

// As the system's own path lookup: more links than this is a loop.
constexpr int MAX_LINKS = 40;
constexpr const char* TEMP_SUFFIX = ".tmp";
constexpr std::size_t TEMP_TAG_LENGTH = 6;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ErrnoText(int err) { return std::strerror(err); }

std::string ModeText(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777u);
  return text;
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// The folder must exist and take new names: the rename lands there.
bool FolderTakesFiles(const fs::path& file, std::string& problem) {
  const fs::path folder = FolderOf(file);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    int err = errno;
    problem = err == ENOENT ? "is in a folder that does not exist (" + Quoted(folder) + ")"
                            : "is in a folder that cannot be reached (" + Quoted(folder) + ": " + ErrnoText(err) + ")";
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    problem = "is in " + Quoted(folder) + ", which is not a folder";
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    problem = "is in a folder that cannot be written (" + Quoted(folder) + ": " + ErrnoText(errno) + ")";
    return false;
  }
  return true;
}

// The system's rule for links in shared folders (/tmp): one in a folder
// anyone may write but only owners may delete from is followed only when it
// is this user's or the folder owner's. Otherwise another user could point
// the write at any file this one can write.
bool LinkMayBeFollowed(const fs::path& link, const struct stat& info) {
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid;
}

// Six letters or digits, not from the game's generator: drawing from that
// would change what a seed plays.
std::string TempTag() {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::random_device device;
  std::string tag;
  for (std::size_t i = 0; i < TEMP_TAG_LENGTH; ++i) tag += LETTERS[device() % (sizeof LETTERS - 1)];
  return tag;
}

}  // namespace

bool SyncFolder(const fs::path& folder, int& err) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system cannot sync folders
  err = errno;
  ::close(fd);
  return ok;
}

std::string KindOfFile(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

bool ResolveOutput(const fs::path& path, OutputTarget& target, std::string& problem) {
  target = OutputTarget{};
  if (path.empty()) {
    problem = "is empty";
    return false;
  }
  fs::path at = path;
  // Said when a link was followed, so the message names the file it reached.
  auto through = [&](const std::string& what) {
    return at == path ? what : "leads to " + Quoted(at) + ", which " + what;
  };
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      int err = errno;
      if (err != ENOENT) {
        problem = through("cannot be reached (" + ErrnoText(err) + ")");
        return false;
      }
      target.path = at;
      if (!FolderTakesFiles(at, problem)) {
        problem = through(problem);
        return false;
      }
      return true;
    }
    if (S_ISLNK(info.st_mode)) {
      if (links == MAX_LINKS) {
        problem = "cannot be reached (" + ErrnoText(ELOOP) + ")";
        return false;
      }
      if (!LinkMayBeFollowed(at, info)) {
        problem = through("is a link another user made in a folder anyone may write (" + Quoted(FolderOf(at)) +
                          "); it is not followed");
        return false;
      }
      std::vector<char> text(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
      ssize_t n = ::readlink(at.c_str(), text.data(), text.size());
      if (n < 0 || static_cast<std::size_t>(n) >= text.size()) {
        problem = through("cannot be reached (" + ErrnoText(n < 0 ? errno : ENAMETOOLONG) + ")");
        return false;
      }
      fs::path next(std::string(text.data(), static_cast<std::size_t>(n)));
      at = next.is_absolute() ? next : FolderOf(at) / next;
      continue;
    }
    if (!S_ISREG(info.st_mode)) {
      problem = through("is " + KindOfFile(info.st_mode) + ", not a file");
      return false;
    }
    target.path = at;
    target.exists = true;
    target.mode = info.st_mode & 07777u;
    target.owner = info.st_uid;
    target.group = info.st_gid;
    target.device = info.st_dev;
    target.inode = info.st_ino;
    // Refused even where the system would let this process write it anyway
    // (as root): whoever made it read-only meant it to stay as it is.
    if ((info.st_mode & 0222u) == 0) {
      problem = through("is read-only (mode " + ModeText(info.st_mode) + ")");
      return false;
    }
    if (::access(at.c_str(), W_OK) != 0) {
      problem = through("cannot be written (" + ErrnoText(errno) + ")");
      return false;
    }
    if (!FolderTakesFiles(at, problem)) {
      problem = through(problem);
      return false;
    }
    return true;
  }
}

bool SameOutput(const OutputTarget& a, const OutputTarget& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  if (a.exists != b.exists) return false;
  std::error_code ec;
  fs::path x = fs::weakly_canonical(a.path, ec);
  if (ec) x = fs::absolute(a.path).lexically_normal();
  fs::path y = fs::weakly_canonical(b.path, ec);
  if (ec) y = fs::absolute(b.path).lexically_normal();
  return x == y;
}

bool IsTemporaryName(const fs::path& target, const std::string& name) {
  const std::string base = target.filename().string() + TEMP_SUFFIX;
  if (name == base) return true;
  return name.size() == base.size() + 1 + TEMP_TAG_LENGTH && name.compare(0, base.size(), base) == 0 &&
         name[base.size()] == '-';
}

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const fs::path& path, std::string& error) {
  Abandon();
  failure_.clear();
  std::string problem;
  if (!ResolveOutput(path, target_, problem)) {
    error = Quoted(path) + " " + problem;
    return false;
  }
  // Exclusive and never through a link: whatever is planted at a name is
  // left alone and another name is tried.
  // A new file is made as any file is (the system applies the umask; reading
  // the umask would change it for every thread meanwhile, and the browser's
  // file system reports 0777); one replacing a file starts private and takes
  // the file's own permissions below.
  const mode_t createMode = target_.exists ? 0600 : 0666;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    fs::path candidate = target_.path;
    candidate += std::string(TEMP_SUFFIX) + "-" + TempTag();
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, createMode);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = candidate;
    } else if (errno != EEXIST) {
      error = "could not create " + Quoted(candidate) + " (" + ErrnoText(errno) + ")";
      return false;
    }
  }
  if (fd_ < 0) {
    error = "could not find a free temporary name beside " + Quoted(target_.path);
    return false;
  }
  if (!target_.exists) return true;
  // The target's permissions, before anything is written into it.
  if (::geteuid() == 0 && (target_.owner != 0 || target_.group != 0)) {
    // Written by root for its owner: the file stays the owner's.
    (void)::fchown(fd_, target_.owner, target_.group);
  }
  if (::fchmod(fd_, static_cast<mode_t>(target_.mode)) != 0) Fail("set the permissions of", errno);
  return true;
}

void OutputFile::Fail(const char* step, int err) {
  if (failure_.empty()) failure_ = std::string("could not ") + step + " " + Quoted(temp_) + " (" + ErrnoText(err) + ")";
}

bool OutputFile::Write(const void* data, std::size_t size) { return WriteAll(nullptr, data, size); }

bool OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  return WriteAll(&offset, data, size);
}

bool OutputFile::WriteAll(std::uint64_t* offset, const void* data, std::size_t size) {
  if (fd_ < 0 || Failed()) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = offset ? ::pwrite(fd_, bytes, size, static_cast<off_t>(*offset)) : ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail("write", n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
    if (offset) *offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "nothing was written";
    return false;
  }
  if (!Failed() && ::fsync(fd_) != 0) Fail("sync", errno);
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) Fail("close", errno);
  if (Failed()) {
    error = failure_;
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  if (::rename(temp_.c_str(), target_.path.c_str()) != 0) {
    int err = errno;
    error = "could not rename " + Quoted(temp_) + " over " + Quoted(target_.path) + " (" + ErrnoText(err) + ")";
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  int err = 0;
  if (!SyncFolder(FolderOf(target_.path), err)) {
    // In place, but it may not survive a power cut yet.
    error = "could not sync the folder " + Quoted(FolderOf(target_.path)) + " (" + ErrnoText(err) + ")";
    return false;
  }
  return true;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace platform

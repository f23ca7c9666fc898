#include "platform/device/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/formats/json_text.h"
#include "platform/log.h"
#include "platform/output_file.h"
#include "platform/web/browser.h"

namespace platform {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* APP_DIR = "logjam";
constexpr const char* INTS_MEMBER = "ints";
constexpr const char* STRINGS_MEMBER = "strings";
constexpr const char* ASIDE_SUFFIX = ".corrupt-";
constexpr const char* LOCK_SUFFIX = ".lock";

std::string QuotedPath(const fs::path& path) { return "'" + path.string() + "'"; }

std::string QuotedKey(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ErrnoText(int err) { return std::strerror(err); }

// "an array", "a string": for messages about JSON values.
std::string KindOf(const Json& value) {
  std::string name = value.type_name();
  if (value.is_null()) return name;
  bool vowel = !name.empty() && std::strchr("aeiou", name[0]) != nullptr;
  return (vowel ? "an " : "a ") + name;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// The text as it will read back from the file: ill-formed UTF-8 replaced.
std::string AsValidUtf8(std::string_view text, bool& changed) {
  Json value = std::string(text);
  changed = false;
  try {
    (void)value.dump();
    return value.get<std::string>();
  } catch (const Json::type_error&) {
    changed = true;
  }
  return Json::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

std::string CheckedKey(std::string_view key) {
  bool changed = false;
  std::string result = AsValidUtf8(key, changed);
  assert(!changed && "preference keys are UTF-8");
  return result;
}

enum class ReadResult { Ok, Missing, Failed, NotAFile, TooLarge };

constexpr std::size_t MAX_FILE_BYTES = PreferenceStore::MAX_FILE_BYTES;

ReadResult ReadWholeFile(const fs::path& path, std::string& bytes, int& err, std::string& kind) {
  int fd = -1;
  // Non-blocking, so that a named pipe cannot hold the game at start; the
  // links were followed when the path was resolved.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    err = errno;
    return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    err = errno;
    ::close(fd);
    return ReadResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    kind = KindOfFile(info.st_mode);
    ::close(fd);
    return ReadResult::NotAFile;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_BYTES) {
    ::close(fd);
    return ReadResult::TooLarge;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (bytes.size() > MAX_FILE_BYTES) {  // grew while being read
      ::close(fd);
      return ReadResult::TooLarge;
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string ParseErrorText(const char* what) {
  std::string text = what;
  std::size_t end = text.find("] ");
  return end == std::string::npos ? text : text.substr(end + 2);
}

// A value as it appears in the file, cut short for a log line.
std::string Excerpt(const Json& value) {
  constexpr std::size_t MAX_LENGTH = 40;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return text.size() <= MAX_LENGTH ? text : text.substr(0, MAX_LENGTH) + "...";
}

std::string DescribeBadInt(const std::string& key, const Json& value) {
  std::string where = QuotedKey(INTS_MEMBER) + "." + QuotedKey(key);
  if (value.is_number_float() && std::isfinite(value.get<double>()) &&
      std::floor(value.get<double>()) == value.get<double>()) {
    // Whole numbers written without a point or an exponent read as integers
    // up to 64 bits; a whole float within that range was written with one.
    if (std::fabs(value.get<double>()) < 9.2e18) {
      return where + " = " + Excerpt(value) +
             " is written with a decimal point or an exponent; an integer is written without";
    }
    return where + " = " + Excerpt(value) + " is outside the 32-bit integer range";
  }
  if (value.is_number_integer()) return where + " = " + Excerpt(value) + " is outside the 32-bit integer range";
  return where + " is " + KindOf(value) + " (" + Excerpt(value) + "), not an integer";
}

bool ToInt(const Json& value, int& out) {
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

// Checks the whole document before anything is taken from it: a file is used
// entirely or not at all. Returns what is wrong, empty when it is sound.
// A missing "ints" or "strings" member reads as empty.
std::string Decode(const Json& doc, std::map<std::string, int, std::less<>>& ints,
                   std::map<std::string, std::string, std::less<>>& strings, std::string& extraMembers) {
  if (!doc.is_object()) return "the top level is " + KindOf(doc) + ", not an object";
  Json extras = Json::object();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const Json& member = it.value();
    if (it.key() == INTS_MEMBER) {
      if (!member.is_object()) return QuotedKey(INTS_MEMBER) + " is " + KindOf(member) + ", not an object";
      for (auto entry = member.begin(); entry != member.end(); ++entry) {
        int value = 0;
        if (!ToInt(entry.value(), value)) return DescribeBadInt(entry.key(), entry.value());
        ints[entry.key()] = value;
      }
    } else if (it.key() == STRINGS_MEMBER) {
      if (!member.is_object()) return QuotedKey(STRINGS_MEMBER) + " is " + KindOf(member) + ", not an object";
      for (auto entry = member.begin(); entry != member.end(); ++entry) {
        if (!entry.value().is_string()) {
          return QuotedKey(STRINGS_MEMBER) + "." + QuotedKey(entry.key()) + " is " + KindOf(entry.value()) +
                 ", not a string";
        }
        strings[entry.key()] = entry.value().get<std::string>();
      }
    } else {
      extras[it.key()] = member;
    }
  }
  extraMembers = extras.empty() ? std::string() : extras.dump();
  return {};
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

namespace {

// The browser's key for the file at `path`. In the browser the file lives in
// the page's memory; this copy is what outlasts the tab.
std::string BrowserKey(const fs::path& path) { return "logjam:" + path.string(); }

// Puts the browser's copy of the file back in place before it is read.
void RestoreFromBrowser(const fs::path& path) {
  std::string text;
  if (!web::InBrowser() || !web::StorageGet(BrowserKey(path), text)) return;
  std::error_code ec;
  if (!path.parent_path().empty()) fs::create_directories(path.parent_path(), ec);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace

// flock on a file of its own beside the preference file: the file itself is
// replaced at every write, and a lock on it would stay with the old one.
// Within one process every store on the file shares the one lock.
class PreferenceStore::Lock {
 public:
  explicit Lock(int fd) : fd_(fd) {}
  ~Lock() {
    if (fd_ >= 0) ::close(fd_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  // Null, with the rest of a sentence about the file in `problem`, when
  // another process holds it or it cannot be made.
  static std::shared_ptr<Lock> Take(const fs::path& target, std::string& problem) {
    const fs::path path = WithSuffix(target, LOCK_SUFFIX);
    int fd = -1;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      problem = "cannot be locked (" + QuotedPath(path) + ": " + ErrnoText(errno) + ")";
      return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(fd);
      problem = "cannot be locked (" + QuotedPath(path) + " is not a file)";
      return nullptr;
    }
    static std::mutex mutex;
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<Lock>> held;
    std::lock_guard<std::mutex> guard(mutex);
    const auto key = std::make_pair(info.st_dev, info.st_ino);
    if (auto it = held.find(key); it != held.end()) {
      if (std::shared_ptr<Lock> shared = it->second.lock()) {
        ::close(fd);
        return shared;
      }
      held.erase(it);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      if (err == EWOULDBLOCK) {
        ::close(fd);
        problem = "is in use by another running copy of the game (it holds " + QuotedPath(path) + ")";
        return nullptr;
      }
      // A file system without locks: play on, as before there were locks.
      Log::Warning("Preference file " + QuotedPath(target) + " cannot be locked (" + ErrnoText(err) +
                   "); another running copy of the game could write over it");
    }
    auto lock = std::make_shared<Lock>(fd);
    held[key] = lock;
    return lock;
  }

 private:
  int fd_;
};

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {
  if (path_.empty()) return;
  RestoreFromBrowser(path_);
  if (Open()) Load();
}

bool PreferenceStore::Open() {
  const fs::path dir = path_.parent_path();
  struct stat info {};
  if (!dir.empty() && ::stat(dir.c_str(), &info) != 0 && errno == ENOENT) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      GiveUp("the preference file " + QuotedPath(path_) + " cannot be kept: the folder " + QuotedPath(dir) +
             " could not be made (" + ec.message() + ")");
      return false;
    }
  }
  OutputTarget target;
  std::string problem;
  if (!ResolveOutput(path_, target, problem)) {
    GiveUp("the preference path " + QuotedPath(path_) + " " + problem);
    return false;
  }
  target_ = target.path;
  // Before the lock is made: a file that cannot be read is refused with nothing made beside it.
  if (target.exists && ::access(target_.c_str(), R_OK) != 0) {
    GiveUp("the preference file " + QuotedPath(path_) + " cannot be read (" + ErrnoText(errno) + ")");
    return false;
  }
  // The page is one process: nothing to lock against there.
  if (!web::InBrowser()) {
    lock_ = Lock::Take(target_, problem);
    if (!lock_) {
      GiveUp("the preference file " + QuotedPath(path_) + " " + problem);
      return false;
    }
  }
  RemoveLeftovers();
  return true;
}

void PreferenceStore::GiveUp(std::string problem) {
  pathProblem_ = std::move(problem);
  path_.clear();
  target_.clear();
  lock_.reset();
  pending_ = false;
}

void PreferenceStore::RemoveLeftovers() const {
  // Only once the lock is held: no other writer of this file is running.
  const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryName(target_, name)) continue;
    struct stat info {};
    // A link is removed, never followed.
    if (::lstat(it->path().c_str(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
      ::unlink(it->path().c_str());
    }
  }
}

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept { *this = std::move(other); }

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
  if (this == &other) return *this;
  ints_ = std::exchange(other.ints_, {});
  strings_ = std::exchange(other.strings_, {});
  extraMembers_ = std::exchange(other.extraMembers_, {});
  path_ = std::exchange(other.path_, {});
  target_ = std::exchange(other.target_, {});
  lock_ = std::exchange(other.lock_, {});
  pending_ = std::exchange(other.pending_, false);
  lastError_ = std::exchange(other.lastError_, {});
  pathProblem_ = std::exchange(other.pathProblem_, {});
  return *this;
}

std::filesystem::path PreferenceStore::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, as the base-directory convention asks.
  if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / APP_DIR / FILE_NAME;
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr) home = env;
  if (home.empty()) {
    std::vector<char> buffer(16 * 1024);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) return {};
  return fs::path(home) / ".local" / "share" / APP_DIR / FILE_NAME;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  std::string name = CheckedKey(key);
  auto it = ints_.find(name);
  if (it != ints_.end() && it->second == value) return;
  ints_[std::move(name)] = value;
  MarkChanged();
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? std::string(defaultValue) : it->second;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::string name = CheckedKey(key);
  bool changed = false;
  std::string text = AsValidUtf8(value, changed);
  if (changed) {
    Log::Warning("Preference " + QuotedKey(name) +
                 ": the value is not valid UTF-8; ill-formed bytes were replaced by U+FFFD");
  }
  auto it = strings_.find(name);
  if (it != strings_.end() && it->second == text) return;
  strings_[std::move(name)] = std::move(text);
  MarkChanged();
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return ints_.find(key) != ints_.end() || strings_.find(key) != strings_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  bool removed = false;
  if (auto it = ints_.find(key); it != ints_.end()) {
    ints_.erase(it);
    removed = true;
  }
  if (auto it = strings_.find(key); it != strings_.end()) {
    strings_.erase(it);
    removed = true;
  }
  if (removed) MarkChanged();
}

void PreferenceStore::DeleteAll() {
  if (ints_.empty() && strings_.empty()) return;
  ints_.clear();
  strings_.clear();
  MarkChanged();
}

bool PreferenceStore::Flush() {
  if (!pending_) return true;
  std::string error;
  if (!WriteFile(error)) {
    if (error != lastError_) {
      Log::Error("Could not save preferences to " + QuotedPath(path_) + ": " + error +
                 "; the changes are kept in memory and the write will be retried");
      lastError_ = std::move(error);
    }
    return false;
  }
  pending_ = false;
  lastError_.clear();
  return true;
}

void PreferenceStore::MarkChanged() {
  if (!IsMemoryOnly()) pending_ = true;
}

void PreferenceStore::Load() {
  std::string bytes;
  int err = 0;
  std::string kind;
  switch (ReadWholeFile(target_, bytes, err, kind)) {
    case ReadResult::Missing:
      return;  // a fresh install
    case ReadResult::Failed:
      // Not corrupt, only out of reach: moving it aside would lose it.
      GiveUp("the preference file " + QuotedPath(path_) + " cannot be read (" + ErrnoText(err) + ")");
      return;
    case ReadResult::TooLarge:
      SetAside("it is larger than " + std::to_string(MAX_FILE_BYTES / (1024 * 1024)) + " MB");
      return;
    case ReadResult::NotAFile:
      // Only files are ever moved aside or replaced.
      GiveUp("the preference path " + QuotedPath(path_) + " is " + kind + ", not a file");
      return;
    case ReadResult::Ok:
      break;
  }
  // The library recurses when it copies or prints: refuse deep nesting before building anything.
  if (!JsonDepthWithin(bytes, false)) {
    SetAside("it nests values more than " + std::to_string(MAX_JSON_DEPTH) + " levels deep");
    return;
  }
  Json doc;
  try {
    doc = Json::parse(bytes);
  } catch (const Json::exception& e) {
    bool replaced = false;  // the parser quotes the bytes it stopped at
    SetAside("it is not valid JSON (" + AsValidUtf8(ParseErrorText(e.what()), replaced) + ")");
    return;
  }
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, std::string, std::less<>> strings;
  std::string extras;
  std::string problem = Decode(doc, ints, strings, extras);
  if (!problem.empty()) {
    SetAside(problem);
    return;
  }
  ints_ = std::move(ints);
  strings_ = std::move(strings);
  extraMembers_ = std::move(extras);
}

void PreferenceStore::SetAside(const std::string& problem) {
  std::string head = "Preference file " + QuotedPath(path_) + " is unusable: " + problem + ". ";
  struct stat info {};
  if (::lstat(target_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    GiveUp("the preference path " + QuotedPath(path_) + " changed while it was read; it is left as it is");
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "00000000-000000";
  if (::localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // Beside the file itself: a link to it keeps pointing at where the new one will be.
  const fs::path base = WithSuffix(target_, std::string(ASIDE_SUFFIX) + stamp);
  fs::path aside = base;
  // Never rename over an earlier file set aside in the same second.
  for (int n = 2; ::lstat(aside.c_str(), &info) == 0; ++n) {
    aside = WithSuffix(base, "-" + std::to_string(n));
  }
  if (::rename(target_.c_str(), aside.c_str()) != 0) {
    int err = errno;
    // Replacing it would lose what it holds; playing on in memory would lose the game's progress.
    GiveUp("the preference file " + QuotedPath(path_) + " is unusable (" + problem +
           ") and could not be moved aside to " + QuotedPath(aside) + " (" + ErrnoText(err) + "); it is left as it is");
    return;
  }
  int ignored = 0;
  SyncFolder(target_.parent_path(), ignored);
  if (web::InBrowser()) {
    // The unusable text is kept under the new name, as the file is.
    std::string text;
    if (web::StorageGet(BrowserKey(path_), text)) web::StorageSet(BrowserKey(aside), text);
    web::StorageRemove(BrowserKey(path_));
  }
  Log::Warning(head + "Moved it to " + QuotedPath(aside) + "; continuing from defaults");
}

bool PreferenceStore::WriteFile(std::string& error) const {
  const fs::path dir = target_.parent_path();
  struct stat info {};
  if (!dir.empty() && ::stat(dir.c_str(), &info) != 0 && errno == ENOENT) {
    // Removed while the game ran: made again, as at the first start.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      error = "could not create the directory " + QuotedPath(dir) + " (" + ec.message() + ")";
      return false;
    }
  }

  Json doc = extraMembers_.empty() ? Json::object() : Json::parse(extraMembers_);
  Json& ints = doc[INTS_MEMBER] = Json::object();
  for (const auto& [key, value] : ints_) ints[key] = value;
  Json& strings = doc[STRINGS_MEMBER] = Json::object();
  for (const auto& [key, value] : strings_) strings[key] = value;
  // Keys and values were made valid UTF-8 when set; the handler only guards.
  std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  // Never a file the next start would refuse: indented while it fits, compact when not.
  if (text.size() > MAX_FILE_BYTES) text = doc.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  if (text.size() > MAX_FILE_BYTES) {
    error = "the preferences take " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(MAX_FILE_BYTES / (1024 * 1024)) + " MB a preference file may hold";
    return false;
  }

  OutputFile file;
  if (!file.Open(target_, error)) return false;
  file.Write(text.data(), text.size());
  if (!file.Commit(error)) return false;
  // Stored synchronously, so a tab closed right after keeps the write.
  if (web::InBrowser() && !web::StorageSet(BrowserKey(path_), text)) {
    error = "the browser refused to store the preferences (storage full or switched off)";
    return false;
  }
  return true;
}

}  // namespace platform

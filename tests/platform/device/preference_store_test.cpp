/*
 * Checks PreferenceStore against real files in a temporary folder: values set in one store are
 * flushed and read back by a second store, by a JSON parser or as raw bytes. Much of it covers
 * what happens when the path cannot be used normally: damaged content is moved aside, while a path
 * that cannot be used turns the store memory-only and puts the reason in PathProblem. Other tests
 * cover the lock a store holds for its lifetime, links, permissions and temporary names. Forked
 * children stand in where a test needs a process killed in mid-write or running as another user.
 */
#include "platform/device/preference_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/program_run.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode keeps every byte, NUL included, so contents can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the name.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// Gives each test an empty folder of its own. path_ names a file that does not exist until the
// test or a flush creates it.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/logjam-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    path_ = dir_ / "prefs.json";
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  fs::path path_;
};

TEST(PreferenceStoreMemoryTest, KeepsValuesWithoutAFile) {
  PreferenceStore plain;
  PreferenceStore emptyPath{fs::path()};
  // A store made without a path and one given an empty path must behave alike.
  for (PreferenceStore* store : {&plain, &emptyPath}) {
    EXPECT_TRUE(store->IsMemoryOnly());
    EXPECT_TRUE(store->Path().empty());
    EXPECT_EQ(store->GetInt("Level", 1), 1);
    EXPECT_EQ(store->GetString("Skin 0", "none"), "none");

    // Ints and strings are kept apart: one key can hold both at once, and setting one leaves the
    // other as it was.
    store->SetInt("Shared", 3);
    store->SetString("Shared", "three");
    store->SetInt("Level", 8);
    EXPECT_EQ(store->GetInt("Shared"), 3);
    EXPECT_EQ(store->GetString("Shared"), "three");
    // With no file to write to, a change is never pending and Flush has nothing to fail at.
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_TRUE(store->Flush());

    // DeleteKey removes the int and the string under the key together.
    store->DeleteKey("Shared");
    EXPECT_FALSE(store->HasKey("Shared"));
    EXPECT_EQ(store->GetString("Shared", "gone"), "gone");
    EXPECT_TRUE(store->HasKey("Level"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("Level"));
  }
}

TEST_F(PreferenceStoreTest, ValuesSurviveIntoASecondStore) {
  // The NUL is added as a single char because a string built from a literal would end at it. The
  // rest covers JSON escapes and multi-byte UTF-8.
  const std::string awkward = std::string("quote \" backslash \\ newline \n tab \t nul ") + '\0' + " \u00e9\u6f22 end";
  {
    PreferenceStore store(path_);
    EXPECT_FALSE(store.IsMemoryOnly());
    EXPECT_EQ(store.Path(), path_);
    store.SetInt("Level", 7);
    store.SetInt("Min", INT_MIN);
    store.SetInt("Max", INT_MAX);
    store.SetString("Skin 0", awkward);
    store.SetInt("Shared", 1);
    store.SetString("Shared", "one");
    // Set and deleted before the flush, so the key must not reach the file at all.
    store.SetInt("Gone", 5);
    store.DeleteKey("Gone");
    // Nothing reaches the disk before the flush: a frame's writes go out together.
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());

    // Rewriting what is already there changes nothing.
    store.SetInt("Level", 7);
    store.SetString("Shared", "one");
    store.DeleteKey("NeverSet");
    EXPECT_FALSE(store.HasPendingChanges());
  }

  // The first store has gone out of scope, so these values can only have come from the file.
  PreferenceStore second(path_);
  EXPECT_EQ(second.GetInt("Level"), 7);
  EXPECT_EQ(second.GetInt("Min"), INT_MIN);
  EXPECT_EQ(second.GetInt("Max"), INT_MAX);
  EXPECT_EQ(second.GetString("Skin 0"), awkward);
  EXPECT_EQ(second.GetInt("Shared"), 1);
  EXPECT_EQ(second.GetString("Shared"), "one");
  EXPECT_FALSE(second.HasKey("Gone"));
  EXPECT_FALSE(second.HasPendingChanges());

  second.DeleteKey("Shared");
  // Deletions must be flushed like any other change; the third store shows that the file itself
  // was emptied.
  second.DeleteAll();
  ASSERT_TRUE(second.Flush());
  PreferenceStore third(path_);
  EXPECT_FALSE(third.HasKey("Level"));
  EXPECT_FALSE(third.HasKey("Skin 0"));
}

TEST_F(PreferenceStoreTest, MovedStoreCarriesPendingChangesAndLeavesNoWriter) {
  PreferenceStore first(path_);
  first.SetInt("Level", 3);
  // The unsaved Level 3 travels with the move, so the new owner can flush it.
  PreferenceStore second(std::move(first));
  EXPECT_TRUE(second.HasPendingChanges());
  EXPECT_EQ(second.Path(), path_);
  ASSERT_TRUE(second.Flush());

  second.SetInt("Level", 4);
  PreferenceStore third;
  // The move takes along the unsaved 4, which stays off the disk until third is flushed.
  third = std::move(second);
  // The moved-from stores must not write (their stale state) anywhere.
  first.SetInt("Level", 99);
  second.SetInt("Level", 99);
  EXPECT_TRUE(first.IsMemoryOnly());
  EXPECT_FALSE(second.HasPendingChanges());
  EXPECT_TRUE(first.Flush());
  EXPECT_TRUE(second.Flush());
  // Still 3: neither the 99s set on the moved-from stores nor the 4 waiting in third has been
  // written.
  EXPECT_EQ(PreferenceStore(path_).GetInt("Level"), 3);
  ASSERT_TRUE(third.Flush());
  EXPECT_EQ(PreferenceStore(path_).GetInt("Level"), 4);
}

TEST_F(PreferenceStoreTest, FileIsOneObjectOfIntsAndStrings) {
  PreferenceStore store(path_);
  store.SetInt("Level", 12);
  store.SetInt("SFXMuted", 1);
  store.SetString("Skin 0", "{\"Colors\":[]}");
  // The same key as the int above, to show that the two kinds go to separate JSON objects and do
  // not collide.
  store.SetString("Level", "a string beside the int");
  ASSERT_TRUE(store.Flush());

  Json doc = Json::parse(ReadBytes(path_));
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc.size(), 2u);
  ASSERT_TRUE(doc["ints"].is_object());
  ASSERT_TRUE(doc["strings"].is_object());
  EXPECT_EQ(doc["ints"], (Json{{"Level", 12}, {"SFXMuted", 1}}));
  EXPECT_TRUE(doc["ints"]["Level"].is_number_integer());
  EXPECT_EQ(doc["strings"], (Json{{"Skin 0", "{\"Colors\":[]}"}, {"Level", "a string beside the int"}}));
}

TEST_F(PreferenceStoreTest, AcceptsPartialFilesAndKeepsUnknownMembers) {
  // There is no "strings" object here: a missing section counts as empty, not as damage.
  WriteBytes(path_, R"({"ints": {"Level": 4}, "version": 2, "extra": {"a": [1, 2]}})");
  LogCapture capture;
  PreferenceStore store(path_);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  EXPECT_EQ(store.GetInt("Level"), 4);
  store.SetString("Name", "x");
  ASSERT_TRUE(store.Flush());

  Json doc = Json::parse(ReadBytes(path_));
  // Members the store has no use for must come through a load and a flush unchanged, or saving
  // would strip them from the file.
  EXPECT_EQ(doc["version"], 2);
  EXPECT_EQ(doc["extra"], (Json{{"a", {1, 2}}}));
  EXPECT_EQ(doc["ints"], (Json{{"Level", 4}}));
  EXPECT_EQ(doc["strings"], (Json{{"Name", "x"}}));
}

TEST_F(PreferenceStoreTest, MissingFileIsAFreshStart) {
  LogCapture capture;
  PreferenceStore store(path_);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_FALSE(store.IsMemoryOnly());
  EXPECT_EQ(store.GetInt("Level", 1), 1);
  EXPECT_FALSE(store.HasPendingChanges());
  // Nothing to write: a fresh install creates no file until something is set.
  EXPECT_TRUE(store.Flush());
  // Exactly nothing at path_: a flush without changes must not leave even an empty preference file
  // behind.
  EXPECT_FALSE(fs::exists(path_));

  fs::path nested = dir_ / "a" / "b" / "prefs.json";
  PreferenceStore deep(nested);
  deep.SetInt("Level", 2);
  ASSERT_TRUE(deep.Flush());  // creates the missing directories
  EXPECT_EQ(PreferenceStore(nested).GetInt("Level"), 2);
}

// One damaged file. The bytes are a std::string and not a char pointer because one case holds a
// NUL in the middle.
struct CorruptCase {
  const char* name;
  std::string bytes;
  // Part of the warning that says what was wrong.
  const char* reason;
};

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndPlayStartsFromDefaults) {
  // The range cases lie just outside a 32-bit int: 2147483648 is INT_MAX + 1 and -2147483649 is
  // INT_MIN - 1. Whole numbers written as 5.0 or 5e2 are refused too, so the check is on how the
  // number is written and not only on its value.
  const std::vector<CorruptCase> cases = {
      {"garbage", "this is not json", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"truncated", R"({"ints": {"Level": 3, "Best)", "not valid JSON"},
      {"trailing garbage", R"({"ints": {}} x)", "not valid JSON"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\xff\xfe\0\x01", 12), "not valid JSON"},
      {"array at top", R"([{"ints": {"Level": 3}}])", "top level is an array"},
      {"string at top", R"("prefs")", "top level is a string"},
      {"ints not an object", R"({"ints": [1, 2], "strings": {}})", R"("ints" is an array)"},
      {"strings not an object", R"({"ints": {}, "strings": 5})", R"("strings" is a number)"},
      {"int stored as string", R"({"ints": {"Level": "3"}})", R"("ints"."Level" is a string)"},
      {"int stored as fraction", R"({"ints": {"Level": 2.5}})", "not an integer"},
      {"int stored as bool", R"({"ints": {"Level": true}})", "not an integer"},
      {"int stored as null", R"({"ints": {"Level": null}})", "not an integer"},
      {"string stored as int", R"({"ints": {"Level": 9}, "strings": {"Name": 5}})", R"("strings"."Name" is a number)"},
      {"int above range", R"({"ints": {"Level": 2147483648}})", "outside the 32-bit"},
      {"int below range", R"({"ints": {"Level": -2147483649}})", "outside the 32-bit"},
      {"int beyond 64 bits", R"({"ints": {"Level": 100000000000000000000000000000}})", "outside the 32-bit"},
      {"int written as whole float", R"({"ints": {"Level": 5.0}})", "= 5.0 is written with a decimal point"},
      {"int written with exponent", R"({"ints": {"Level": 5e2}})", "written with a decimal point or an exponent"},
      // The library recurses when copying and printing: such a file crashed every start.
      {"deep nesting in an extra member",
       R"({"ints": {}, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "nests values more than 128 levels deep"},
      {"deep nesting, unclosed", std::string(1000000, '['), "nests values more than 128 levels deep"},
      {"deep objects",
       R"({"ints": {}, "x": )" +
           [] {
             // Builds 5000 objects, each inside the last under "a", around a single 1, so that the
             // depth limit is tried on objects as well as arrays.
             std::string t;
             for (int d = 0; d < 5000; ++d) t += "{\"a\":";
             return t + "1" + std::string(5000, '}');
           }() +
           "}",
       "nests values more than 128 levels deep"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const CorruptCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // A folder per case, so that the set-aside files counted below belong to this case alone.
    const fs::path dir = dir_ / ("case" + std::to_string(i));
    fs::create_directory(dir);
    const fs::path path = dir / "prefs.json";
    WriteBytes(path, c.bytes);

    LogCapture capture;
    PreferenceStore store(path);
    // One warning covers the whole event; it must name both the new place of the file and what was
    // wrong with it.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    std::vector<fs::path> aside = FilesStartingWith(dir, "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, aside[0].string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.reason)) << capture.Entries().front().message;
    // Moved aside byte for byte, so whatever the file held can still be recovered by hand.
    EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
    EXPECT_FALSE(fs::exists(path));

    // Nothing of a bad file is taken, even the parts that looked fine.
    EXPECT_FALSE(store.IsMemoryOnly());
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_FALSE(store.HasKey("Name"));

    // The move has freed the path, so the store saves there normally, and the next start finds a
    // good file and adds no second warning.
    store.SetInt("Level", 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(Json::parse(ReadBytes(path))["ints"]["Level"], 4);
    PreferenceStore reread(path);
    EXPECT_EQ(reread.GetInt("Level"), 4);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  }
}

TEST_F(PreferenceStoreTest, SettingAsideNeverOverwritesAnEarlierCorruptFile) {
  // Occupy the names for this second and the next two, in case the clock ticks.
  std::time_t now = std::time(nullptr);
  std::vector<fs::path> occupied;
  // Set-aside names carry a local time stamp in whole seconds, so two within one second would
  // clash. All the names the store could pick first are taken here.
  for (int s = 0; s < 3; ++s) {
    std::time_t t = now + s;
    std::tm local{};
    ::localtime_r(&t, &local);
    // The stamp is 15 characters, such as 20240102-030405, plus the closing NUL.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    occupied.push_back(dir_ / ("prefs.json.corrupt-" + std::string(stamp)));
    WriteBytes(occupied.back(), "earlier " + std::to_string(s));
  }
  WriteBytes(path_, "new garbage");

  LogCapture capture;
  PreferenceStore store(path_);
  ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(ReadBytes(occupied[s]), "earlier " + std::to_string(s));
  std::vector<fs::path> aside = FilesStartingWith(dir_, "prefs.json.corrupt-");
  // The three earlier files and the new one.
  ASSERT_EQ(aside.size(), 4u);
  int holdingNew = 0;
  // The name chosen after a clash is left open, so the new file is found by its content.
  for (const fs::path& p : aside) {
    if (ReadBytes(p) == "new garbage") {
      ++holdingNew;
      EXPECT_TRUE(capture.Contains(LogLevel::Warning, p.string()));
    }
  }
  EXPECT_EQ(holdingNew, 1);
}

TEST_F(PreferenceStoreTest, NestingJustWithinTheLimitIsKept) {
  // 127 arrays inside the outer object make 128 levels, the deepest allowed; one more would be
  // refused.
  const std::string deep = std::string(127, '[') + std::string(127, ']');
  WriteBytes(path_, R"({"ints": {"Level": 7}, "later": )" + deep + "}");
  LogCapture capture;
  PreferenceStore store(path_);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  EXPECT_EQ(store.GetInt("Level"), 7);
  store.SetInt("Level", 8);
  ASSERT_TRUE(store.Flush());
  // dump() without arguments prints compactly, so it must give back the very text that went in,
  // however the file itself is laid out.
  EXPECT_EQ(Json::parse(ReadBytes(path_))["later"].dump(), deep);
}

// Makes something other than a regular file and returns the path to give the store. The device
// case returns a path outside the test's folder.
struct NotAFileCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;
  const char* kind;
};

// What is not a regular file is never read (a pipe would block, a device
// never end), moved aside or replaced; the store keeps to memory and gives
// the reason to its owner.
TEST_F(PreferenceStoreTest, APathThatIsNotAFileIsLeftAloneAndPlayGoesOnInMemory) {
  const std::vector<NotAFileCase> cases = {
      {"directory",
       [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.json");
         WriteBytes(dir / "prefs.json" / "inside", "kept");
         return dir / "prefs.json";
       },
       "is a directory, not a file"},
      {"named pipe",
       [](const fs::path& dir) {
         EXPECT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0600), 0);
         return dir / "prefs.json";
       },
       "is a named pipe, not a file"},
      {"device", [](const fs::path&) { return fs::path("/dev/zero"); }, "is a device, not a file"},
      {"link to a device",
       [](const fs::path& dir) {
         fs::create_symlink("/dev/zero", dir / "prefs.json");
         return dir / "prefs.json";
       },
       "is a device, not a file"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const fs::path dir = dir_ / ("case" + std::to_string(i));
    fs::create_directory(dir);
    const fs::path path = cases[i].make(dir);

    LogCapture capture;
    PreferenceStore store(path);
    // Nothing is logged: the problem is reported through PathProblem alone, and the owner decides
    // what to do with it.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_NE(store.PathProblem().find("'" + path.string() + "' "), std::string::npos) << store.PathProblem();
    EXPECT_NE(store.PathProblem().find(cases[i].kind), std::string::npos) << store.PathProblem();
    EXPECT_TRUE(store.IsMemoryOnly());
    store.SetInt("Level", 3);
    EXPECT_TRUE(store.Flush());
    // The dot at the end leaves out prefs.json itself and catches the names made from it, such as
    // .lock, .tmp and .corrupt-.
    EXPECT_TRUE(FilesStartingWith(dir, "prefs.json.").empty());
  }
  // The numbers follow the order of the cases above: 0 is the directory and 1 the pipe. Reordering
  // the list means changing them.
  EXPECT_EQ(ReadBytes(dir_ / "case0" / "prefs.json" / "inside"), "kept");
  EXPECT_TRUE(fs::is_fifo(dir_ / "case1" / "prefs.json"));
}

// The name has 245 characters. The usual limit is 255, so adding ".lock" still fits, at 250, but
// ".corrupt-" and a 15-character stamp make 269 and the rename fails.
TEST_F(PreferenceStoreTest, CorruptFileThatCannotBeMovedIsNeverOverwritten) {
  // Long enough that the set-aside name exceeds the file-name limit, so the
  // rename fails (running as root, permissions cannot make it fail).
  const fs::path path = dir_ / (std::string(240, 'p') + ".json");
  const std::string bytes = "{\"ints\": {\"Level\": 3,";
  WriteBytes(path, bytes);

  LogCapture capture;
  PreferenceStore store(path);
  // Not a warning and play on: progress made now could never be kept.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  EXPECT_NE(store.PathProblem().find("'" + path.string() + "' is unusable (it is not valid JSON"), std::string::npos)
      << store.PathProblem();
  EXPECT_NE(store.PathProblem().find("could not be moved aside"), std::string::npos);
  EXPECT_NE(store.PathProblem().find("File name too long"), std::string::npos);
  EXPECT_TRUE(store.IsMemoryOnly());
  EXPECT_TRUE(store.Path().empty());

  // Values still work for the session, but they stay in memory: the flush reports success and the
  // damaged file keeps its bytes.
  store.SetInt("Level", 9);
  EXPECT_EQ(store.GetInt("Level"), 9);
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(ReadBytes(path), bytes);
  // The file and its lock, nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(PreferenceStoreTest, LeftoverTemporaryFileIsIgnoredAndReplaced) {
  const fs::path temp = dir_ / "prefs.json.tmp";  // the one name of earlier builds
  // This name ends in six characters, as the store's own temporary files do; "kept-as-is" below
  // has ten. The first must be cleared away and the second left alone.
  const fs::path killed = dir_ / "prefs.json.tmp-Ab3xYz";
  WriteBytes(temp, R"({"ints": {"Level": 99}})");  // a write that never got renamed
  WriteBytes(killed, R"({"ints": {"Level": 98}})");
  WriteBytes(dir_ / "prefs.json.tmp-kept-as-is", "not ours");
  {
    LogCapture capture;
    PreferenceStore store(path_);
    EXPECT_TRUE(capture.Entries().empty());
    // A finished-looking temporary file is still not taken as the preferences, even when the real
    // file is missing.
    EXPECT_FALSE(store.HasKey("Level"));
  }

  WriteBytes(path_, R"({"ints": {"Level": 5}, "strings": {}})");
  WriteBytes(temp, "{\"ints\": {\"Le");  // torn
  LogCapture capture;
  PreferenceStore store(path_);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(store.GetInt("Level"), 5);
  store.SetInt("Level", 6);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_EQ(ReadBytes(dir_ / "prefs.json.tmp-kept-as-is"), "not ours");
  EXPECT_EQ(PreferenceStore(path_).GetInt("Level"), 6);
}

TEST_F(PreferenceStoreTest, FailedWriteKeepsChangesPending) {
  // The folder becomes a plain file while the game runs: creating the
  // directory again fails.
  const fs::path blocker = dir_ / "blocker";
  const fs::path path = blocker / "logjam" / "prefs.json";

  LogCapture capture;
  PreferenceStore store(path);
  EXPECT_TRUE(capture.Entries().empty());
  ASSERT_TRUE(store.PathProblem().empty()) << store.PathProblem();
  // Opening the store may already have made the folders, so they are cleared away before a plain
  // file takes their place.
  fs::remove_all(blocker);
  WriteBytes(blocker, "not a directory");
  store.SetInt("Level", 5);
  store.SetString("Skin 0", "{}");
  EXPECT_FALSE(store.Flush());
  // A failed flush must keep every change, so that a later one can write them without the caller
  // setting them again.
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, path.string()));
  EXPECT_EQ(store.GetInt("Level"), 5);

  // The World retries at the end of every frame; the same failure is not logged each time.
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_EQ(ReadBytes(blocker), "not a directory");

  fs::remove(blocker);
  // With the obstacle gone the same pending changes go out: Flush makes the folders again and
  // writes both values.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingChanges());
  PreferenceStore reread(path);
  EXPECT_EQ(reread.GetInt("Level"), 5);
  EXPECT_EQ(reread.GetString("Skin 0"), "{}");
}

TEST_F(PreferenceStoreTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
  // Another user's links in a shared folder, at the name earlier builds wrote
  // to and at a name of the kind this one writes to: made before the game
  // starts (removed, never followed, once the file is locked) and while it
  // runs, between two saves.
  const fs::path victim = dir_ / "victim.txt";
  WriteBytes(victim, "someone else's file");
  auto plant = [&] {
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-AAAAAA"}) {
      // remove deletes the link and not its target. It is needed for the second planting, since
      // create_symlink fails on a name that exists.
      fs::remove(dir_ / name);
      fs::create_symlink(victim, dir_ / name);
    }
  };
  plant();
  PreferenceStore store(path_);
  // Opening the store clears the old name already, before anything is set or flushed.
  EXPECT_FALSE(fs::is_symlink(dir_ / "prefs.json.tmp"));
  store.SetInt("Level", 4);
  ASSERT_TRUE(store.Flush());
  plant();
  store.SetInt("Level", 5);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadBytes(victim), "someone else's file");
  // Had a planted link been used as the temporary file and renamed into place, the preference file
  // would now be a link to the victim.
  EXPECT_FALSE(fs::is_symlink(path_));
  // The link planted while the store was open is still there: the second save neither used that
  // name nor needed it cleared.
  EXPECT_TRUE(fs::is_symlink(dir_ / "prefs.json.tmp"));
  EXPECT_EQ(PreferenceStore(path_).GetInt("Level"), 5);
}

TEST_F(PreferenceStoreTest, AStoreHoldsTheFileForItsWholeLife) {
  const fs::path lockPath = dir_ / "prefs.json.lock";
  // What another process would find: a lock of its own on the same file.
  auto othersCanLock = [&] {
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    // flock belongs to one opening of a file, so a separate open conflicts even inside the same
    // process and can stand for another one. Closing the descriptor gives the lock back if it was
    // obtained.
    bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return locked;
  };
  {
    PreferenceStore store(path_);
    ASSERT_TRUE(store.PathProblem().empty());
    EXPECT_FALSE(othersCanLock());
    // One process may open the file twice (tests, tools): one lock for both.
    PreferenceStore second(path_);
    EXPECT_TRUE(second.PathProblem().empty()) << second.PathProblem();
    // The lock must move with the store and not be dropped when the moved-from object dies.
    PreferenceStore moved(std::move(store));
    EXPECT_FALSE(othersCanLock());
  }
  EXPECT_TRUE(othersCanLock());
  // Held by another process: refused, nothing read or written.
  WriteBytes(path_, R"({"ints": {"Level": 3}})");
  // Opened without O_CREAT: the lock file stays on disk after the stores have gone, and only the
  // lock on it is released.
  int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // Built while the descriptor above holds the lock. The refusal is settled in the constructor, so
  // closing the descriptor straight afterwards does not change it.
  PreferenceStore refused(path_);
  ::close(fd);
  EXPECT_NE(refused.PathProblem().find("'" + path_.string() + "' is in use by another running copy of the game"),
            std::string::npos)
      << refused.PathProblem();
  EXPECT_TRUE(refused.IsMemoryOnly());
  EXPECT_FALSE(refused.HasKey("Level"));
  EXPECT_EQ(ReadBytes(path_), R"({"ints": {"Level": 3}})");
}

TEST_F(PreferenceStoreTest, WhatIsWrittenReadsBackAtTheNextStart) {
  // 72 000 numbers at depth 121: 144 KB as written here, 17.6 MB indented.
  std::string deep = std::string(120, '[') + "0";
  // At two spaces a level, depth 121 puts 242 spaces before each number. With the digit, comma and
  // line break that is 245 bytes, times 72 000 about 17.6 MB, over the limit.
  for (int i = 1; i < 72000; ++i) deep += ",0";
  deep += std::string(120, ']');
  WriteBytes(path_, R"({"ints": {"Level": 6}, "later": )" + deep + "}");
  {
    PreferenceStore store(path_);
    ASSERT_EQ(store.GetInt("Level"), 6);
    store.SetInt("Level", 7);
    ASSERT_TRUE(store.Flush());
  }
  // Holds only if the store gives up such indentation when the result would be too large for its
  // own reader.
  EXPECT_LE(fs::file_size(path_), PreferenceStore::MAX_FILE_BYTES);
  LogCapture capture;
  PreferenceStore again(path_);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
  EXPECT_EQ(again.GetInt("Level"), 7);

  // More than any file may hold, however written: not written at all.
  const std::string before = ReadBytes(path_);
  // The value alone fills the limit, so the quotes and braces around it must exceed it.
  again.SetString("Skin 0", std::string(PreferenceStore::MAX_FILE_BYTES, 'x'));
  EXPECT_FALSE(again.Flush());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "more than the 16 MB a preference file may hold"));
  // The oversized value stays pending and the old file is untouched, so a refused save costs
  // nothing already on disk.
  EXPECT_TRUE(again.HasPendingChanges());
  EXPECT_EQ(ReadBytes(path_), before);
}

// One way of linking. The links are made in a folder beside the one holding the file, so a store
// that worked next to the link would be noticed.
struct LinkCase {
  const char* name;
  // Makes the link at `link` to the file `file`, perhaps through another link.
  std::function<void(const fs::path& link, const fs::path& file)> make;
};

TEST_F(PreferenceStoreTest, ALinkedFileIsReplacedWhereItLivesWithItsPermissions) {
  const std::vector<LinkCase> cases = {
      {"relative link", [](const fs::path& link, const fs::path&) { fs::create_symlink("../real/prefs.json", link); }},
      {"absolute link", [](const fs::path& link, const fs::path& file) { fs::create_symlink(file, link); }},
      {"link to a link",
       [](const fs::path& link, const fs::path& file) {
         fs::create_symlink(file, link.parent_path() / "middle.json");
         fs::create_symlink("middle.json", link);
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const fs::path root = dir_ / ("case" + std::to_string(i));
    fs::create_directories(root / "real");
    fs::create_directories(root / "game");
    const fs::path file = root / "real" / "prefs.json";
    const fs::path link = root / "game" / "prefs.json";
    WriteBytes(file, R"({"ints": {"Level": 2}})");
    // 0640 differs from the 0644 a new file gets under the common umask, so a replacement that
    // lost the old mode shows up below.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    cases[i].make(link, file);
    // Kept to show that the link survives the save: a rename onto the link's own path would turn
    // it into a plain file.
    const fs::path linkText = fs::read_symlink(link);
    {
      PreferenceStore store(link);
      ASSERT_TRUE(store.PathProblem().empty()) << store.PathProblem();
      EXPECT_EQ(store.GetInt("Level"), 2);
      store.SetInt("Level", 3);
      ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(fs::read_symlink(link), linkText);
    EXPECT_EQ(Json::parse(ReadBytes(file))["ints"]["Level"], 3);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(FilesStartingWith(root / "real", "prefs.json.tmp").empty());
    // Neither a lock nor a temporary file may appear beside the link; those belong in the folder
    // of the real file.
    EXPECT_TRUE(FilesStartingWith(root / "game", "prefs.json.").empty());
  }
}

TEST_F(PreferenceStoreTest, ANewFileGetsTheUsualPermissions) {
  // With umask 022 a file asked for as 0666 comes out as 0644. The umask belongs to the whole
  // process, so the old one is put back afterwards.
  const mode_t mask = ::umask(022);
  PreferenceStore store(path_);
  store.SetInt("Level", 2);
  ASSERT_TRUE(store.Flush());
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Makes `path` belong to the user the unprivileged cases run as.
void GiveToTestUser(const fs::path& path) {
  // Only root can give files away; run by anyone else, the files already belong to the user the
  // cases run as. lchown changes a link itself and does not follow it.
  if (::geteuid() != 0) return;
  ASSERT_EQ(::lchown(path.c_str(), test_support::UnprivilegedUser(), test_support::UnprivilegedGroup()), 0);
}

// One path the store must refuse, with the part of the message that has to name the true cause.
struct UnusableCase {
  const char* name;
  // Makes the case under `dir` and returns the preference path.
  std::function<fs::path(const fs::path& dir)> make;
  // Run as another user, so that permissions apply even to root.
  bool unprivileged;
  const char* reason;
};

// Only files the store can read and replace are used; any other is left
// exactly as it is, and the reason is the real one.
TEST_F(PreferenceStoreTest, AFileThatCannotBeUsedIsLeftAsItIsWithTheRealReason) {
  // mkdtemp makes the folder 0700. Another user has to pass through it to reach the cases, or each
  // would fail here and not for its own reason.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  const std::string good = R"({"ints": {"Level": 5}})";
  const std::vector<UnusableCase> cases = {
      {"link to itself",
       [](const fs::path& dir) {
         fs::create_symlink("prefs.json", dir / "prefs.json");
         return dir / "prefs.json";
       },
       false, "cannot be reached (Too many levels of symbolic links)"},
      {"links in a ring",
       [](const fs::path& dir) {
         fs::create_symlink("b.json", dir / "prefs.json");
         fs::create_symlink("prefs.json", dir / "b.json");
         return dir / "prefs.json";
       },
       false, "cannot be reached (Too many levels of symbolic links)"},
      {"name too long", [](const fs::path& dir) { return dir / (std::string(300, 'p') + ".json"); }, false,
       "cannot be reached (File name too long)"},
      {"read-only file",
       [&](const fs::path& dir) {
         // Not run as another user: the store must refuse by looking at the mode, since root could
         // write the file regardless.
         WriteBytes(dir / "prefs.json", good);
         ::chmod((dir / "prefs.json").c_str(), 0444);
         return dir / "prefs.json";
       },
       false, "is read-only (mode 0444)"},
      {"link to a read-only file",
       [&](const fs::path& dir) {
         WriteBytes(dir / "real.json", good);
         ::chmod((dir / "real.json").c_str(), 0400);
         fs::create_symlink("real.json", dir / "prefs.json");
         return dir / "prefs.json";
       },
       false, "leads to '"},
      {"unreadable file",
       [&](const fs::path& dir) {
         ::chmod(dir.c_str(), 0777);
         // Mode 0200 lets the owner write but not read, and the file is given to the test user, so
         // reading is the one step that fails.
         WriteBytes(dir / "prefs.json", good);
         ::chmod((dir / "prefs.json").c_str(), 0200);
         GiveToTestUser(dir / "prefs.json");
         return dir / "prefs.json";
       },
       true, "cannot be read (Permission denied)"},
      {"unreachable folder",
       [&](const fs::path& dir) {
         fs::create_directory(dir / "private");
         WriteBytes(dir / "private" / "prefs.json", good);
         ::chmod((dir / "private").c_str(), 0700);
         return dir / "private" / "prefs.json";
       },
       true, "cannot be reached (Permission denied)"},
      {"corrupt file in a folder that cannot be written",
       [&](const fs::path& dir) {
         // The file itself is open to all, but moving it aside needs write access to the folder,
         // which is 0755 and belongs to someone else.
         WriteBytes(dir / "prefs.json", "{\"ints\": ");
         ::chmod((dir / "prefs.json").c_str(), 0666);
         return dir / "prefs.json";
       },
       true, "is in a folder that cannot be written"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const UnusableCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const fs::path dir = dir_ / ("case" + std::to_string(i));
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0755);
    const fs::path path = c.make(dir);
    // Records every path below the folder, with the content of regular files. Links and other
    // kinds are listed by name only, so looping links are never opened. Sorting makes two listings
    // comparable, since directory order is not fixed.
    auto listing = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const bool file = entry.symlink_status().type() == fs::file_type::regular;
        names.push_back(entry.path().string() + (file ? " " + ReadBytes(entry.path()) : ""));
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = listing();
    // The store runs in a child because the change of user must not touch the test process. Its
    // findings come back as text: the problem, then the mode, then the number of log entries.
    const std::string report = test_support::InChild(
        [&](std::string& out) {
          LogCapture capture;
          PreferenceStore store(path);
          store.SetInt("Level", 9);
          store.Flush();
          out = store.PathProblem() + "\n" + (store.IsMemoryOnly() ? "memory only" : "on file") + "\n" +
                std::to_string(capture.Entries().size()) + " log entries";
        },
        c.unprivileged);
    EXPECT_NE(report.find("'" + path.string() + "' "), std::string::npos) << report;
    EXPECT_NE(report.find(c.reason), std::string::npos) << report;
    // This wording would hide the cause: these paths fail over links, names or permissions.
    EXPECT_EQ(report.find("not a regular file"), std::string::npos) << report;
    EXPECT_NE(report.find("\nmemory only\n0 log entries"), std::string::npos) << report;
    // Even after a set and a flush, nothing may be added, removed or rewritten in the folder.
    EXPECT_EQ(listing(), before);
  }
  // Root can read what it has made unreadable for others; the cases above
  // must have been tried as someone the permissions hold for.
  if (::geteuid() == 0) {
    EXPECT_EQ(test_support::InChild([](std::string& out) { out = std::to_string(::geteuid()); }, true),
              std::to_string(test_support::UnprivilegedUser()));
  }
}

// A padding string whose length follows the counter, so a file mixing two
// writes cannot pass for a whole one.
std::string PaddingFor(int counter) {
  // Counter 1 gives 7919 times 'b', 2 gives 15838 times 'c', and 3 wraps round to 3757 times 'd'.
  // The product fits an int for counters up to 271 181.
  return std::string(static_cast<size_t>((counter * 7919) % 20000), static_cast<char>('a' + counter % 26));
}

// The child: continues from the file's counter, flushing every increment.
// Tells the parent after its first write has landed.
[[noreturn]] void RunWriter(const fs::path& path, int readyFd) {
  PreferenceStore store(path);
  int counter = store.GetInt("Counter");
  bool told = false;
  for (;;) {
    ++counter;
    store.SetInt("Counter", counter);
    store.SetString("Padding", PaddingFor(counter));
    // _exit skips the exit handlers and buffers inherited from the test process. Codes 2 and 3
    // tell a failed flush from a failed write to the pipe.
    if (!store.Flush()) ::_exit(2);
    if (!told) {
      if (::write(readyFd, "x", 1) != 1) ::_exit(3);
      ::close(readyFd);
      told = true;
    }
  }
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesTheOldOrTheNewFile) {
  // The seed is fixed, so the delays are the same in every run, although where the kill lands
  // still depends on scheduling.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  int lastCounter = 0;
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // Never returns, so the child cannot fall through into the parent's half of the loop.
      RunWriter(path_, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so if the child dies early the read returns 0 and
    // does not wait for ever.
    bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // Up to 20 ms of further writes, so that the kill falls at a different point of a save each
    // round.
    if (started) ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // The child is reaped before the result is asserted, so a failure below leaves no process
    // behind.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the writer stopped before its first write, status " << status;
    // A writer that stopped by itself, with one of its exit codes, would mean a failed save and
    // not a killed one.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;

    Json doc;
    ASSERT_NO_THROW(doc = Json::parse(ReadBytes(path_)));
    int counter = doc["ints"]["Counter"].get<int>();
    // Ties the two values together: the padding must be the one made for this very counter, so
    // both came from the same flush.
    EXPECT_EQ(doc["strings"]["Padding"].get<std::string>(), PaddingFor(counter));
    // Each child wrote at least once beyond what the last one left.
    EXPECT_GT(counter, lastCounter);
    lastCounter = counter;

    LogCapture capture;
    // Opens although its last holder was killed, since the system drops a dead process's lock.
    // This store closes at the end of the round, which lets the next child take the file.
    PreferenceStore store(path_);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(store.GetInt("Counter"), counter);
  }
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.json.corrupt-").empty());
}

TEST_F(PreferenceStoreTest, IllFormedUtf8IsReplacedBeforeItReachesTheFile) {
  PreferenceStore store(path_);
  LogCapture capture;
  store.SetString("Name", "ok \xff\xfe end");
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
  const std::string stored = store.GetString("Name");
  // Each bad byte becomes one U+FFFD, which is EF BF BD in UTF-8. This is read before the flush,
  // so the replacement happens in SetString and memory and file agree.
  EXPECT_EQ(stored, "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(PreferenceStore(path_).GetString("Name"), stored);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, since setenv may invalidate what getenv returned. A variable that
    // was not set leaves old_ empty, and the destructor then unsets it again.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  // A copy would restore the variable a second time, perhaps after another scope had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Kept as a bare pointer, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PreferenceStoreDefaultPathTest, FollowsTheDataDirectoryConvention) {
  ScopedEnv home("HOME", "/home/player");
  {
    // The inner scope ends this setting before the loop below tries its own values.
    ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(PreferenceStore::DefaultPath(), fs::path("/data/xdg/logjam/prefs.json"));
  }
  const fs::path fallback = "/home/player/.local/share/logjam/prefs.json";
  // Unset, empty and relative values all fall back to the folder under HOME. The cast gives the
  // list one element type, which nullptr beside literals would not.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    SCOPED_TRACE(value ? value : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", value);
    EXPECT_EQ(PreferenceStore::DefaultPath(), fallback);
  }
}

}  // namespace
}  // namespace platform

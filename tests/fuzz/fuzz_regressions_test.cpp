// Every input kept for a fuzz target (the crashes once found, under
// fuzz/regressions/<target>/, and the seeds under fuzz/seeds/<target>/) goes
// through the target's own entry point, so what was fixed stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_target.h"
#include "platform/log.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const fuzz::Registered& t : fuzz::Targets()) names.push_back(t.name);
  std::sort(names.begin(), names.end());
  return names;
}

class FuzzRegressionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzRegressionTest, KeptInputsPassThroughTheTarget) {
  const fuzz::Registered* target = nullptr;
  for (const fuzz::Registered& t : fuzz::Targets()) {
    if (GetParam() == t.name) target = &t;
  }
  ASSERT_TRUE(target);
  platform::LogCapture quiet;
  std::vector<fs::path> inputs;
  for (const char* kind : {"regressions", "seeds"}) {
    fs::path folder = fs::path(LOGJAM_SOURCE_DIR) / "fuzz" / kind / GetParam();
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.string());
    std::ifstream in(input, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  // A target with nothing kept still runs on the empty input.
  target->run(nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(TargetNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// Each file in fuzz/targets/ registers the target of its own name.
TEST(FuzzTargetsTest, EachTargetFileRegistersItsOwnName) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(LOGJAM_SOURCE_DIR) / "fuzz" / "targets")) {
    if (entry.path().extension() == ".cpp") files.push_back(entry.path().stem().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(TargetNames(), files);
}

}  // namespace

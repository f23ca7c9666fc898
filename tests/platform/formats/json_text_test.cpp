#include "platform/formats/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// A string too long for one line was printed for ever (found by fuzzing).
TEST(JsonTextTest, LongStringsArePrintedWholeAndReadBack) {
  const std::string longName(300, 'i');
  for (const OrderedJson& value : {OrderedJson(longName), OrderedJson{{"name", longName}, {"tag", "T"}},
                                   OrderedJson::array({longName, 1, OrderedJson{{"n", longName}}})}) {
    const std::string text = JsonText(value);
    Json back;
    std::string error;
    ASSERT_TRUE(ParseJsonText(text, "printed.json", back, error)) << error;
    EXPECT_EQ(back.dump(), value.dump());
  }
}

struct DepthCase {
  const char* name;
  std::string text;
  bool comments;
  bool within;
};

// As the library reads it: a lone carriage return or a NUL ends a line comment.
TEST(JsonTextTest, DepthIsCountedAsTheLibraryReadsTheText) {
  const std::string deep = std::string(129, '[') + std::string(129, ']');
  const std::string limit = std::string(128, '[') + std::string(128, ']');
  const DepthCase cases[] = {
      {"at the limit", limit, true, true},
      {"one past", deep, true, false},
      {"after a comment ended by CR", "// c\r" + deep, true, false},
      {"after a comment ended by NUL", std::string("// c") + '\0' + deep, true, false},
      {"inside a comment", "[1 // " + deep + "\n]", true, true},
      {"inside a string", "[\"" + deep + "\"]", true, true},
      {"unclosed", std::string(100000, '['), false, false},
      {"comments not allowed", "// c\n" + deep, false, true},  // a syntax fault, left to the parse
  };
  for (const DepthCase& c : cases) {
    EXPECT_EQ(JsonDepthWithin(c.text, c.comments), c.within) << c.name;
  }
}

}  // namespace
}  // namespace platform

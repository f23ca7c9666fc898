// The table of command-line options against what is made from it (the usage
// text, the parser) and what is written beside it (the README's table).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::CommandLineOption;
using app::CommandLineOptions;

// getline() drops the line ends, and a final newline adds no empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Splits at any run of whitespace and never yields an empty word, so callers may look at word[0]
// unchecked.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Joining what Words() split reduces all spacing to single blanks, so texts wrapped or padded
// differently compare equal.
std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
  return text;
}

// An option as written in a README row: its name and placeholder words.
struct Written {
  std::string name;
  std::string placeholder;
};

// The options of the README's `| option | meaning |` table, by row. A row's
// first cell may name several options that go together ("--screenshot FILE
// --frames N"): a word starting with '-' begins the next option, the words
// after it are its placeholder.
std::vector<std::vector<Written>> ReadmeRows(std::vector<std::string>& faults) {
  // If the README can't be opened, the text is empty and so are the rows, which the calling test
  // rejects with its first ASSERT.
  std::ifstream in(LOGJAM_SOURCE_DIR "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::vector<Written>> rows;
  bool inTable = false;
  for (const std::string& line : Lines(text.str())) {
    if (line.rfind("| option | meaning |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    // The table ends at the first line that doesn't start with a bar, so later tables in the
    // README are not read.
    if (line.rfind("|", 0) != 0) break;
    if (line.rfind("|---", 0) == 0) continue;
    const std::size_t end = line.find('|', 1);
    // Takes what lies between the first two bars. In "| `--seed N` | text" the second bar is at
    // 13, so the 12 characters from position 1 are kept.
    std::string cell = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    // The options are code: only what is inside backticks counts.
    std::string code;
    bool inCode = false;
    for (char c : cell) {
      if (c == '`') {
        inCode = !inCode;
        // A backtick turns into a blank, so that two code spans standing side by side don't run
        // together into one word.
        code += ' ';
      } else if (inCode) {
        code += c;
      }
    }
    std::vector<Written> row;
    std::vector<std::string> placeholder;
    for (const std::string& word : Words(code)) {
      if (word[0] == '-') {
        // A new option closes the one before it. For "--screenshot FILE --frames N", FILE is
        // collected first and handed to --screenshot when --frames appears; N is handed over after
        // the loop.
        if (!row.empty()) row.back().placeholder = Join(placeholder);
        placeholder.clear();
        row.push_back({word, ""});
      } else if (row.empty()) {
        faults.push_back("README row \"" + line + "\" starts with \"" + word + "\", not an option");
      } else {
        placeholder.push_back(word);
      }
    }
    // The last option has no successor to close it, so its placeholder is stored here.
    if (!row.empty()) row.back().placeholder = Join(placeholder);
    if (row.empty()) faults.push_back("README row \"" + line + "\" names no option");
    rows.push_back(row);
  }
  return rows;
}

TEST(CommandLineTest, TheReadmeTableListsExactlyTheOptionsAsTheyAreWritten) {
  std::vector<std::string> faults;
  const std::vector<std::vector<Written>> rows = ReadmeRows(faults);
  ASSERT_FALSE(rows.empty()) << "README.md has no | option | meaning | table";
  std::map<std::string, const CommandLineOption*> table;
  // Keeps pointers into the options table, so CommandLineOptions() must hand out storage that
  // lasts beyond this loop.
  for (const CommandLineOption& option : CommandLineOptions()) table[option.name] = &option;
  std::set<std::string> listed;
  for (const std::vector<Written>& row : rows) {
    for (const Written& w : row) {
      // insert() reports false for a name already present, which catches repeats within a row as
      // well as between rows.
      if (!listed.insert(w.name).second) faults.push_back(w.name + " has more than one README row");
      auto found = table.find(w.name);
      if (found == table.end()) {
        faults.push_back("README lists " + w.name + ", which the program does not take");
      } else if (w.placeholder != found->second->placeholder) {
        faults.push_back("README writes " + w.name + " with \"" + w.placeholder + "\", the usage text with \"" +
                         found->second->placeholder + "\"");
      }
    }
  }
  // The other direction: options the program takes but no row mentions. The faults are collected
  // rather than asserted one by one, so a single run shows them all.
  for (const auto& [name, option] : table) {
    if (!listed.count(name)) faults.push_back("README does not list " + name);
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
  // The row of two options was read as two.
  EXPECT_TRUE(listed.count("--screenshot") && listed.count("--frames"));
}

TEST(CommandLineTest, TheUsageTextGivesEveryOptionItsMeaningWithinEightyColumns) {
  const std::vector<std::string> lines = Lines(app::UsageText());
  // The column where the usage text begins its meanings; the search and the joining below both
  // depend on it.
  constexpr std::size_t MEANING_COLUMN = 24;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
  for (const CommandLineOption& option : CommandLineOptions()) {
    std::string left = std::string("  ") + option.name;
    if (*option.placeholder) left += std::string(" ") + option.placeholder;
    // Finds the option's line by comparing the whole words of its first 24 columns, so an option
    // whose name merely begins like another's doesn't match.
    std::size_t at = 0;
    while (at < lines.size() && Words(lines[at].substr(0, MEANING_COLUMN)) != Words(left)) ++at;
    // Stops the test before lines[at] would be read past the end.
    ASSERT_LT(at, lines.size()) << "no line of the usage text starts with \"" << left << "\"";
    // The meaning: the rest of that line and the lines indented under it.
    std::vector<std::string> meaning = Words(lines[at].size() > MEANING_COLUMN ? lines[at].substr(MEANING_COLUMN) : "");
    // A continuation line is one that starts with 24 blanks; the next option's line has only two
    // and ends the loop.
    for (++at; at < lines.size() && lines[at].rfind(std::string(MEANING_COLUMN, ' '), 0) == 0; ++at) {
      for (const std::string& w : Words(lines[at])) meaning.push_back(w);
    }
    // Compared word by word, so the place where the usage text wraps doesn't matter.
    EXPECT_EQ(Join(meaning), Join(Words(option.meaning))) << option.name;
  }
}

TEST(CommandLineTest, EachOptionIsReadAsItsRowSays) {
  std::set<std::string> names;
  for (const CommandLineOption& option : CommandLineOptions()) {
    EXPECT_TRUE(names.insert(option.name).second) << option.name << " is in the table twice";
    EXPECT_EQ(std::string(option.name).rfind("--", 0), 0u) << option.name;
    const bool isSwitch = option.kind == app::ValueKind::None;
    // A switch must have an empty placeholder and every other kind a non-empty one; the usage text
    // and the README are both held to it.
    EXPECT_EQ(isSwitch, !*option.placeholder) << option.name << ": a value needs a placeholder, a switch none";
    ASSERT_TRUE(option.set) << option.name;
    // Given alone, a switch must parse without error, so no switch may require another option
    // beside it.
    const app::ParseResult alone = app::ParseCommandLine({option.name});
    if (isSwitch) {
      EXPECT_EQ(alone.error, "") << option.name;
    } else {
      EXPECT_EQ(alone.error, std::string(option.name) + " needs a value");
    }
  }
  // The short form has no row of its own, since every name in the table must start with two
  // dashes, so it is tested apart.
  EXPECT_TRUE(app::ParseCommandLine({"-h"}).options.help);
}

TEST(CommandLineTest, EveryNumberOptionTakesPlainDigitsAndRefusesEveryOtherSpellingAlike) {
  for (const CommandLineOption& option : CommandLineOptions()) {
    const bool whole = option.kind == app::ValueKind::WholeNumber;
    if (!whole && option.kind != app::ValueKind::Number) continue;
    const std::string name = option.name;
    // One above the minimum, so every range must hold at least two values for this to be in range.
    const std::string value = std::to_string(option.min + 1);
    const std::string refusal = name + " expects " + (whole ? "a whole number" : "a number") + " from " +
                                std::to_string(option.min) + " to " + std::to_string(option.max) + ", got \"";
    // Any complaint left is about the options that go with it, not the value.
    EXPECT_EQ(app::ParseCommandLine({name, value}).error.find(refusal), std::string::npos) << name;
    // Spellings that the C and C++ conversion functions would partly or wholly accept, such as
    // leading blanks, a plus sign, hexadecimal and exponents. "-0" is refused because these ranges
    // don't go below zero; an option whose range did would fail here, as the next test shows.
    const std::vector<std::string> spellings = {
        " " + value, "\t" + value, value + " ", value + "\n", "+" + value, "-0", value + "x", "0x" + value, "1e0",
    };
    for (const std::string& text : spellings) {
      EXPECT_EQ(app::ParseCommandLine({name, text}).error, refusal + text + "\"") << name << " \"" << text << "\"";
    }
  }
}

TEST(CommandLineTest, ANumberIsDigitsWithAMinusOnlyWhereTheRangeGoesBelowZero) {
  struct Case {
    const char* text;
    long long min, max;
    bool decimal;  // ReadNumber, else ReadWholeNumber
    bool taken;
    double value;
  };
  // The same text may pass or fail by its range: "-3" is read in -5..5 and refused in 0..5. The
  // twenty nines are more than a long long can hold and must be refused, not wrapped or clamped.
  const Case cases[] = {
      {"-3", -5, 5, false, true, -3},
      {"-0", -5, 5, false, true, 0},
      {"007", 0, 10, false, true, 7},
      {"-3", 0, 5, false, false, 0},
      {"-6", -5, 5, false, false, 0},
      {"-", -5, 5, false, false, 0},
      {"--3", -5, 5, false, false, 0},
      {"- 3", -5, 5, false, false, 0},
      {"", 0, 5, false, false, 0},
      {"3.0", 0, 5, false, false, 0},
      {"99999999999999999999", 0, 9223372036854775807LL, false, false, 0},
      {"0.25", 0, 2, true, true, 0.25},
      {"2", 0, 2, true, true, 2},
      {"-0.5", -1, 1, true, true, -0.5},
      {"-0.5", 0, 1, true, false, 0},
      {"2.5", 0, 2, true, false, 0},
      {".5", 0, 2, true, false, 0},
      {"1.", 0, 2, true, false, 0},
      {"1,5", 0, 2, true, false, 0},
      {"nan", 0, 2, true, false, 0},
      {"inf", 0, 2, true, false, 0},
  };
  for (const Case& c : cases) {
    // 42 is the value of no case, so finding it afterwards proves the reader left its output
    // untouched.
    long long whole = 42;
    double number = 42;
    const bool taken =
        c.decimal ? app::ReadNumber(c.text, c.min, c.max, number) : app::ReadWholeNumber(c.text, c.min, c.max, whole);
    EXPECT_EQ(taken, c.taken) << "\"" << c.text << "\" in " << c.min << ".." << c.max;
    const double read = c.decimal ? number : static_cast<double>(whole);
    EXPECT_EQ(read, c.taken ? c.value : 42) << "\"" << c.text << "\": what is refused leaves the value alone";
  }
}

TEST(CommandLineTest, AWrongFlagIsNamedInTheMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Options must be spelled exactly: there is no "=" form and no change of case. In the last row
  // the valid options before the mistake are accepted, and the message names the first unknown
  // one.
  const Case cases[] = {
      {{"--headless=1"}, "unknown option \"--headless=1\""},
      {{"--Headless"}, "unknown option \"--Headless\""},
      {{"headless"}, "unknown option \"headless\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--"}, "unknown option \"--\""},
      // A switch takes no value: what follows is read as the next option.
      {{"--summary", "yes"}, "unknown option \"yes\""},
      {{"--headless", "--seed", "3", "--sed", "4"}, "unknown option \"--sed\""},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error);
}

}  // namespace

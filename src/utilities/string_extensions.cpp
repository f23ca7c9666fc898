/*
 * Builds display and file-name variants of strings: color tags, removal of unwanted characters,
 * title case and spaced-out names. The name cleaners funnel into the string-list Replace, and the
 * tagged forms into ToDisplayValue. Case handling knows ASCII letters alone and leaves other bytes
 * as they are, whatever the locale.
 */
#include "utilities/string_extensions.h"

#include <algorithm>
#include <cstdio>

namespace Hypercasual::Assistance {

namespace {

std::vector<char> PlatformInvalidFileNameCharacters() {
#ifdef _WIN32
  std::vector<char> chars = {'"', '<', '>', '|', ':', '*', '?', '\\', '/'};
  for (char c = 0; c < 32; ++c) chars.push_back(c);
  return chars;
#else
  return {'\0', '/'};
#endif
}

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiLetter(char c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// Plain char may be signed, so the byte is made unsigned before the comparison; otherwise it could
// be negative and never reach 0x80.
bool IsNonAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
char ToUpper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
// Bytes of multi-byte UTF-8 characters count as part of a word, so an accented letter does not
// split one.
bool StartsWord(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || IsNonAscii(c); }

std::string ColorTag(std::string_view value, std::string_view color) {
  std::string tagged = "<color=";
  tagged.append(color).append(">").append(value).append("</color>");
  return tagged;
}

unsigned ToByte(float channel) {
  float clamped = std::clamp(channel, 0.0f, 1.0f);
  // Adding 0.5 rounds to nearest before the cast truncates: 0.5 becomes 128, not 127.
  return static_cast<unsigned>(clamped * 255.0f + 0.5f);
}

// Copies INVALID_FILE_NAME_CHARACTERS, so it must run after that vector has been initialized.
std::vector<char> ClassNameRemovals() {
  std::vector<char> chars = StringExtensions::INVALID_FILE_NAME_CHARACTERS;
  for (char c : {'[', ']', ' ', '{', '}', '(', ')'}) chars.push_back(c);
  return chars;
}

}  // namespace

const std::vector<char> StringExtensions::INVALID_FILE_NAME_CHARACTERS = PlatformInvalidFileNameCharacters();

std::string StringExtensions::SetColor(std::string_view value, const platform::Color& color) {
  // Room for '#', eight digits and the terminator; the clamp in ToByte keeps each channel to two
  // digits. (1, 0.5, 0, 1) gives #FF8000FF.
  char hex[10];
  std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", ToByte(color.r), ToByte(color.g), ToByte(color.b),
                ToByte(color.a));
  return ColorTag(value, hex);
}

std::string StringExtensions::SetColor(std::string_view value, std::string_view color) {
  return ColorTag(value, color);
}

// Splits at the separators and joins the non-empty pieces with newValue, so runs of separators
// collapse and those at either end leave nothing: "a//b/" with "/" and "-" gives "a-b".
std::string StringExtensions::Replace(std::string_view value, const std::vector<std::string>& separators,
                                      std::string_view newValue) {
  std::string result;
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    if (!result.empty()) result.append(newValue);
    result += piece;
    piece.clear();
  };
  std::size_t i = 0;
  while (i < value.size()) {
    std::size_t matched = 0;
    for (const std::string& separator : separators) {
      // The first match in list order wins, not the longest. An empty separator would match
      // everywhere with length 0 and, through the break, hide those after it.
      if (!separator.empty() && value.substr(i, separator.size()) == separator) {
        matched = separator.size();
        break;
      }
    }
    if (matched > 0) {
      flush();
      i += matched;
    } else {
      piece += value[i++];
    }
  }
  flush();
  return result;
}

std::string StringExtensions::Replace(std::string_view value, const std::vector<char>& separators,
                                      std::string_view newValue) {
  std::vector<std::string> asStrings;
  asStrings.reserve(separators.size());
  // The count-and-character constructor keeps '\0' as a separator of length 1.
  for (char c : separators) asStrings.emplace_back(1, c);
  return Replace(value, asStrings, newValue);
}

// The result depends on the platform: "a:b/c" becomes "abc" on Windows and "a:bc" elsewhere. A
// name made up of invalid characters comes back empty.
std::string StringExtensions::ToValidFileName(std::string_view value) {
  if (value.empty()) return std::string(value);
  return Replace(value, INVALID_FILE_NAME_CHARACTERS, "");
}

std::string StringExtensions::ToValidClassName(std::string_view value) {
  if (value.empty()) return std::string(value);
  static const std::vector<char> removals = ClassNameRemovals();
  return Replace(value, removals, "");
}

std::string StringExtensions::ToTitleCase(std::string_view value) {
  std::string result(value);
  std::size_t i = 0;
  while (i < result.size()) {
    if (!StartsWord(result[i])) {
      ++i;
      continue;
    }
    // An apostrophe continues a word but cannot start one, so "don't" becomes "Don't" and not
    // "Don'T".
    std::size_t end = i + 1;
    while (end < result.size() && (StartsWord(result[end]) || result[end] == '\'')) ++end;
    bool hasLower = std::any_of(result.begin() + static_cast<std::ptrdiff_t>(i),
                                result.begin() + static_cast<std::ptrdiff_t>(end), IsAsciiLower);
    // A word without a lowercase ASCII letter is left alone as an acronym: "NASA" stays, while
    // "hELLO" becomes "Hello".
    if (hasLower) {
      result[i] = ToUpper(result[i]);
      for (std::size_t k = i + 1; k < end; ++k) result[k] = ToLower(result[k]);
    }
    i = end;
  }
  return result;
}

std::string StringExtensions::ToTitleCaseUnmodified(std::string_view value) {
  std::string result(value);
  for (std::size_t i = 0; i < result.size(); ++i) {
    // Just the first letter after whitespace is raised and the rest is kept: "hello wORLD" gives
    // "Hello WORLD".
    if (i == 0 || IsSpace(result[i - 1])) result[i] = ToUpper(result[i]);
  }
  return result;
}

std::string StringExtensions::ToDisplayValue(std::string_view value) {
  std::string result;
  result.reserve(value.size() * 2);
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Each capital gets its own space, so "MyURL" gives "My U R L". At most one space is added per
    // character, which the doubled reserve covers.
    if (i > 0 && IsAsciiUpper(value[i]) && value[i - 1] != ' ') result += ' ';
    result += value[i];
  }
  return result;
}

std::string StringExtensions::ToTaggedDisplayValue(std::string_view value, std::string_view tag, int stripLengthEnd) {
  std::string_view shown = value;
  bool endsWithTag = value.size() >= tag.size() && value.substr(value.size() - tag.size()) == tag;
  if (endsWithTag && stripLengthEnd > 0) {
    // The check for a positive length comes before this cast, as a negative int would turn into a
    // huge size. The cap keeps the subtraction below from wrapping.
    std::size_t strip = std::min(static_cast<std::size_t>(stripLengthEnd), value.size());
    shown = value.substr(0, value.size() - strip);
  }
  std::string result = "[";
  result.append(tag).append("] ").append(ToDisplayValue(shown));
  return result;
}

// Strips exactly the tag: "PlayerConfig" with "Config" loses six characters and gives "[Config]
// Player".
std::string StringExtensions::ToTaggedDisplayValue(std::string_view value, std::string_view tag) {
  return ToTaggedDisplayValue(value, tag, static_cast<int>(tag.size()));
}

}  // namespace Hypercasual::Assistance

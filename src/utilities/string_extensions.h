// Text conversions for names shown in the authoring tools and in game text:
// display names from identifiers, file- and class-safe names, rich-text
// colour tags.
//
// Letter cases are changed for ASCII only; other bytes (UTF-8 sequences)
// pass through unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace Hypercasual::Assistance {

class StringExtensions {
 public:
  StringExtensions() = delete;

  // The characters this platform forbids in a file name.
  static const std::vector<char> INVALID_FILE_NAME_CHARACTERS;

  // "<color=#RRGGBBAA>value</color>": each channel clamped to 0..1 and written
  // as two upper-case hexadecimal digits. The '#' is what lets rich text
  // read the digits as a colour.
  static std::string SetColor(std::string_view value, const platform::Color& color);
  // The same tag with `color` inserted as given ("red", "#FF0000").
  static std::string SetColor(std::string_view value, std::string_view color);

  // `value` split at every occurrence of any separator, empty pieces
  // dropped, the pieces joined with `newValue`. Where several separators
  // match at one place the first in the list wins; empty separators are
  // ignored.
  static std::string Replace(std::string_view value, const std::vector<std::string>& separators,
                             std::string_view newValue);
  static std::string Replace(std::string_view value, const std::vector<char>& separators, std::string_view newValue);

  // Without the characters of INVALID_FILE_NAME_CHARACTERS.
  static std::string ToValidFileName(std::string_view value);
  // Without the invalid file-name characters and "[] {}()".
  static std::string ToValidClassName(std::string_view value);

  // Title case without a culture: in each word (a run of letters, digits and
  // non-ASCII bytes, apostrophes inside it included) the first character is
  // upper-cased and the rest lower-cased, except that a word already all in
  // capitals is kept as an acronym ("hello wORLD" -> "Hello World",
  // "NASA rocket" -> "NASA Rocket", "don't" -> "Don't").
  static std::string ToTitleCase(std::string_view value);
  // Upper-cases the first character and every one that follows white
  // space; nothing else changes ("hello wORLD" -> "Hello WORLD").
  static std::string ToTitleCaseUnmodified(std::string_view value);

  // A space before every capital that is neither first nor after a space:
  // "SliderFill" -> "Slider Fill", "UIText" -> "U I Text".
  static std::string ToDisplayValue(std::string_view value);
  // "[tag] " + the display value of `value`, which loses its last
  // `stripLengthEnd` characters when it ends with `tag` (at most all of them;
  // a negative count strips nothing).
  static std::string ToTaggedDisplayValue(std::string_view value, std::string_view tag, int stripLengthEnd);
  // As above, stripping the tag itself: ("ScorePanel", "Panel") -> "[Panel] Score".
  static std::string ToTaggedDisplayValue(std::string_view value, std::string_view tag);
};

}  // namespace Hypercasual::Assistance

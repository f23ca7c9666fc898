/*
 * Cuts tagged label text into runs of one style each. The parser scans once, gathering plain
 * characters and offering whatever stands between angle brackets to Tag(), which either changes
 * the style state or refuses, leaving the bracket as text. Colours and sizes are stacks while bold
 * and italic are depth counts, and together they give the current style. A run takes its style
 * when it is flushed, so gathered text must be flushed before the state changes. Stripping uses
 * the same parser and so agrees on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <cstdlib>

namespace platform::ui {
namespace {

struct NamedColor {
  const char* name;
  unsigned rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"black", 0x000000},  {"white", 0xFFFFFF}, {"red", 0xFF0000},      {"green", 0x008000},     {"blue", 0x0000FF},
    {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF},  {"aqua", 0x00FFFF},     {"magenta", 0xFF00FF},   {"fuchsia", 0xFF00FF},
    {"grey", 0x808080},   {"gray", 0x808080},  {"silver", 0xC0C0C0},   {"maroon", 0x800000},    {"olive", 0x808000},
    {"lime", 0x00FF00},   {"teal", 0x008080},  {"navy", 0x000080},     {"purple", 0x800080},    {"orange", 0xFFA500},
    {"brown", 0xA52A2A},  {"pink", 0xFFC0CB},  {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view value) {
  // Only a matching pair comes off, and the length check keeps a lone quote from counting as both
  // ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool ParseSize(std::string_view value, float& out) {
  // Copied because strtof needs a terminated string, which a view into the label does not give.
  std::string text(Unquote(value));
  if (text.empty()) return false;
  char* end = nullptr;
  float size = std::strtof(text.c_str(), &end);
  // The number must use up the whole text, so 48px is refused. The negated comparison turns away
  // NaN as well as zero and negative sizes.
  if (end != text.c_str() + text.size() || !(size > 0)) return false;
  out = size;
  return true;
}

struct Style {
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
  bool operator==(const Style&) const = default;
};

class Parser {
 public:
  // The base style is the bottom entry of both stacks. Closing tags never pop it, so back() is
  // valid throughout parsing.
  Parser(const Color& baseColor, float baseSize) {
    colors_.push_back(baseColor);
    sizes_.push_back(baseSize);
  }

  std::vector<TextRun> Parse(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == '<') {
        std::size_t close = text.find('>', i + 1);
        if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // After a refused tag only the opening bracket is taken as text and scanning resumes right
      // behind it, so a proper tag that begins before the same closing bracket is still found.
      pending_ += text[i];
      ++i;
    }
    Flush();
    // Moves the result out and leaves the style state as it ended, so a parser serves for one text
    // only.
    return std::move(runs_);
  }

 private:
  Style Current() const { return {colors_.back(), sizes_.back(), bold_ > 0, italic_ > 0}; }

  // Applies the tag between '<' and '>'; false when it is not one.
  bool Tag(std::string_view tag) {
    // Runs before the tag is known to be valid. If it is refused, the style is unchanged and the
    // next flush joins the text back onto this run.
    Flush();
    if (tag == "b" || tag == "i") {
      ++(tag == "b" ? bold_ : italic_);
      return true;
    }
    if (tag == "/b" || tag == "/i") {
      int& depth = tag == "/b" ? bold_ : italic_;
      if (depth == 0) return false;
      --depth;
      return true;
    }
    if (tag == "/color" || tag == "/size") {
      bool isColor = tag == "/color";
      std::size_t open = isColor ? colors_.size() : sizes_.size();
      if (open <= 1) return false;  // only the label's own style is left
      if (isColor) {
        colors_.pop_back();
      } else {
        sizes_.pop_back();
      }
      return true;
    }
    if (tag.substr(0, 6) == "color=") {
      Color color;
      if (!ParseColorValue(Unquote(tag.substr(6)), color)) return false;
      colors_.push_back(color);
      return true;
    }
    if (tag.substr(0, 5) == "size=") {
      float size = 0;
      if (!ParseSize(tag.substr(5), size)) return false;
      sizes_.push_back(size);
      return true;
    }
    return false;
  }

  // Ends the text gathered in the current style.
  void Flush() {
    if (pending_.empty()) return;
    Style style = Current();
    if (!runs_.empty()) {
      TextRun& last = runs_.back();
      // Keeps neighbouring runs different in style, also when a tag sets the colour or size
      // already in force or is closed again with no text inside.
      if (Style{last.color, last.size, last.bold, last.italic} == style) {
        last.text += pending_;
        pending_.clear();
        return;
      }
    }
    runs_.push_back({std::move(pending_), style.color, style.size, style.bold, style.italic});
    pending_.clear();
  }

  std::vector<Color> colors_;
  std::vector<float> sizes_;
  // Depths rather than switches: bold opened twice stays on until it has been closed twice.
  int bold_ = 0;
  int italic_ = 0;
  std::string pending_;
  std::vector<TextRun> runs_;
};

}  // namespace

bool ParseColorValue(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    std::string_view digits = value.substr(1);
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    // Alpha starts at 255, so the forms with three or six digits come out opaque.
    int channels[4] = {0, 0, 0, 255};
    bool shortForm = n <= 4;
    std::size_t count = shortForm ? n : n / 2;
    for (std::size_t c = 0; c < count; ++c) {
      if (shortForm) {
        int d = HexDigit(digits[c]);
        if (d < 0) return false;
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as 88 in hex, and F becomes
        // 255.
        channels[c] = d * 17;
      } else {
        int hi = HexDigit(digits[2 * c]);
        int lo = HexDigit(digits[2 * c + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = hi * 16 + lo;
      }
    }
    out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
    return true;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoringCase(value, named.name)) {
      out = {((named.rgb >> 16) & 0xFF) / 255.0f, ((named.rgb >> 8) & 0xFF) / 255.0f, (named.rgb & 0xFF) / 255.0f, 1};
      return true;
    }
  }
  return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, float baseSize) {
  return Parser(baseColor, baseSize).Parse(text);
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  // Colour and size are arbitrary here, since only the text of the runs is kept.
  for (const TextRun& run : ParseRichText(text, Color::White(), 1)) plain += run.text;
  return plain;
}

}  // namespace platform::ui

/*
 * Shows the score and the best score through authored format strings, either at once or by
 * counting towards them. Opening the panel and the score manager's events all lead to
 * UpdateLayout, which reads both values afresh. From there SetScore and SetBestScore store the
 * number shown and write the label, directly or as the setter of a tween. Format copies the text
 * and hands each braced item to FormatItem, which leaves the number itself to FormatInteger. An
 * item that either refuses stays in the label as written.
 */
#include "ui/score_panel.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/score_manager.h"
#include "platform/tween/tweens.h"

namespace Hypercasual::Core {

namespace {

// Large enough for any score, small enough that an authored typo cannot
// ask for gigabytes.
constexpr int MAX_WIDTH = 100;

// Puts a comma before a digit when the digits left, itself included, are a multiple of three:
// "1234567" becomes "1,234,567". Expects digits only; callers add the sign afterwards, so it never
// counts as a digit.
std::string Grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Reads a whole number made of digits only; on failure `out` is untouched. The cap applies at each
// step, so a long run of digits cannot overflow: "250" goes 2, 25, 100.
bool ReadCount(std::string_view text, int& out) {
  if (text.empty()) return false;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = std::min<long long>(n * 10 + (c - '0'), MAX_WIDTH);
  }
  out = static_cast<int>(n);
  return true;
}

// The integer formats a score can need: G, D, N, F and X with an optional
// precision, and custom patterns of '0', '#', ',' and '.'. False when the
// format is none of these.
bool FormatInteger(std::string_view format, int value, std::string& out) {
  // Widened before negating, because the lowest int has no positive counterpart in int:
  // -2147483648 gives the digits "2147483648" and the sign "-".
  const long long wide = value;
  const std::string digits = std::to_string(wide < 0 ? -wide : wide);
  const std::string sign = wide < 0 ? "-" : "";
  if (format.empty()) {
    out = sign + digits;
    return true;
  }
  const char kind = format[0];
  std::string_view rest = format.substr(1);
  // -1 means no precision was given; -2 means the rest is not a number, which sends the format to
  // the custom patterns. "N0" is thus a standard format, while "#,##0" is a custom one.
  int precision = -1;
  if (!rest.empty() && !ReadCount(rest, precision)) precision = -2;
  switch (precision == -2 ? '\0' : kind) {
    case 'G':
    case 'g':
      out = sign + digits;
      return true;
    case 'D':
    case 'd': {
      std::string padded = digits;
      // The precision counts digits without the sign: D5 turns -42 into "-00042".
      if (precision > static_cast<int>(padded.size())) padded.insert(0, precision - padded.size(), '0');
      out = sign + padded;
      return true;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
      // Two decimals unless stated, and they are always zeros since the value is whole: N turns
      // 1234 into "1,234.00", N0 into "1,234".
      int decimals = precision < 0 ? 2 : precision;
      out = sign + (kind == 'N' || kind == 'n' ? Grouped(digits) : digits);
      if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(decimals), '0');
      return true;
    }
    case 'X':
    case 'x': {
      static const char* const upper = "0123456789ABCDEF";
      static const char* const lower = "0123456789abcdef";
      const char* hex = kind == 'X' ? upper : lower;
      // Works on the 32-bit pattern, so a negative value has no sign: -1 gives "FFFFFFFF". The
      // loop tests at its end so that 0 still yields one digit.
      auto bits = static_cast<std::uint32_t>(value);
      std::string text;
      do {
        text.insert(text.begin(), hex[bits & 0xF]);
        bits >>= 4;
      } while (bits != 0);
      if (precision > static_cast<int>(text.size())) text.insert(0, precision - text.size(), '0');
      out = text;
      return true;
    }
    default:
      break;
  }
  // Custom: zeros are digits always shown, '#' digits shown when there are
  // any, a ',' among them groups by thousands, zeros after '.' are decimals.
  int zeros = 0, decimals = 0;
  bool grouping = false, afterPoint = false;
  for (char c : format) {
    if (c == '.') {
      if (afterPoint) return false;
      afterPoint = true;
    } else if (c == '0') {
      (afterPoint ? decimals : zeros) += 1;
    } else if (c == ',') {
      // A comma after the point is accepted but has no effect.
      if (!afterPoint) grouping = true;
    } else if (c != '#') {
      return false;
    }
  }
  // Without a '0' in the whole part, the value 0 shows no digit at all: "#" gives an empty text.
  std::string shown = wide == 0 && zeros == 0 ? std::string() : digits;
  // Padding comes before grouping, so the added zeros are grouped too: "0,000" turns 42 into
  // "0042" and then "0,042".
  if (zeros > static_cast<int>(shown.size())) shown.insert(0, std::min(zeros, MAX_WIDTH) - shown.size(), '0');
  out = sign + (grouping ? Grouped(shown) : shown);
  if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(std::min(decimals, MAX_WIDTH)), '0');
  return true;
}

// One format item's inside, "0[,alignment][:format]"; false when it is not
// an item for argument 0 in a form this supports.
bool FormatItem(std::string_view item, int value, std::string& out) {
  // The colon is looked for first, so the comma in "0:#,##0" belongs to the format and is not
  // taken for an alignment. "0,-8:N0" splits into index "0", alignment "-8" and format "N0"; 1234
  // then becomes "1,234" and three spaces.
  std::size_t colon = item.find(':');
  std::string_view head = item.substr(0, colon);
  std::string_view format = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
  std::size_t comma = head.find(',');
  std::string_view index = head.substr(0, comma);
  while (!index.empty() && index.back() == ' ') index.remove_suffix(1);
  if (index != "0") return false;
  int width = 0;
  bool left = false;
  if (comma != std::string_view::npos) {
    std::string_view alignment = head.substr(comma + 1);
    while (!alignment.empty() && alignment.front() == ' ') alignment.remove_prefix(1);
    while (!alignment.empty() && alignment.back() == ' ') alignment.remove_suffix(1);
    if (!alignment.empty() && alignment.front() == '-') {
      left = true;
      alignment.remove_prefix(1);
    }
    // A missing width, as in "0," or "0,-", refuses the item. The width is capped at MAX_WIDTH.
    if (!ReadCount(alignment, width)) return false;
  }
  std::string text;
  if (!FormatInteger(format, value, text)) return false;
  // The width is a minimum: longer text is not cut.
  if (static_cast<int>(text.size()) < width) {
    std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
    text = left ? text + pad : pad + text;
  }
  out += text;
  return true;
}

}  // namespace

// Turns "Score: {0:N0}" and 1234 into "Score: 1,234". An item for another argument, such as "{1}",
// is copied unchanged.
std::string ScorePanel::Format(const std::string& format, int value) {
  std::string out;
  out.reserve(format.size() + 12);
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // A doubled brace stands for one literal brace and is tested before items: "{{0}}" gives
    // "{0}", not the value.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t close = format.find('}', i + 1);
      if (close != std::string::npos && FormatItem(std::string_view(format).substr(i + 1, close - i - 1), value, out)) {
        i = close;
        continue;
      }
    }
    // Anything that is not a supported item stays as written.
    out += c;
  }
  return out;
}

// The number is stored even without a label, since CountTo starts from it.
void ScorePanel::SetScore(int value) {
  score = value;
  if (ScoreText) ScoreText->text = Format(ScoreTextFormat, value);
}

void ScorePanel::SetBestScore(int value) {
  bestScore = value;
  if (BestScoreText) BestScoreText->text = Format(BestScoreTextFormat, value);
}

void ScorePanel::OnOpen() { UpdateLayout(); }
void ScorePanel::OnScoreChange() { UpdateLayout(); }
void ScorePanel::OnBestScoreChange() { UpdateLayout(); }

void ScorePanel::OnEnabled() {
  Panel::OnEnabled();
  if (ScoreManager* scores = ScoreManager::Instance()) {
    subscriptions_ = {scores->OnScoreChange.Connect(this, &ScorePanel::OnScoreChange),
                      scores->OnBestScoreChange.Connect(this, &ScorePanel::OnBestScoreChange)};
  }
}

void ScorePanel::OnDisabled() {
  Panel::OnDisabled();
  subscriptions_.Clear();
}

void ScorePanel::UpdateLayout() {
  ScoreManager* scores = ScoreManager::Instance();
  if (!scores) return;
  if (!TweenScore) {
    SetScore(scores->Score());
    SetBestScore(scores->BestScore());
    return;
  }
  CountTo(scoreTweener, score, scores->Score(), &ScorePanel::SetScore);
  CountTo(bestScoreTweener, bestScore, scores->BestScore(), &ScorePanel::SetBestScore);
}

// Each slot holds one tween, made on the first call and reused afterwards. If the display is
// counting from 10 to 50 and the target becomes 80 when it shows 30, it goes on from 30 to 80 over
// a full ScoreTweenDuration.
void ScorePanel::CountTo(TweenSlot& slot, int& shown, int target, void (ScorePanel::*set)(int)) {
  if (slot.tween) {
    // From the number shown at this moment, so a change mid-count carries on
    // from there instead of jumping back.
    slot.tween.ChangeValues(shown, target, ScoreTweenDuration);
    slot.tween.Play();
    return;
  }
  // The getter is called after this function has returned, so it holds the address of the panel's
  // own field and reads the current number from there.
  int* value = &shown;
  // Auto-kill is off so that a finished tween stays in the slot for the branch above to restart.
  // Each step goes through the setter, which updates both the field and the label.
  slot.tween = platform::Tweens::To([value] { return *value; }, [this, set](int v) { (this->*set)(v); }, target,
                                    ScoreTweenDuration)
                   .SetAutoKill(false)
                   .SetTarget(*this);
}

void ScorePanel::Describe(platform::FieldVisitor& visitor) {
  Panel::Describe(visitor);
  platform::VisitField(visitor, "ScoreText", ScoreText);
  platform::VisitField(visitor, "ScoreTextFormat", ScoreTextFormat);
  platform::VisitField(visitor, "BestScoreText", BestScoreText);
  platform::VisitField(visitor, "BestScoreTextFormat", BestScoreTextFormat);
  platform::VisitField(visitor, "TweenScore", TweenScore);
  platform::VisitField(visitor, "ScoreTweenDuration", ScoreTweenDuration);
}

}  // namespace Hypercasual::Core

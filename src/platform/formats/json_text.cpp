#include "platform/formats/json_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

std::string Shorten(std::string_view text, std::size_t max = 40) {
  if (text.size() <= max) return std::string(text);
  return std::string(text.substr(0, max)) + "...";
}

// Line and column (1-based, columns in characters) of a byte offset.
void LineColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
  if (offset > text.size()) offset = text.size();
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;  // a lone carriage return ends a line too
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;  // UTF-8 continuation bytes belong to the character before
    }
  }
}

std::string At(std::string_view text, const std::string& fileName, std::size_t offset, const std::string& what) {
  std::size_t line = 0, column = 0;
  LineColumn(text, offset, line, column);
  char where[64];
  std::snprintf(where, sizeof where, ": line %zu, column %zu: ", line, column);
  return fileName + where + what;
}

// What the JSON library leaves unchecked or handles badly: depth (the
// library recurses when freeing and printing), keys given twice (it keeps
// the last silently), numbers beyond a double (it throws without a position).
// Returns false with the offset and text of the first such fault.
bool Prescan(std::string_view text, std::size_t& errorAt, std::string& what) {
  struct Level {
    bool object = false;
    bool keyNext = false;
    std::unordered_set<std::string_view> keys;
  };
  std::vector<Level> stack;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    char c = text[i];
    if (c == '"') {
      std::size_t start = i++;
      while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (i > n) i = n;
      std::string_view token = text.substr(start, (i < n ? i + 1 : n) - start);
      if (!stack.empty() && stack.back().object && stack.back().keyNext) {
        stack.back().keyNext = false;
        if (!stack.back().keys.insert(token).second) {
          errorAt = start;
          what = "the key " + Shorten(token) + " appears twice in one object";
          return false;
        }
      }
      ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      // Where the library ends a line comment: a carriage return alone ends it too.
      while (i < n && text[i] != '\n' && text[i] != '\r' && text[i] != '\0') ++i;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? n : end + 2;
    } else if (c == '{' || c == '[') {
      if (stack.size() >= static_cast<std::size_t>(MAX_JSON_DEPTH)) {
        errorAt = i;
        what = "nested more than " + std::to_string(MAX_JSON_DEPTH) + " levels deep";
        return false;
      }
      stack.push_back(Level{c == '{', c == '{', {}});
      ++i;
    } else if (c == '}' || c == ']') {
      if (!stack.empty()) stack.pop_back();
      ++i;
    } else if (c == ',') {
      if (!stack.empty() && stack.back().object) stack.back().keyNext = true;
      ++i;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t start = i;
      while (i < n && ((text[i] >= '0' && text[i] <= '9') || text[i] == '-' || text[i] == '+' || text[i] == '.' ||
                       text[i] == 'e' || text[i] == 'E')) {
        ++i;
      }
      std::string token(text.substr(start, i - start));
      if (std::isinf(std::strtod(token.c_str(), nullptr))) {
        errorAt = start;
        what = "the number " + Shorten(token) + " is too large";
        return false;
      }
    } else {
      ++i;
    }
  }
  return true;
}

// Counts nesting only; stops at the first value too deep.
class DepthProbe final : public nlohmann::json_sax<Json> {
 public:
  explicit DepthProbe(int maxDepth) : max_(maxDepth) {}
  bool TooDeep() const { return tooDeep_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Enter() {
    if (++depth_ > max_) tooDeep_ = true;
    return !tooDeep_;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  int max_;
  int depth_ = 0;
  bool tooDeep_ = false;
};

// nlohmann's text after its "[json.exception...] parse error at line L, column C: " prefix.
std::string ParseErrorText(const char* message) {
  std::string text = message;
  std::size_t column = text.find("column ");
  std::size_t colon = text.find(": ", column == std::string::npos ? 0 : column);
  if (colon != std::string::npos) return text.substr(colon + 2);
  std::size_t bracket = text.find("] ");
  return bracket == std::string::npos ? text : text.substr(bracket + 2);
}

bool IsScalar(const OrderedJson& j) { return !j.is_structured(); }

std::string ScalarText(const OrderedJson& j) { return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace); }

// One-line text of `j` if it is short and flat enough to read on one line.
bool OneLine(const OrderedJson& j, std::size_t room, std::string& out) {
  if (IsScalar(j)) {
    out = ScalarText(j);
    return out.size() <= room;
  }
  std::string text = j.is_array() ? "[" : "{";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) text += ", ";
    first = false;
    if (j.is_object()) text += OrderedJson(it.key()).dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + ": ";
    const OrderedJson& value = *it;
    // Flat: scalars, or (inside a record) short lists of scalars such as vectors.
    if (value.is_object() || (value.is_array() && (j.is_array() || value.size() > 4))) return false;
    if (value.is_array()) {
      for (const auto& e : value) {
        if (!IsScalar(e)) return false;
      }
    }
    std::string part;
    if (!OneLine(value, room, part)) return false;
    text += part;
    if (text.size() > room) return false;
  }
  text += j.is_array() ? "]" : "}";
  out = std::move(text);
  return out.size() <= room;
}

void Print(const OrderedJson& j, int indent, std::string& out) {
  constexpr std::size_t LINE = 100;
  std::string line;
  std::size_t used = static_cast<std::size_t>(indent);
  // A scalar stays whole however long: iterating one would yield itself again.
  if (IsScalar(j)) {
    out += ScalarText(j);
    return;
  }
  if (OneLine(j, LINE > used ? LINE - used : 20, line)) {
    out += line;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  out += j.is_array() ? "[\n" : "{\n";
  bool first = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out += pad;
    if (j.is_object()) out += OrderedJson(it.key()).dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + ": ";
    Print(*it, indent + 2, out);
  }
  out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + (j.is_array() ? "]" : "}");
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& fileName, Json& out, std::string& error) {
  if (text.size() > MAX_JSON_FILE_BYTES) {
    error = fileName + ": the file is larger than " + std::to_string(MAX_JSON_FILE_BYTES / (1024 * 1024)) + " MB";
    return false;
  }
  std::size_t errorAt = 0;
  std::string what;
  if (!Prescan(text, errorAt, what)) {
    error = At(text, fileName, errorAt, "invalid JSON: " + what);
    return false;
  }
  // The library's own reading decides, so no comment or line ending can hide a level.
  if (!JsonDepthWithin(text, true)) {
    error = fileName + ": invalid JSON: nested more than " + std::to_string(MAX_JSON_DEPTH) + " levels deep";
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end(), nullptr, true, true);
    return true;
  } catch (const Json::parse_error& e) {
    std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    error = At(text, fileName, offset, "invalid JSON: " + ParseErrorText(e.what()));
  } catch (const std::exception& e) {
    error = fileName + ": invalid JSON: " + ParseErrorText(e.what());
  }
  return false;
}

bool JsonDepthWithin(std::string_view text, bool comments, int maxDepth) {
  DepthProbe probe(maxDepth);
  try {
    Json::sax_parse(text.begin(), text.end(), &probe, nlohmann::detail::input_format_t::json, true, comments);
  } catch (const std::exception&) {
    // Faults of syntax are for the real parse to report.
  }
  return !probe.TooDeep();
}

std::string JsonText(const OrderedJson& json) {
  std::string out;
  Print(json, 0, out);
  out += "\n";
  return out;
}

std::string QuoteJson(const Json& value) {
  if (value.is_object()) return value.empty() ? "{}" : "a record {...}";
  if (value.is_array()) return value.empty() ? "[]" : "a list of " + std::to_string(value.size());
  return Shorten(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace platform

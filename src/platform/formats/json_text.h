// The JSON text rules every data file shares: comments allowed, limits on
// size and depth, faults reported with line and column.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// Files are parsed into Json; output is built as OrderedJson so that keys come
// out in the order a designer expects ("name" first, fields in their order).
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Bounds that keep a broken or hostile file from exhausting the stack or memory.
inline constexpr std::size_t MAX_JSON_FILE_BYTES = 16u * 1024u * 1024u;
inline constexpr int MAX_JSON_DEPTH = 128;
inline constexpr std::size_t MAX_LIST_ENTRIES = 100000;

// Parses JSON text; `//` and `/* */` comments are allowed. A key given twice
// in one object, nesting deeper than MAX_JSON_DEPTH and numbers beyond the
// range of a double are refused. On failure: false, and
// error = "<fileName>: line L, column C: <what>".
bool ParseJsonText(std::string_view text, const std::string& fileName, Json& out, std::string& error);
// True unless `text`, read as the JSON library reads it (with or without
// comments), nests arrays and objects more than `maxDepth` deep. Checked
// without building anything, so any text may be given; syntax faults are
// left to the parse that follows.
bool JsonDepthWithin(std::string_view text, bool comments, int maxDepth = MAX_JSON_DEPTH);
// Indented JSON text ending in a newline; short lists and records stay on one line.
std::string JsonText(const OrderedJson& json);
// A JSON value as a message quotes it ("fast", 3.5, a list of 4 entries, ...).
std::string QuoteJson(const Json& value);

}  // namespace platform

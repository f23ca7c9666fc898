// Rich text: label text with inline style tags.
//
//   <color=red>..</color>  <color=#RRGGBB>..</color>  (also #RGB, #RGBA, #RRGGBBAA;
//                                                      the value may be quoted)
//   <b>..</b>  <i>..</i>   <size=48>..</size>         (size in canvas units)
//
// Tags nest. A tag that is not one of these, a malformed one and a closing
// tag with nothing open are shown as typed; a tag left open runs to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/render/text_run.h"

namespace platform::ui {

// Parsing is the interface's business; the runs it makes are plain draw
// data that a text back end sets as they are.
using TextRun = platform::TextRun;

// The text cut into runs of one style each, in order; neighbouring runs
// differ in style. Empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, float baseSize);

// The text with its tags taken out.
std::string StripRichText(std::string_view text);

// A colour name (lower case: "red", "white", "orange", ...) or a "#" hex
// value. False, leaving `out` alone, for anything else.
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace platform::ui

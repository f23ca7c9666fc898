/*
 * Turns a label's text into styled runs, measures them and hands them to the draw list. Drawing
 * and measuring both go through DrawnRuns, which keeps the last parse until one of its inputs
 * changes. Measuring asks the installed TextMetrics at the canvas scale and falls back to
 * ApproximateSize while there is none or it cannot measure. The metrics pointer is shared by all
 * labels.
 */
#include "platform/ui/label.h"

#include <algorithm>

#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_rect.h"

namespace platform::ui {
namespace {

// Returns a reference to the static pointer, so SetTextMetrics can assign through it. The
// installed object must stay alive until it is replaced or cleared.
TextMetrics*& InstalledMetrics() {
  static TextMetrics* metrics = nullptr;
  return metrics;
}

// UTF-8 bytes of the form 10xxxxxx continue a character; skipping them counts a two-byte letter
// once.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Horizontal and vertical place of text in its rectangle, 0..1 from the bottom-left.
glm::vec2 AlignmentFractions(TextAlignment alignment) {
  // Relies on the enum running row by row from the top left: MiddleRight is 5, so 5 % 3 = 2 gives
  // x 1 and 5 / 3 = 1 gives y 0.5.
  int a = static_cast<int>(alignment);
  float x = static_cast<float>(a % 3) * 0.5f;
  float y = 1.0f - static_cast<float>(a / 3) * 0.5f;
  return {x, y};
}

}  // namespace

const EnumNames TEXT_ALIGNMENT_NAMES{{"TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                                      "BottomLeft", "BottomCenter", "BottomRight"},
                                     {0, 1, 2, 3, 4, 5, 6, 7, 8}};

std::vector<TextRun> Label::Runs() const {
  if (richText) return ParseRichText(text, color, fontSize);
  if (text.empty()) return {};
  return {TextRun{text, color, fontSize, false, false}};
}

std::string Label::PlainText() const { return richText ? StripRichText(text) : text; }

glm::vec2 Label::PreferredSize() const {
  TextMetrics* metrics = InstalledMetrics();
  if (!metrics || !metrics->CanMeasure()) return ApproximateSize(*this);
  float scale = CanvasScale();
  // Measured in screen pixels at this scale, then divided back to canvas units.
  return metrics->Measure(DrawnRuns(), scale) / scale;
}

float Label::CanvasScale() const {
  LayoutRect* rect = GetLayoutRect();
  Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  // A scale of zero or less becomes 1, since PreferredSize divides by it.
  return scale > 0 ? scale : 1.0f;
}

// The reference points into the label's cache, and a later call may refill it, so don't hold on to
// it across changes. Any new input to Runs() must join the comparison below, or stale runs will be
// shown.
const std::vector<TextRun>& Label::DrawnRuns() const {
  ParsedRuns& d = drawn_;
  // Not the alpha: a fade does not set the text again.
  glm::vec3 rgb(color.r, color.g, color.b);
  if (d.valid && d.text == text && d.rgb == rgb && d.fontSize == fontSize && d.richText == richText) return d.runs;
  d.valid = true;
  d.text = text;
  d.rgb = rgb;
  d.fontSize = fontSize;
  d.richText = richText;
  d.runs = Runs();
  for (TextRun& run : d.runs) {
    // Runs in the label's own colour become opaque because Draw passes the fade separately as
    // alpha; otherwise it would count twice. Runs of another colour keep their own alpha.
    if (run.color == color) run.color.a = 1;
  }
  return d.runs;
}

void Label::Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const {
  const LayoutRect* rect = GetLayoutRect();
  DrawText drawn;
  drawn.id = reinterpret_cast<std::uintptr_t>(this);
  drawn.scale = CanvasScale();
  drawn.align = AlignmentFractions(alignment);
  drawn.outlineColor = outlineColor;
  drawn.outlineWidth = outlineWidth;
  drawn.shadowColor = shadowColor;
  drawn.shadowOffset = shadowOffset;
  drawn.corners = corners;
  // Without a layout rectangle the size is zero; ReadDrawList then places the text about the
  // middle of the corners.
  drawn.size = rect ? rect->Size() : glm::vec2(0);
  drawn.alpha = tint.a;
  list.AddText(drawn, DrawnRuns());
}

void Label::SetTextMetrics(TextMetrics* metrics) { InstalledMetrics() = metrics; }

glm::vec2 Label::ApproximateSize(const Label& label) {
  // Lines are as wide as the sum of their characters' advances at each
  // run's size, and as high as their largest run.
  float width = 0;
  float height = 0;
  float lineWidth = 0;
  float lineSize = 0;
  bool lineHasText = false;
  // A line without characters takes the label's font size, so blank lines keep their height.
  auto endLine = [&]() {
    width = std::max(width, lineWidth);
    height += (lineHasText ? lineSize : label.fontSize) * LINE_HEIGHT;
    lineWidth = 0;
    lineSize = 0;
    lineHasText = false;
  };
  const std::vector<TextRun>& runs = label.DrawnRuns();
  // Leaves before the final endLine(), which would otherwise give empty text the height of one
  // line.
  if (runs.empty()) return {0, 0};
  for (const TextRun& run : runs) {
    for (char c : run.text) {
      if (c == '\n') {
        endLine();
        continue;
      }
      if (IsContinuationByte(c)) continue;
      lineWidth += run.size * APPROXIMATE_ADVANCE;
      lineSize = std::max(lineSize, run.size);
      lineHasText = true;
    }
  }
  // The last line has no newline to close it. At size 36, "ab\nc" comes to 39.6 wide (2 x 36 x
  // 0.55) and 86.4 high (2 x 36 x 1.2).
  endLine();
  return {width, height};
}

void Label::Describe(FieldVisitor& visitor) {
  Graphic::Describe(visitor);
  VisitField(visitor, "text", text);
  VisitField(visitor, "fontSize", fontSize);
  VisitEnumField(visitor, "alignment", alignment, TEXT_ALIGNMENT_NAMES);
  VisitField(visitor, "richText", richText);
  VisitField(visitor, "outlineColor", outlineColor);
  VisitField(visitor, "outlineWidth", outlineWidth);
  VisitField(visitor, "shadowColor", shadowColor);
  VisitField(visitor, "shadowOffset", shadowOffset);
}

}  // namespace platform::ui

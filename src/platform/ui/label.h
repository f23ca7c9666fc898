// Text labels: a line or block of text in the label's rectangle, with
// optional rich-text tags (rich_text.h), a colour, an alpha and an outline.
#pragma once

#include <string>
#include <vector>

#include "platform/render/text_run.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace platform::ui {

enum class TextAlignment {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
extern const EnumNames TEXT_ALIGNMENT_NAMES;

class Label : public Graphic, public PreferredSizeSource {
 public:
  // Without text metrics (or while they cannot measure) labels measure with
  // an approximation: every character advances this many font sizes,
  // every line is LINE_HEIGHT font sizes high.
  static constexpr float APPROXIMATE_ADVANCE = 0.55f;
  static constexpr float LINE_HEIGHT = 1.2f;

  std::string text;     // UTF-8
  float fontSize = 36;  // canvas units, above 0
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;  // off: tags are shown as typed
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // canvas units; 0: no outline
  // A copy of the text under it, moved by shadowOffset (canvas units, y up)
  // and tinted by shadowColor; alpha 0: none.
  Color shadowColor{0, 0, 0, 0};
  glm::vec2 shadowOffset{0, -8};

  // The text in runs of one style, tags applied (one run of the whole text
  // when rich text is off), starting from the label's colour and font size.
  std::vector<TextRun> Runs() const;
  // What is shown, without tags.
  std::string PlainText() const;

  // The measured size of the text in canvas units: with the installed
  // metrics at the label's canvas scale, so a fitter matches what is drawn.
  glm::vec2 PreferredSize() const override;
  // Screen pixels per canvas unit: its canvas's scale factor, 1 outside a canvas.
  float CanvasScale() const;

  // The text, its place in the rectangle and its outline, for the back end to
  // set and lay; nothing without text.
  void Draw(DrawList& list, const std::array<glm::vec3, 4>& corners, const Color& tint) const override;

  // The metrics every label measures with from now on (the window installs
  // its text renderer's); null brings back the approximation. Not owned.
  static void SetTextMetrics(TextMetrics* metrics);
  static glm::vec2 ApproximateSize(const Label& label);

  void Describe(FieldVisitor& visitor) override;

 private:
  // Runs() with the label's own colour at full alpha, as drawn (alpha fades
  // the whole text instead), parsed again only when the text, the colour's
  // red, green or blue, the size or richText change: a label is drawn and
  // measured every frame and rarely changes.
  const std::vector<TextRun>& DrawnRuns() const;

  struct ParsedRuns {
    bool valid = false;
    std::string text;
    glm::vec3 rgb{0};
    float fontSize = 0;
    bool richText = true;
    std::vector<TextRun> runs;
  };
  mutable ParsedRuns drawn_;
};

}  // namespace platform::ui

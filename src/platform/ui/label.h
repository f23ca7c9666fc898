// Text labels: a line or block of text in the label's rectangle, with
// optional rich-text tags (rich_text.h), a colour, an alpha and an outline.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
  // Measures a label's text in canvas units. The renderer installs one with
  // real font metrics; until then an approximation is used.
  using Measurer = std::function<glm::vec2(const Label&)>;
  // The approximation: every character advances this many font sizes,
  // every line is LINE_HEIGHT font sizes high.
  static constexpr float APPROXIMATE_ADVANCE = 0.55f;
  static constexpr float LINE_HEIGHT = 1.2f;

  std::string text;     // UTF-8
  float fontSize = 36;  // canvas units, above 0
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;  // off: tags are shown as typed
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // canvas units; 0: no outline

  // The text in runs of one style, tags applied (one run of the whole text
  // when rich text is off), starting from the label's colour and font size.
  std::vector<TextRun> Runs() const;
  // What is shown, without tags.
  std::string PlainText() const;

  // The measured size of the text (through the installed measurer).
  glm::vec2 PreferredSize() const override;

  // Installs the measurer for every label; an empty one brings back the approximation.
  static void SetMeasurer(Measurer measurer);
  static glm::vec2 ApproximateSize(const Label& label);

  void Describe(FieldVisitor& visitor) override;
};

}  // namespace platform::ui

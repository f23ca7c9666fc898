// Styled text as the interface hands it to a text back end: runs of one
// style each, tags already applied, and the measuring of them.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/color.h"

namespace platform {

struct TextRun {
  std::string text;  // UTF-8, may hold line breaks
  Color color;
  float size = 0;  // units of the text's owner (canvas units for a label)
  bool bold = false;
  bool italic = false;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Measures runs with real font metrics; the text back end implements it, so
// layout can fit to text without knowing how text is drawn.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // False while there is no font to measure with: callers then estimate.
  virtual bool CanMeasure() const = 0;
  // The size of the text in pixels, each run set in its size times `scale`
  // pixels (so a run of size 36 at scale 0.5 is set in 18-pixel type).
  virtual glm::vec2 Measure(const std::vector<TextRun>& runs, float scale) = 0;
};

}  // namespace platform

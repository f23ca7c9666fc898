// Text set in DejaVu Sans, rasterised with stb_truetype (the same in the
// desktop and the browser builds): measuring and rasterising runs of styled
// text (TextRun, tags already applied) into pictures that the renderer
// uploads. Works without a window, on the main thread only.
//
// Lines break at '\n' only. Runs of different sizes on a line share a
// baseline; a line is as high as its largest run's line skip.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/formats/picture.h"
#include "platform/render/text_run.h"

namespace platform::gl {

struct TextRendererImpl;

class TextRenderer final : public TextMetrics {
 public:
  static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  TextRenderer();
  ~TextRenderer() override;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Opens the regular face at `fontPath`. The bold, oblique and bold
  // oblique faces are looked for beside it ("Name-Bold.ttf", ...); a missing
  // one is synthesised from the regular face.
  bool Open(const std::string& fontPath, std::string& error);
  void Close();
  bool IsOpen() const;

  // Measuring needs an open font; closed, every size is (0, 0).
  bool CanMeasure() const override { return IsOpen(); }
  glm::vec2 Measure(const std::vector<TextRun>& runs, float scale) override;

  // Sets the runs into `out` (straight alpha, rows from the top): lines
  // placed by `align` across the widest (0 left, 0.5 centred, 1 right), each
  // glyph ringed `outlinePixels` wide in `outlineColor` (0: no outline). The
  // picture has `outlinePixels` of margin on every side of the measured
  // text. Empty text gives an empty picture.
  void Rasterize(const std::vector<TextRun>& runs, float scale, float align, const Color& outlineColor,
                 int outlinePixels, Picture& out);

  // Pixel size of a run of `size` at `scale` (at least 1).
  static int PixelSize(float size, float scale);

 private:
  std::unique_ptr<TextRendererImpl> impl_;
};

}  // namespace platform::gl

// TrueType font files, checked before the rasteriser reads them. The
// rasteriser (stb_truetype) trusts every offset and count in a file, so a
// truncated or damaged font would send it reading outside the file. The
// check walks what it will read, as it will read it: the table directory,
// head, maxp, hhea, hmtx, the character map it picks, loca and every glyph
// in glyf (outlines and composite parts), and the kerning it uses (GPOS, or
// kern without GPOS).
//
// Beyond the bounds, a font is taken only within limits the renderer's
// pictures can hold: glyph boxes, points, advances, line heights and
// kerning within MAX_EMS ems, composite glyphs at most MAX_PART_DEPTH deep
// and of at most MAX_GLYPH_POINTS points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct FontFile {
  static constexpr int MAX_EMS = 8;
  static constexpr int MAX_PART_DEPTH = 8;
  static constexpr int MAX_GLYPH_POINTS = 16384;

  // True when the renderer may read the font; otherwise false, and `error`
  // says what is wrong ("glyph 37 runs past the end of the glyf table").
  static bool Check(const std::uint8_t* data, std::size_t size, std::string& error);
};

}  // namespace platform

// A picture in memory: 8-bit RGBA pixels, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  // Pixel (x, y) with y = 0 at the top; transparent black outside the picture.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);

  // Reads a PNG file. On failure returns false and says why in `error`.
  static bool LoadPng(const std::string& path, Picture& out, std::string& error);
  static bool LoadPngFromMemory(const std::uint8_t* data, std::size_t size, Picture& out, std::string& error);
  bool SavePng(const std::string& path, std::string& error) const;
};

}  // namespace platform

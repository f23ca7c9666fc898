#include "platform/formats/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/output_file.h"

namespace platform {
namespace {

std::uint8_t ToByte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}

bool Take(stbi_uc* pixels, int w, int h, Picture& out, std::string& error) {
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "unreadable picture";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

// The decoder sizes its buffer for compressed data by the lengths the chunks
// declare, before it knows they fit in the file: an 89-byte file asked for
// 2 GB. Each chunk of a PNG must lie within the bytes given.
bool ChunksFit(const std::uint8_t* data, std::size_t size, std::string& error) {
  static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || !std::equal(SIGNATURE, SIGNATURE + 8, data)) return true;  // not a PNG: the decoder decides
  std::size_t at = 8;
  while (at + 8 <= size) {
    std::size_t length = (std::size_t{data[at]} << 24) | (std::size_t{data[at + 1]} << 16) |
                         (std::size_t{data[at + 2]} << 8) | std::size_t{data[at + 3]};
    const bool end = std::equal(data + at + 4, data + at + 8, "IEND");
    if (length > size - at - 8 || size - at - 8 - length < 4) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    at += 8 + length + 4;
    if (end) return true;
  }
  return true;  // a missing end is the decoder's to report
}

}  // namespace

Color Picture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p =
      &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Picture::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p =
      &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

bool Picture::LoadPng(const std::string& path, Picture& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(path.c_str(), &w, &h, &channels)) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "not a picture";
    return false;
  }
  // Decode first: the sizes are filled in by the call.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  return Take(pixels, w, h, out, error);
}

bool Picture::LoadPngFromMemory(const std::uint8_t* data, std::size_t size, Picture& out, std::string& error) {
  if (size > static_cast<std::size_t>(INT_MAX)) {
    error = "picture too large";
    return false;
  }
  if (!ChunksFit(data, size, error)) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  return Take(pixels, w, h, out, error);
}

bool Picture::SavePng(const std::string& path, std::string& error) const {
  // Encoded in memory: the encoder's own file writing checks no write and no close.
  std::vector<std::uint8_t> png;
  auto collect = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  if (Empty() || !stbi_write_png_to_func(collect, &png, width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path + ": the picture could not be encoded";
    return false;
  }
  OutputFile file;
  std::string why;
  bool ok = file.Open(path, why);
  if (ok) {
    file.Write(png.data(), png.size());
    ok = file.Commit(why);
  }
  if (!ok) error = "cannot write " + path + ": " + why;
  return ok;
}

}  // namespace platform

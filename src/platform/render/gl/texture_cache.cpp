#include "platform/render/gl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::gl {
namespace {

// Pictures are straight alpha; blending works on premultiplied colour, which
// also keeps filtered edges from darkening.
// Into `out`, which keeps its memory from one upload to the next.
void Premultiply(const Picture& picture, std::vector<std::uint8_t>& out) {
  out.assign(picture.rgba.begin(), picture.rgba.end());
  for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
    unsigned a = out[i + 3];
    for (int c = 0; c < 3; ++c) out[i + c] = static_cast<std::uint8_t>((out[i + c] * a + 127) / 255);
  }
}

// White throughout; only alpha varies with the distance r from the centre, 1 being the rim. Alpha
// is full up to r = hardness, then eases out by smoothstep: at hardness 0.35, r = 0.675 gives t =
// 0.5 and alpha 128. Hardness must stay below 1, or the division breaks down.
Picture Spot(int size, float hardness) {
  Picture p;
  p.width = p.height = size;
  p.rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float t = std::clamp((1 - r) / (1 - hardness), 0.0f, 1.0f);
      float alpha = t * t * (3 - 2 * t);
      p.rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return p;
}

// Opaque in the middle, fading to nothing over the outer half on each side:
// drawn as nine pieces, its edges keep one width however long the shadow.
Picture SoftSquarePicture(int size) {
  Picture p;
  p.width = p.height = size;
  p.rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
  auto fade = [size](int i) {
    float t = std::min(static_cast<float>(i) + 0.5f, static_cast<float>(size - i) - 0.5f) / (0.5f * size);
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      p.rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] =
          static_cast<std::uint8_t>(std::lround(fade(x) * fade(y) * 255));
    }
  }
  return p;
}

}  // namespace

GLuint TextureCache::Create(const Picture& picture) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // No mipmaps are uploaded, and GL's default minifying filter would need them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  Replace(texture, picture);
  return texture;
}

void TextureCache::Replace(GLuint texture, const Picture& picture, bool sameSize) {
  // Drawing is on the main thread only.
  static std::vector<std::uint8_t> pixels;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  Premultiply(picture, pixels);
  if (sameSize) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
  }
}

void TextureCache::Init() {
  Picture white;
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = Create(white);
  softDot_ = Create(Spot(32, 0.35f));
  blob_ = Create(Spot(64, 0.0f));
  disc_ = Create(Spot(64, 0.94f));
  softSquare_ = Create(SoftSquarePicture(32));
}

void TextureCache::Destroy() {
  for (auto& entry : pictures_) glDeleteTextures(1, &entry.second.texture);
  pictures_.clear();
  for (GLuint* t : {&white_, &softDot_, &blob_, &disc_, &softSquare_}) {
    if (*t) glDeleteTextures(1, t);
    *t = 0;
  }
}

GLuint TextureCache::Of(const std::shared_ptr<const Picture>& picture) {
  if (!picture || picture->Empty()) return 0;
  auto it = pictures_.find(picture.get());
  // An entry whose owner died belongs to an older picture at the same address.
  if (it != pictures_.end() && !it->second.owner.expired()) return it->second.texture;
  // The dead picture's texture is refilled under the same GL name. Without the new owner, the
  // entry would stay expired and each later call would upload again.
  if (it != pictures_.end()) {
    Replace(it->second.texture, *picture);
    it->second.owner = picture;
    return it->second.texture;
  }
  GLuint texture = Create(*picture);
  pictures_.emplace(picture.get(), Entry{picture, texture});
  return texture;
}

void TextureCache::EndFrame() {
  // Every few seconds is soon enough to give back the memory.
  if (++frames_ % 240 != 0) return;
  // Erasing invalidates the iterator, so the loop continues from the one erase returns.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl

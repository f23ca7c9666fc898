// GL textures of the renderer: pictures uploaded once and dropped when the
// picture is gone, and the built-in white, soft dot and shadow blob.
// Textures hold premultiplied colour.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/formats/picture.h"
#include "platform/render/gl/gl_api.h"

namespace platform::gl {

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache() { Destroy(); }

  void Init();
  void Destroy();

  GLuint White() const { return white_; }
  // A round spot, opaque in the middle and fading to nothing at the rim.
  GLuint SoftDot() const { return softDot_; }
  // A wider, softer spot for the shadows under characters.
  GLuint Blob() const { return blob_; }
  // A crisp round spot with a smoothed rim: the corners of rounded quads.
  GLuint Disc() const { return disc_; }
  // A square opaque in the middle and soft over the outer half of each
  // side, for nine-piece shadows under boxes and logs.
  GLuint SoftSquare() const { return softSquare_; }

  // The texture of a picture, uploaded on first use; 0 for an empty picture.
  GLuint Of(const std::shared_ptr<const Picture>& picture);
  // Forgets the textures of pictures no longer alive. Cheap; call once a frame.
  void EndFrame();

  // A new texture with the picture's pixels (rows from the top: texture
  // coordinate t = 0 is the top row); Replace re-fills an existing one,
  // in its old storage when `sameSize` (it was last filled with a picture
  // of this width and height).
  static GLuint Create(const Picture& picture);
  static void Replace(GLuint texture, const Picture& picture, bool sameSize = false);

 private:
  struct Entry {
    std::weak_ptr<const Picture> owner;
    GLuint texture = 0;
  };
  std::unordered_map<const Picture*, Entry> pictures_;
  GLuint white_ = 0;
  GLuint softDot_ = 0;
  GLuint blob_ = 0;
  GLuint disc_ = 0;
  GLuint softSquare_ = 0;
  int frames_ = 0;
};

}  // namespace platform::gl

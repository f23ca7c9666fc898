// A linked GL program and the shader sources of the renderer. Internal to
// the OpenGL renderer: includes the GL headers.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram() { Destroy(); }

  // Compiles and links; on failure says which stage and why.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Destroy();
  GLuint Id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such (active) uniform.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

// Meshes, lit or unlit, one instance per object or body part.
extern const char* const MESH_VERTEX_SHADER;
extern const char* const MESH_FRAGMENT_SHADER;
// Textured, tinted quads: sprites, particles, trails, shadows, the interface.
extern const char* const QUAD_VERTEX_SHADER;
extern const char* const QUAD_FRAGMENT_SHADER;

}  // namespace platform::gl

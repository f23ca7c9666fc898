// A linked GL program and the shader sources of the renderer. Internal to
// the OpenGL renderer: includes the GL headers.
#pragma once

#include <string>

#include "platform/render/gl/gl_api.h"

namespace platform::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram() { Destroy(); }

  // Compiles and links; on failure says which stage and why. `defines`
  // (lines of "#define NAME VALUE") go ahead of both stages' sources, which
  // start after the version line.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
             const std::string& defines = "");
  void Destroy();
  GLuint Id() const { return program_; }
  void Use() const { glUseProgram(program_); }
  // -1 when the program has no such (active) uniform.
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

// The shader sources leave out the version line; Build adds it. Both
// fragment shaders take FOG_MODE (-1 no fog, else RenderSettings::FogMode)
// so that each program computes only the fog it shows: a software
// rasteriser runs both sides of a branch on every pixel.
//
// Meshes, lit or unlit, one instance per object or body part. Both stages
// also take VERTEX_LIGHTING (1: the sun is worked out per vertex, for meshes
// whose triangles are each flat, without point lights) and the fragment
// shader POINT_LIGHTS (0 or 1: whether it adds point lights).
extern const char* const MESH_VERTEX_SHADER;
extern const char* const MESH_FRAGMENT_SHADER;
// Textured, tinted quads: sprites, particles, trails, shadows, the interface.
extern const char* const QUAD_VERTEX_SHADER;
extern const char* const QUAD_FRAGMENT_SHADER;

}  // namespace platform::gl

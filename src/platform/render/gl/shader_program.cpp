#include "platform/render/gl/shader_program.h"

#include <vector>

namespace platform::gl {
namespace {

GLuint Compile(GLenum stage, const char* source, const std::string& defines, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* parts[3] = {ShaderPreamble(), defines.c_str(), source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

const char* ShaderPreamble() {
#if LOGJAM_GLES
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  return "#version 330 core\n";
#endif
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
                          const std::string& defines) {
  Destroy();
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, log);
  if (!vertex) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, log);
  if (!fragment) {
    glDeleteShader(vertex);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return true;
  GLint length = 0;
  glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program_, static_cast<GLsizei>(text.size()), nullptr, text.data());
  error = std::string(name) + " program: " + text.data();
  Destroy();
  return false;
}

void ShaderProgram::Destroy() {
  if (program_) glDeleteProgram(program_);
  program_ = 0;
}

// Fog as RenderSettings::FogAmount has it, in the mode FOG_MODE: 0 linear,
// 1 exponential, 2 exponential squared; params (density, start, end).
#define LOGJAM_FOG_FUNCTION                                                            \
  "#if FOG_MODE >= 0\n"                                                                \
  "uniform vec3 uFogColor;\n"                                                          \
  "uniform vec3 uFogParams;\n"                                                         \
  "uniform vec3 uCameraPosition;\n"                                                    \
  "float FogAmount(vec3 world) {\n"                                                    \
  "  float d = length(world - uCameraPosition);\n"                                     \
  "#if FOG_MODE == 0\n"                                                                \
  "  float span = uFogParams.z - uFogParams.y;\n"                                      \
  "  float amount = span > 0.0 ? (d - uFogParams.y) / span : step(uFogParams.y, d);\n" \
  "#elif FOG_MODE == 1\n"                                                              \
  "  float amount = 1.0 - exp(-uFogParams.x * d);\n"                                   \
  "#else\n"                                                                            \
  "  float x = uFogParams.x * d;\n"                                                    \
  "  float amount = 1.0 - exp(-x * x);\n"                                              \
  "#endif\n"                                                                           \
  "  return clamp(amount, 0.0, 1.0);\n"                                                \
  "}\n"                                                                                \
  "#endif\n"

const char* const MESH_VERTEX_SHADER = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aHeight;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iBottom;
layout(location = 11) in vec4 iTop;
layout(location = 12) in vec4 iEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
#if VERTEX_LIGHTING
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#else
out vec3 vNormal;
out vec4 vEmission;
#endif
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 normal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vec4 color = mix(iBottom, iTop, aHeight);
#if VERTEX_LIGHTING
  // The fragment shader's sun, worked out here: where a triangle has one
  // normal it is the same at every pixel (and faces turned away are culled,
  // so the normal needs no flip).
  vec3 light = uAmbient + uLightColor * max(dot(normalize(normal), uLightDirection), 0.0);
  vColor = vec4(mix(color.rgb, color.rgb * light, iEmission.w) + iEmission.rgb, color.a);
#else
  vNormal = normal;
  vColor = color;
  vEmission = iEmission;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Output is premultiplied, like every blended draw of the renderer.
const char* const MESH_FRAGMENT_SHADER =
    "in vec3 vWorld;\n"
    "in vec4 vColor;\n"
    "#if !VERTEX_LIGHTING\n"
    "in vec3 vNormal;\n"
    "in vec4 vEmission;\n"
    "uniform vec3 uLightDirection;\n"
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "#endif\n"
    "#if POINT_LIGHTS\n"
    "uniform int uPointCount;\n"
    "uniform vec4 uPointPosition[4];\n"
    "uniform vec3 uPointColor[4];\n"
    "#endif\n" LOGJAM_FOG_FUNCTION
    R"(out vec4 fragColor;
void main() {
#if VERTEX_LIGHTING
  vec3 rgb = vColor.rgb;
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient + uLightColor * max(dot(n, uLightDirection), 0.0);
#if POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosition[i].xyz - vWorld;
    float d = length(toLight);
    float fade = clamp(1.0 - d / uPointPosition[i].w, 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, toLight / max(d, 1e-4)), 0.0) * fade * fade;
  }
#endif
  vec3 rgb = mix(vColor.rgb, vColor.rgb * light, vEmission.w) + vEmission.rgb;
#endif
#if FOG_MODE >= 0
  rgb = mix(rgb, uFogColor, FogAmount(vWorld));
#endif
  fragColor = vec4(rgb * vColor.a, vColor.a);
}
)";

const char* const QUAD_VERTEX_SHADER = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Textures hold premultiplied colour; the tint is straight.
const char* const QUAD_FRAGMENT_SHADER =
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in vec3 vWorld;\n"
    "uniform sampler2D uTexture;\n" LOGJAM_FOG_FUNCTION
    R"(out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
#if FOG_MODE >= 0
  c.rgb = mix(c.rgb, uFogColor * c.a, FogAmount(vWorld));
#endif
  fragColor = c;
}
)";

#undef LOGJAM_FOG_FUNCTION

}  // namespace platform::gl

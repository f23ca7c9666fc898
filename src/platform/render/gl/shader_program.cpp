/*
 * Turns GLSL text into linked GL programs and holds the text the renderer draws meshes and quads
 * with. A build compiles the vertex stage, then the fragment stage, each from the same preamble
 * and defines, and links the two into the one program that the object owns. The shader texts are
 * written as variants: the defines choose fog, surface pattern and lighting through #if, so each
 * combination becomes a program of its own. A vertex text and its fragment text share the names
 * and conditions of their varyings and have to change together. The GL calls need a current
 * context.
 */
#include "platform/render/gl/shader_program.h"

#include <vector>

namespace platform::gl {
namespace {

// Compiles one stage and hands the shader to the caller, who has to delete it. On failure it
// returns 0, leaves nothing to delete and puts the driver's message in `log`; on success `log` is
// untouched.
GLuint Compile(GLenum stage, const char* source, const std::string& defines, std::string& log) {
  GLuint shader = glCreateShader(stage);
  // The order matters: GLSL wants #version ahead of all other code, and the defines have to be in
  // force before the first #if of the source. Each define line must end in a newline, or the
  // source would run on from it.
  const char* parts[3] = {ShaderPreamble(), defines.c_str(), source};
  // Null for the lengths makes GL read each part up to its terminating zero.
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  // Starting from GL_FALSE counts a query that fails and writes nothing as a failed compile.
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the terminating zero, and is 0 when there is no log. One byte
  // is the least allotted, so a length of 0 gives an empty string and not a read from an empty
  // vector.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  // The log belongs to the shader object, so it has to be read before this.
  glDeleteShader(shader);
  return 0;
}

}  // namespace

const char* ShaderPreamble() {
#if LOGJAM_GLES
  // GLSL ES gives fragment shaders no default precision for floats, so without the second line
  // they would not compile. The ints are raised from the fragment stage's default of mediump, to
  // match the vertex stage.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
  return "#version 330 core\n";
#endif
}

// Replaces whatever program the object held. It returns true with a linked program, or false with
// program_ at 0 and `error` naming the program and the stage that failed; `error` is not written
// on success. Uniform locations obtained before a rebuild belong to the old program and must be
// looked up again.
bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
                          const std::string& defines) {
  // Frees the old program first, so a rebuild does not leak it; a rebuild that fails therefore
  // leaves no program, not the earlier one.
  Destroy();
  std::string log;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, log);
  if (!vertex) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, log);
  if (!fragment) {
    // The vertex shader is not attached to anything yet, so this early return has to delete it
    // itself.
    glDeleteShader(vertex);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Deleting an attached shader only marks it: GL keeps it until the program lets go of it. Doing
  // so before the link check covers success and failure alike, and deleting the program later
  // frees both shaders.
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
  // Comes after the log is copied, since the log goes with the program. It also sets program_ back
  // to 0, so that Id() does not return a program that failed to link.
  Destroy();
  return false;
}

// Can be called repeatedly, as program_ goes back to 0. The test also spares an object that was
// never built any GL call, so its destructor needs no context.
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

// Locations 0 to 2 are the mesh's own vertices; 3 to 12 are the per-instance values, with matrices
// passed column by column, and the vertex array has to use the same numbers. SURFACE and
// VERTEX_LIGHTING must be defined, since GLSL does not read an unknown name in #if as 0. vHalf
// takes the mesh to span -0.5 to 0.5 on each axis: a model column of length 4 gives vScaled from
// -2 to 2 and vHalf 2. uLightDirection points towards the light and has to be of unit length.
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
out vec4 vEmission;
#if SURFACE > 0
// The pattern's inputs: mesh-space position and normal, the position in
// world units from the mesh's centre along its own axes, half the mesh's
// size in those units and (for the pit's walls) the view ray in them.
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vScaled;
flat out vec3 vHalf;
#if SURFACE == 4
uniform vec3 uEye;
out vec3 vScaledView;
#endif
#endif
#if VERTEX_LIGHTING
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
#else
out vec3 vNormal;
#endif
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  mat3 normalMatrix = mat3(iNormal0, iNormal1, iNormal2);
  vec3 normal = normalMatrix * aNormal;
  vColor = mix(iBottom, iTop, aHeight);
  vEmission = iEmission;
#if SURFACE > 0
  vLocal = aPosition;
  vLocalNormal = aNormal;
  vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
  vScaled = aPosition * scale;
  vHalf = 0.5 * scale;
#if SURFACE == 4
  // The inverse of the model's 3 x 3 part is the transpose of the normal matrix.
  vScaledView = (transpose(normalMatrix) * (world.xyz - uEye)) * scale;
#endif
#endif
#if VERTEX_LIGHTING
  // The fragment shader's sun, worked out here: where a triangle has one
  // normal it is the same at every pixel (and faces turned away are culled,
  // so the normal needs no flip).
  vLight = uAmbient + uLightColor * max(dot(normalize(normal), uLightDirection), 0.0);
#else
  vNormal = normal;
#endif
  gl_Position = uViewProjection * world;
}
)";

namespace {

// The surface patterns (Surface in material.h), one per program (SURFACE
// 1..6), all worked out from the position on the mesh: no texture to
// fetch. Lines widen with their rate of change on screen, so they fade out
// far away instead of flickering.
const char* const SURFACE_FUNCTIONS = R"(#if SURFACE > 0
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Line(float d, float width) {
  float w = max(fwidth(d), 1e-4);
  return 1.0 - smoothstep(width - w, width + w, d);
}
#endif
#if SURFACE == 1
// Tiles on the top, a kerb of light and dark blocks along both edges, darker sides.
vec3 Pattern(vec3 c, inout float lit) {
  if (vLocalNormal.y < 0.5) return c * 0.78;
  vec2 p = vScaled.xz;
  float edge = vHalf.x - abs(p.x);
  vec2 tile = p / 2.25;
  vec2 cell = floor(tile);
  vec2 f = abs(fract(tile) - 0.5);
  float grout = Line(0.5 - max(f.x, f.y), 0.025);
  // A few shades in a pattern that does not repeat across the track's width.
  float shade = 0.965 + 0.02 * mod(cell.x * 2.0 + cell.y * 3.0, 4.0);
  vec3 col = c * shade * (1.0 - 0.13 * grout);
  float block = mod(floor(p.y / 1.6), 2.0);
  vec3 kerb = mix(c * 0.62, mix(c, vec3(1.0), 0.7), block);
  return mix(col, kerb, step(edge, 0.95));
}
#elif SURFACE == 2
// Bark in wavy grooves with a few knots round a cylinder; rings on its ends.
vec3 Pattern(vec3 c, inout float lit) {
  if (abs(vLocalNormal.y) > 0.5) {
    float r = length(vLocal.xz) * 2.0;
    float rings = Line(abs(fract(r * 4.5 + 0.2 * sin(atan(vLocal.z, vLocal.x) * 3.0)) - 0.5), 0.12);
    vec3 heart = mix(c * 1.7 + vec3(0.12, 0.08, 0.02), c * 1.35, r);
    return mix(heart * (1.0 - 0.18 * rings), c * 0.7, smoothstep(0.84, 0.9, r));
  }
  float a = atan(vLocal.z, vLocal.x);
  float along = vScaled.y;
  float g = sin(a * 11.0 + 1.3 * sin(along * 0.7) + 0.6 * sin(along * 2.3 + a * 3.0));
  vec2 k = vec2(along * 0.45, a * 1.6);
  vec2 kf = (fract(k) - 0.5) * vec2(1.0, 2.2);
  float knot = step(0.8, Hash(floor(k))) * (1.0 - smoothstep(0.08, 0.2, length(kf)));
  return c * (0.8 + 0.22 * smoothstep(-0.7, 0.7, g)) * (1.0 - 0.35 * knot);
}
#elif SURFACE == 3
// Diagonal stripes of the colour and off-white.
vec3 Pattern(vec3 c, inout float lit) {
  float t = (vScaled.x + vScaled.z + vScaled.y * 0.5) / 0.9;
  return mix(c, vec3(0.96, 0.94, 0.88), Line(abs(fract(t) - 0.5), 0.25));
}
#elif SURFACE == 4
// A pit under the opening: past a light rim the view ray goes on below the
// surface to a wall or the floor of a box `depth` deep, darker the deeper
// it meets; the inside keeps its own shade whatever the sun does.
vec3 Pattern(vec3 c, inout float lit) {
  vec2 p = vScaled.xz;
  vec2 rim = vHalf.xz - abs(p);
  float rimWidth = 0.16;
  if (min(rim.x, rim.y) < rimWidth) {
    return mix(c, vec3(1.0), 0.55) * (0.75 + 0.25 * Line(min(rim.x, rim.y), rimWidth * 0.5));
  }
  lit = 0.0;
  vec3 d = normalize(vScaledView);
  float depth = 3.0;
  vec2 inner = vHalf.xz - rimWidth;
  vec2 dd = sign(d.xz + vec2(1e-7)) * max(abs(d.xz), vec2(1e-5));
  vec2 tWall = (sign(dd) * inner - p) / dd;
  float tFloor = depth / max(-d.y, 1e-4);
  float t = min(min(tWall.x, tWall.y), tFloor);
  float down = clamp(-d.y * t / depth, 0.0, 1.0);
  vec3 wall = mix(c, vec3(1.0), 0.32) * (tWall.x < tWall.y ? 0.85 : 1.0);
  return t < tFloor ? mix(wall, c * 0.5, sqrt(down)) : c * 0.45;
}
#elif SURFACE == 5
// Squares of the colour and a darker one (near black under a light colour).
vec3 Pattern(vec3 c, inout float lit) {
  vec2 p = (abs(vLocalNormal.y) > 0.5 ? vScaled.xz : vScaled.xy) / 0.4;
  float odd = mod(floor(p.x) + floor(p.y), 2.0);
  float dark = dot(c, vec3(0.33)) > 0.8 ? 0.18 : 0.55;
  return mix(c, c * dark, odd);
}
#elif SURFACE == 6
// Lumpy leaves, lighter towards the top.
vec3 Pattern(vec3 c, inout float lit) {
  vec3 p = vLocal * 7.0;
  float n = sin(p.x * 1.7 + sin(p.y * 2.1)) * sin(p.y * 1.9 + sin(p.z * 1.3)) * sin(p.z * 1.5);
  return c * (0.82 + 0.3 * n) + vec3(0.05) * max(vLocal.y, 0.0);
}
#endif
)";

// The inputs repeat the vertex shader's outputs under the same conditions; one that is read here
// but not written there fails the link. uPointCount must not exceed 4, the size of the arrays. The
// w of a point light is its range and must not be 0: at distance 5 with range 10 the fade is 0.5,
// squared to 0.25. With VERTEX_LIGHTING at 1 the loop over point lights is left out whatever
// POINT_LIGHTS says, as there is no normal to light with.
const char* const MESH_FRAGMENT_INPUTS =
    "in vec3 vWorld;\n"
    "in vec4 vColor;\n"
    "in vec4 vEmission;\n"
    "#if SURFACE > 0\n"
    "in vec3 vLocal;\n"
    "in vec3 vLocalNormal;\n"
    "in vec3 vScaled;\n"
    "flat in vec3 vHalf;\n"
    "#if SURFACE == 4\n"
    "in vec3 vScaledView;\n"
    "#endif\n"
    "#endif\n"
    "#if VERTEX_LIGHTING\n"
    "in vec3 vLight;\n"
    "#else\n"
    "in vec3 vNormal;\n"
    "uniform vec3 uLightDirection;\n"
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "#endif\n"
    "#if POINT_LIGHTS\n"
    "uniform int uPointCount;\n"
    "uniform vec4 uPointPosition[4];\n"
    "uniform vec3 uPointColor[4];\n"
    "#endif\n" LOGJAM_FOG_FUNCTION;

// Output is premultiplied, like every blended draw of the renderer.
const char* const MESH_FRAGMENT_MAIN = R"(out vec4 fragColor;
void main() {
#if VERTEX_LIGHTING
  vec3 light = vLight;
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
#endif
  float lit = vEmission.w;
#if SURFACE > 0
  vec3 base = Pattern(vColor.rgb, lit);
#else
  vec3 base = vColor.rgb;
#endif
  vec3 rgb = mix(base, base * light, lit) + vEmission.rgb;
#if FOG_MODE >= 0
  rgb = mix(rgb, uFogColor, FogAmount(vWorld));
#endif
  fragColor = vec4(rgb * vColor.a, vColor.a);
}
)";

// Joined in this order because GLSL needs names declared before use: Pattern reads the inputs, and
// main calls Pattern and FogAmount. A SURFACE above 6 has no Pattern and fails to compile. Pattern
// may change `lit`, the share of light applied: the pit sets it to 0. There a ray going straight
// down has tFloor = 3 / 1 = 3 while its wall distances are huge, so it shows the floor, c * 0.45.
const std::string& MeshFragmentSource() {
  // Static, so the joined text is built once, on the first call, and outlives it; the pointer
  // taken from it below depends on that.
  static const std::string source = std::string(MESH_FRAGMENT_INPUTS) + SURFACE_FUNCTIONS + MESH_FRAGMENT_MAIN;
  return source;
}

}  // namespace

// Set by code that runs at startup, unlike the plain literals around it: a static initialiser in
// another source file that reads it may run first and find null.
const char* const MESH_FRAGMENT_SHADER = MeshFragmentSource().c_str();

// Positions are already in world space, so there is no model matrix and vWorld, which the fog
// measures from, is the position itself. Locations 0, 1 and 2 follow the order of QuadVertex. The
// colour has to arrive as 0 to 1 per channel, because the fragment shader multiplies by its alpha.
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

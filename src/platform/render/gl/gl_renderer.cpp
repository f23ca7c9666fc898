/*
 * Draws a frame: Render resets the counters, runs the world pass and the interface pass, then
 * drops cached entries that went unused. The world pass picks a camera, works out cull planes, fog
 * and lights, sorts the enabled renderers by kind, then fills and draws the batches in a fixed
 * order, opaque before blended. Camera set-up has to come before the Add methods, which cull and
 * build billboards from its results. One quad batch is refilled for each of its draws in the pass,
 * while the puppet memory carries pose blends from one frame to the next.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

#include "platform/debug_draw.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer_impl.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace platform::gl {
namespace {

// Looked up once at start-up, so painting an object passes ids rather than names.
const int BASE_COLOR = Material::PropertyId(Material::BASE_COLOR);
const int EMISSION_COLOR = Material::PropertyId(Material::EMISSION_COLOR);
const int TOP_COLOR = Material::PropertyId(Material::TOP_COLOR);
const int BOTTOM_COLOR = Material::PropertyId(Material::BOTTOM_COLOR);

// The blob under a standing character, in units of its width scale.
constexpr float SHADOW_RADIUS = 0.6f;
constexpr float SHADOW_ALPHA = 0.42f;
// The figure's half-height and how far out its limbs can reach, for culling.
constexpr float PUPPET_RADIUS = 1.3f;

glm::vec4 Vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// How a material colours what it is on.
struct Paint {
  Color bottom = Color::White();
  Color top = Color::White();
  Color emission = Color::Black();
  bool lit = true;
  // One translucent end of a gradient is enough to send the whole mesh to the blended pass.
  bool SeeThrough() const { return bottom.a < 0.999f || top.a < 0.999f; }
};

// Without a material the defaults stand: white, lit, no emission. A gradient returns before the
// base and emission colours are read, so its emission stays black.
Paint PaintOf(const Material* material) {
  Paint paint;
  if (!material) return paint;
  const std::string& shader = material->ShaderName();
  if (shader == Material::GRADIENT_SHADER) {
    paint.bottom = material->GetColor(BOTTOM_COLOR);
    paint.top = material->GetColor(TOP_COLOR);
    paint.lit = false;
    return paint;
  }
  if (material->HasProperty(BASE_COLOR)) paint.bottom = paint.top = material->GetColor(BASE_COLOR);
  if (material->HasProperty(EMISSION_COLOR)) paint.emission = material->GetColor(EMISSION_COLOR);
  paint.lit = shader != Material::UNLIT_SHADER;
  return paint;
}

void Fill(MeshInstance& instance, const Paint& paint) {
  instance.bottom = Vec(paint.bottom);
  instance.top = Vec(paint.top);
  // The fourth component carries the lit flag; the emission colour's own alpha is dropped.
  instance.emission = glm::vec4(paint.emission.r, paint.emission.g, paint.emission.b, paint.lit ? 1.0f : 0.0f);
}

// The columns are the transformed axes, so a model scaled by (1, 3, 2) gives 3. Multiplying a
// bounding radius by the largest factor keeps the sphere big enough under uneven scale.
float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// A stable 0..1 per object, so figures in a crowd are not in step.
float PhaseOf(const void* p) {
  // Hashes the address, as neighbouring objects differ in few bits. Sixteen bits of the product
  // divided by 65536 stay below 1. The value holds while the object lives at that address and can
  // differ between runs.
  auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
  bits ^= bits >> 17;
  bits *= 0x9E3779B97F4A7C15ull;
  return static_cast<float>((bits >> 40) & 0xFFFF) / 65536.0f;
}

}  // namespace

GlRenderer::GlRenderer() : impl_(std::make_unique<GlRendererImpl>()) {}

GlRenderer::~GlRenderer() { Destroy(); }

bool GlRenderer::Init(const RendererSettings& settings, std::string& error) {
  // Lets Init be called again. It also runs before anything was set up, so the Destroy or Close of
  // each part has to accept a part that was never initialised.
  Destroy();
  impl_->settings = settings;
  // Stops at the first failure, leaving `error` from the part that failed; `ready` stays false, so
  // Render then returns at once.
  if (!impl_->meshes.Init(error) || !impl_->quads.Init(error)) {
    Destroy();
    return false;
  }
  impl_->textures.Init();
  if (!impl_->text.Open(settings.fontPath, error)) {
    Destroy();
    return false;
  }
  impl_->ready = true;
  return true;
}

void GlRenderer::Destroy() {
  if (!impl_) return;
  impl_->ReleaseInterface();
  impl_->meshes.Destroy();
  impl_->quads.Destroy();
  impl_->textures.Destroy();
  impl_->text.Close();
  impl_->puppets.clear();
  impl_->ready = false;
}

bool GlRenderer::IsReady() const { return impl_->ready; }

TextRenderer& GlRenderer::Text() { return impl_->text; }

const FrameStats& GlRenderer::Stats() const { return impl_->stats; }

void GlRenderer::Render(int width, int height, const DrawList* interface, ScreenOverlay* overlay) {
  if (!impl_->ready) return;
  GlRendererImpl& r = *impl_;
  // Counted up before any drawing, so the first frame is 1 and a `lastFrame` of 0 can mark an
  // entry that was never used.
  ++r.frame;
  r.stats = FrameStats{};
  glViewport(0, 0, width, height);
  r.RenderWorld(width, height);
  r.RenderInterface(width, height, interface, overlay);
  r.textures.EndFrame();
  r.Prune();
}

void GlRendererImpl::RenderWorld(int width, int height) {
  (void)width;
  (void)height;
  // Without a main camera the first active one in the list is used. With none at all the screen is
  // cleared to black and the world is skipped, but Render still draws the interface.
  Camera* camera = Camera::Main();
  if (!camera) {
    for (Camera* c : Camera::AllEnabled()) {
      if (c->IsActiveAndEnabled()) {
        camera = c;
        break;
      }
    }
  }
  Color background = camera ? camera->backgroundColor : Color::Black();
  // glClear obeys the depth mask: with writes left off, the last frame's depths would survive the
  // clear.
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  SetUpCamera(*camera);
  SetUpLighting();
  GatherRenderers();

  meshes.Begin();
  AddMeshes();
  AddCharacters();
  stats.meshInstances = meshes.InstanceCount();

  // The view flips z, so faces that wind counter-clockwise in the scene's
  // axes wind clockwise on screen.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  meshes.Draw(MeshPass::Opaque, viewProjection, light, fog);
  // A mirrored model reverses its winding, so the front face is swapped for this draw and swapped
  // back for the see-through meshes, which are culled too.
  glFrontFace(GL_CCW);
  meshes.Draw(MeshPass::Mirrored, viewProjection, light, fog);
  glFrontFace(GL_CW);

  // Quads may show either side, such as a sprite seen from behind, so culling is off for them.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // These factors expect colour already multiplied by alpha: a half-transparent red has to arrive
  // as (0.5, 0, 0, 0.5).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depths but write none, so they cannot
  // hide one another and their drawing order decides what lies on top.
  glDepthMask(GL_FALSE);

  quads.Begin();
  AddShadows();
  stats.quads += quads.QuadCount();
  glEnable(GL_POLYGON_OFFSET_FILL);
  // A negative offset pulls the discs towards the viewer in depth, so they do not flicker against
  // the ground they almost touch. It is switched off again before the sprites.
  glPolygonOffset(-1.0f, -4.0f);
  quads.Draw(viewProjection, fog);
  glDisable(GL_POLYGON_OFFSET_FILL);

  quads.Begin();
  AddSprites();
  stats.quads += quads.QuadCount();
  quads.Draw(viewProjection, fog);

  glEnable(GL_CULL_FACE);
  meshes.Draw(MeshPass::SeeThrough, viewProjection, light, fog);
  glDisable(GL_CULL_FACE);

  // Trails, particles and debug lines share one batch and are added in that order.
  quads.Begin();
  AddTrails();
  AddParticles();
  if (settings.drawDebugLines) AddDebugLines();
  stats.quads += quads.QuadCount();
  quads.Draw(viewProjection, fog);

  // Undoes the blended passes' depth mask; the test goes off because the interface lies over the
  // scene whatever its depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void GlRendererImpl::SetUpCamera(const Camera& camera) {
  viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  // The drawn pose, shakes included, so that billboards face the picture.
  glm::quat rotation = camera.ViewRotation();
  cameraPosition = camera.ViewPosition();
  cameraRight = rotation * glm::vec3(1, 0, 0);
  cameraUp = rotation * glm::vec3(0, 1, 0);
  // The clip planes, from the rows of the matrix.
  auto row = [this](int i) {
    // glm indexes by column first, so a row has to be gathered across the four columns.
    return glm::vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
  };
  glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus row 0 gives x + w,
  // which is 0 or more on the inner side of the left plane; the others follow in pairs.
  glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float length = glm::length(glm::vec3(p[i]));
    // Unit normals turn the plane equation into a distance in world units, which Visible compares
    // with a radius. A plane without a normal is kept as it is to avoid dividing by zero.
    planes[i] = length > 0 ? p[i] / length : p[i];
  }

  const RenderSettings& scene = RenderSettings::Current();
  // -1 stands for no fog.
  fog.mode = scene.fog ? static_cast<int>(scene.fogMode) : -1;
  fog.color = {scene.fogColor.r, scene.fogColor.g, scene.fogColor.b};
  fog.params = {std::max(scene.fogDensity, 0.0f), scene.fogStart, scene.fogEnd};
  fog.camera = cameraPosition;
}

void GlRendererImpl::SetUpLighting() {
  // Starting afresh drops the lights of the frame before.
  light = LightState{};
  const Color& ambient = RenderSettings::Current().ambientColor;
  light.ambient = {ambient.r, ambient.g, ambient.b};
  bool haveSun = false;
  for (Light* l : Light::AllEnabled()) {
    if (!l->IsActiveAndEnabled()) continue;
    float intensity = std::max(l->intensity, 0.0f);
    glm::vec3 color(l->color.r * intensity, l->color.g * intensity, l->color.b * intensity);
    if (l->type == LightType::Directional) {
      // The first active directional light in the list wins; later ones are ignored.
      if (haveSun) continue;
      haveSun = true;
      // Negated, so the vector points towards the light.
      light.direction = -l->GetTransform().Forward();
      light.color = color;
    } else if (light.pointCount < 4) {
      // Lights of other types are all treated as points, and once four are taken the rest are
      // dropped in list order, not by distance. The range travels in w, held at 0.001 or more.
      light.pointPosition[light.pointCount] = glm::vec4(l->GetTransform().Position(), std::max(l->range, 1e-3f));
      light.pointColor[light.pointCount] = color;
      ++light.pointCount;
    }
  }
}

// Tests a sphere against the six planes: with radius 1.3, a centre 2 outside a plane is culled and
// one 1 outside is kept. A sphere beyond a corner of the view may still pass, which costs a draw
// but loses nothing visible.
bool GlRendererImpl::Visible(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& plane : planes) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

void GlRendererImpl::GatherRenderers() {
  // Clearing keeps the vectors' capacity. The pointers are gathered anew each frame, so a renderer
  // that has since been disabled is not drawn from an old list.
  meshRenderers.clear();
  characters.clear();
  sprites.clear();
  trails.clear();
  particles.clear();
  for (Renderer* r : Renderer::AllEnabled()) {
    if (!r->IsActiveAndEnabled()) continue;
    if (auto* mesh = dynamic_cast<MeshRenderer*>(r)) {
      if (mesh->mesh != MeshKind::None) meshRenderers.push_back(mesh);
    } else if (auto* character = dynamic_cast<SkinnedMeshRenderer*>(r)) {
      characters.push_back(character);
    } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(r)) {
      // The distance is a placeholder until AddSprites measures it, just before sorting.
      sprites.push_back({sprite->drawOrder, 0.0f, sprite});
    } else if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
      trails.push_back(trail);
    } else if (auto* particle = dynamic_cast<ParticleRenderer*>(r)) {
      particles.push_back(particle);
    }
  }
}

void GlRendererImpl::AddMeshes() {
  for (const MeshRenderer* r : meshRenderers) {
    glm::mat4 model = r->GetTransform().LocalToWorld();
    if (!Visible(glm::vec3(model[3]), meshes.BoundingRadius(r->mesh) * MaxScale(model))) continue;
    Paint paint = PaintOf(r->SharedMaterial());
    MeshInstance& instance = meshes.Add(r->mesh, MeshDetail::Full, MeshBatch::PassOf(model, paint.SeeThrough()));
    MeshBatch::SetModel(instance, model);
    Fill(instance, paint);
  }
}

// Poses each visible figure from its animator, adds its body parts as mesh instances and notes its
// shadow for AddShadows, which has to run afterwards. A culled figure skips all of this, its blend
// memory included.
void GlRendererImpl::AddCharacters() {
  shadows.clear();
  PuppetPose pose;
  float realTime = static_cast<float>(World::Current().RealTime());
  for (SkinnedMeshRenderer* r : characters) {
    glm::mat4 model = r->GetTransform().LocalToWorld();
    float scale = MaxScale(model);
    if (!Visible(glm::vec3(model[3]), PUPPET_RADIUS * scale)) continue;

    PuppetInput input;
    input.phase = PhaseOf(&r->Owner());
    const Animator* animator = r->GetComponentInParent<Animator>();
    if (animator) {
      input.motion = MotionOfState(animator->CurrentStateName());
      input.time = animator->StateTime();
      PuppetMemory& memory = puppets[animator];
      // A new entry adopts the current motion without blending, as there is no earlier pose to
      // come from.
      if (memory.lastFrame == 0) {
        memory.motion = input.motion;
      } else if (memory.motion != input.motion) {
        // The old pose is held at the time it was last drawn. Motions are compared, not state
        // names, so two states with the same motion start no blend. A change in the middle of a
        // blend starts from the motion that was being blended to.
        memory.from = memory.motion;
        memory.fromTime = memory.lastTime;
        memory.motion = input.motion;
        memory.blending = true;
      }
      memory.lastTime = input.time;
      memory.lastFrame = frame;
      if (memory.blending) {
        input.previousMotion = memory.from;
        input.previousTime = memory.fromTime;
        // Progress is measured by the new state's own time. The frame that reaches 1 still passes
        // the previous pose; the flag ends the blend from the next frame on.
        input.blend = input.time / PUPPET_BLEND_SECONDS;
        if (input.blend >= 1) memory.blending = false;
      }
      for (int i = 0; i < 2; ++i) {
        input.handGoal[i] = animator->HandGoalPosition(static_cast<HandGoal>(i));
        input.handWeight[i] = animator->HandGoalWeight(static_cast<HandGoal>(i));
      }
      input.lookAt = animator->LookAtPosition();
      input.lookAtWeight = animator->LookAtWeight();
      input.spine = animator->BoneLocalRotation(PoseBone::Spine);
      input.chest = animator->BoneLocalRotation(PoseBone::Chest);
    } else {
      // Figures without an animator share the world's clock, and only their phase sets them apart.
      input.time = realTime;
    }
    PosePuppet(model, input, pose);

    Paint paint = PaintOf(r->SharedMaterial());
    for (int part = 0; part < PUPPET_PART_COUNT; ++part) {
      const glm::mat4& partModel = pose.parts[static_cast<std::size_t>(part)];
      MeshInstance& instance =
          meshes.Add(PuppetPartMesh(part), MeshDetail::Low, MeshBatch::PassOf(partModel, paint.SeeThrough()));
      MeshBatch::SetModel(instance, partModel);
      Fill(instance, paint);
    }
    ++stats.characters;

    if (r->castShadows) {
      // Under the feet standing; stretched towards the head lying down.
      glm::vec3 feet = (pose.feet[0] + pose.feet[1]) * 0.5f;
      // Taken from the lower foot, not from the ground itself, so the disc rises with a figure
      // that leaves the ground. A foot at 0.08 with scale 1 gives 0.015; that last lift is not
      // scaled.
      float ground = std::min(pose.feet[0].y, pose.feet[1].y) - 0.08f * scale + 0.015f;
      glm::vec3 reach(pose.head.x - feet.x, 0, pose.head.z - feet.z);
      float length = glm::length(reach);
      // Standing upright, the head is over the feet and there is no direction to normalise, so any
      // horizontal axis will do.
      glm::vec3 along = length > 1e-4f ? reach / length : glm::vec3(0, 0, 1);
      // A quarter turn of `along` in the ground plane.
      glm::vec3 across(along.z, 0, -along.x);
      float radius = SHADOW_RADIUS * scale;
      glm::vec3 centre = feet + reach * 0.5f;
      centre.y = ground;
      // At scale 1 a standing figure gets max(0.6, 0.35) = 0.6 both ways, a round disc. Lying with
      // the head 1.6 from the feet, it gets 0.8 + 0.35 = 1.15 along the body and 0.6 across.
      shadows.push_back({centre, along * std::max(radius, length * 0.5f + 0.35f * scale), across * radius});
    }
  }
}

void GlRendererImpl::AddShadows() {
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::uint32_t color = PackColor({0, 0, 0, SHADOW_ALPHA});
  for (const Shadow& s : shadows) {
    const glm::vec3 corners[4] = {s.centre - s.along - s.across, s.centre + s.along - s.across,
                                  s.centre + s.along + s.across, s.centre - s.along + s.across};
    quads.Add(textures.Blob(), corners, uvs, color);
  }
}

void GlRendererImpl::AddSprites() {
  for (SpriteItem& item : sprites) {
    glm::vec3 d = item.renderer->GetTransform().Position() - cameraPosition;
    // The squared distance sorts the same and needs no root.
    item.distance = glm::dot(d, d);
  }
  // Draw order outranks distance, and within one order the farthest comes first. The pointer
  // settles ties: std::sort is not stable, and equal sprites could otherwise swap places between
  // frames.
  std::sort(sprites.begin(), sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
    if (a.drawOrder != b.drawOrder) return a.drawOrder < b.drawOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.renderer < b.renderer;
  });
  for (const SpriteItem& item : sprites) {
    const SpriteRenderer& r = *item.renderer;
    const Sprite* sprite = r.sprite.Get();
    // Skipping empty pictures also keeps the divisions by width and height below from meeting
    // zero.
    if (!sprite || !sprite->picture || sprite->picture->Empty()) continue;
    glm::vec2 size = sprite->WorldSize();
    // The pivot is a fraction of the size: (0.5, 0.5) on a 2 x 1 sprite gives corners from (-1,
    // -0.5) to (1, 0.5).
    glm::vec2 low = -sprite->pivot * size;
    glm::vec2 high = low + size;
    glm::mat4 model = r.GetTransform().LocalToWorld();
    // The full diagonal serves as radius because the sphere sits at the pivot, which may be a
    // corner.
    if (!Visible(glm::vec3(model[3]), glm::length(size) * MaxScale(model))) continue;
    auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0, 1)); };
    const glm::vec3 corners[4] = {at(low.x, low.y), at(high.x, low.y), at(high.x, high.y), at(low.x, high.y)};
    const Picture& picture = *sprite->picture;
    float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    // Pixels become fractions of the picture. In one 100 high, a rectangle at y 10 and 30 high
    // gets tBottom 0.9 and tTop 0.6.
    float s0 = sprite->rect.x / w, s1 = (sprite->rect.x + sprite->rect.width) / w;
    // Picture rows run from the top; the rectangle counts from the bottom.
    float tBottom = (h - sprite->rect.y) / h, tTop = (h - sprite->rect.y - sprite->rect.height) / h;
    // Only the texture coordinates swap, so the picture flips within its rectangle and not about
    // the pivot.
    if (r.flipX) std::swap(s0, s1);
    if (r.flipY) std::swap(tBottom, tTop);
    const glm::vec2 uvs[4] = {{s0, tBottom}, {s1, tBottom}, {s1, tTop}, {s0, tTop}};
    Paint paint = PaintOf(r.SharedMaterial());
    std::uint32_t bottom = PackColor(Times(r.color, paint.bottom));
    std::uint32_t top = PackColor(Times(r.color, paint.top));
    // Colours follow the corners, so a gradient keeps its direction when the picture is flipped.
    const std::uint32_t colors[4] = {bottom, bottom, top, top};
    quads.Add(textures.Of(sprite->picture), corners, uvs, colors);
  }
}

void GlRendererImpl::AddTrails() {
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (TrailRenderer* r : trails) {
    trailPoints.clear();
    // Head first: the object now, then the points from newest to oldest.
    trailPoints.push_back(r->GetTransform().Position());
    const auto& points = r->Points();
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
      // Points that nearly coincide are dropped, as they would give no usable direction for the
      // ribbon.
      if (glm::distance(it->position, trailPoints.back()) > 1e-4f) trailPoints.push_back(it->position);
    }
    if (trailPoints.size() < 2) continue;
    float total = 0;
    for (std::size_t i = 1; i < trailPoints.size(); ++i) total += glm::distance(trailPoints[i - 1], trailPoints[i]);
    if (total <= 0) continue;
    Color tint = PaintOf(r->SharedMaterial()).bottom;
    // Finds the ribbon's two sides at point i. The direction runs between the neighbours, or from
    // the point itself at either end, and its cross product with the view direction turns the
    // ribbon's flat side to the camera. Looking straight along the trail that product vanishes,
    // and the camera's right axis stands in.
    auto edge = [&](std::size_t i, float u, glm::vec3& left, glm::vec3& right, std::uint32_t& color) {
      glm::vec3 prev = trailPoints[i > 0 ? i - 1 : i];
      glm::vec3 next = trailPoints[i + 1 < trailPoints.size() ? i + 1 : i];
      glm::vec3 tangent = next - prev;
      glm::vec3 toCamera = cameraPosition - trailPoints[i];
      glm::vec3 side = glm::cross(tangent, toCamera);
      float length = glm::length(side);
      side = length > 1e-6f ? side / length : cameraRight;
      float half = r->WidthAt(u) * 0.5f;
      left = trailPoints[i] - side * half;
      right = trailPoints[i] + side * half;
      color = PackColor(Times(r->ColorAt(u), tint));
    };
    float along = 0;
    glm::vec3 l0, r0;
    std::uint32_t c0;
    edge(0, 0, l0, r0, c0);
    for (std::size_t i = 1; i < trailPoints.size(); ++i) {
      along += glm::distance(trailPoints[i - 1], trailPoints[i]);
      glm::vec3 l1, r1;
      std::uint32_t c1;
      // The second argument is the share of the length behind the head: segments of 1 and 3 give
      // 0, 0.25 and 1.
      edge(i, along / total, l1, r1, c1);
      const glm::vec3 corners[4] = {l0, r0, r1, l1};
      const std::uint32_t colors[4] = {c0, c0, c1, c1};
      quads.Add(textures.White(), corners, uvs, colors);
      // Each quad starts on the edge where the last one ended, so the ribbon has no gaps.
      l0 = l1;
      r0 = r1;
      c0 = c1;
    }
  }
}

void GlRendererImpl::AddParticles() {
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (ParticleRenderer* r : particles) {
    const ParticleEffect* effect = r->GetComponent<ParticleEffect>();
    if (!effect || effect->ParticleCount() == 0) continue;
    Color tint = PaintOf(r->SharedMaterial()).bottom;
    for (const Particle& p : effect->Particles()) {
      glm::vec3 centre = effect->WorldPosition(p);
      float half = p.size * 0.5f;
      // Built on the camera's own axes, so each particle squarely faces the picture.
      glm::vec3 x = cameraRight * half, y = cameraUp * half;
      const glm::vec3 corners[4] = {centre - x - y, centre + x - y, centre + x + y, centre - x + y};
      quads.Add(textures.SoftDot(), corners, uvs, PackColor(Times(effect->ColorOf(p), tint)));
    }
  }
}

void GlRendererImpl::AddDebugLines() {
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const DebugLine& line : DebugDraw::Lines()) {
    glm::vec3 dir = line.to - line.from;
    glm::vec3 side = glm::cross(dir, cameraPosition - line.from);
    float length = glm::length(side);
    // A thin ribbon a fixed fraction of the distance wide reads as a line.
    float width = 0.002f * glm::distance(cameraPosition, line.from) + 0.01f;
    // The width goes to both sides: 10 units away it is 0.03, a ribbon 0.06 wide. It is measured
    // at the line's start and kept along its length.
    side = length > 1e-6f ? side / length * width : cameraUp * width;
    const glm::vec3 corners[4] = {line.from - side, line.from + side, line.to + side, line.to - side};
    quads.Add(textures.White(), corners, uvs, PackColor(line.color));
  }
}

void GlRendererImpl::Prune() {
  // Sweeps only every 120th frame, so unused entries may linger until then.
  if (frame % 120 != 0) return;
  for (auto it = puppets.begin(); it != puppets.end();) {
    // At frame 240 an entry last used in 238 stays and one from 237 goes. The animator key is not
    // dereferenced, so the animator itself may be gone by now.
    it = frame - it->second.lastFrame > 2 ? puppets.erase(it) : std::next(it);
  }
  for (auto it = textTextures.begin(); it != textTextures.end();) {
    if (frame - it->second.lastFrame > 2) {
      // The entry holds the texture's name, so the texture has to be deleted before the entry is
      // erased.
      glDeleteTextures(1, &it->second.texture);
      it = textTextures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::gl

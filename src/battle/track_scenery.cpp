/*
 * Builds a wall's scenery in a single pass from the wall's world box: the grass strip first, then
 * trees and rocks slot by slot along its length. The kind, offset, turn and size of each copy come
 * from Hash, seeded by the wall's position, so there is no random state to carry over. Copies
 * become siblings of the wall rather than children, which keeps the wall's stretched scale off
 * them.
 */
#include "battle/track_scenery.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace {

// 0..1 from an integer, the same on every machine.
float Hash(std::uint32_t n) {
  n ^= n >> 16;
  n *= 0x7FEB352Du;
  n ^= n >> 15;
  n *= 0x846CA68Bu;
  n ^= n >> 16;
  // Only the low 24 bits are kept, which a float holds exactly, so the result can never round up
  // to 1.
  return static_cast<float>(n & 0xFFFFFFu) / 16777216.0f;
}

}  // namespace

void TrackScenery::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "grass", grass);
  platform::VisitField(visitor, "tree", tree);
  platform::VisitField(visitor, "rock", rock);
  platform::VisitField(visitor, "spacing", spacing);
  platform::VisitField(visitor, "grassWidth", grassWidth);
}

void TrackScenery::OnCreated() {
  platform::Transform& wall = GetTransform();
  glm::vec3 centre = wall.Position();
  glm::vec3 size = wall.LossyScale();
  float outward = centre.x >= 0 ? 1.0f : -1.0f;
  float foot = centre.y - size.y * 0.5f;  // the wall stands on the track's top
  // The wall's face away from the track: centre.x 5 and thickness 1 give 5.5, and centre.x -5
  // gives -5.5.
  float inner = centre.x + outward * size.x * 0.5f;
  platform::World& world = platform::World::Current();
  platform::SceneObject* level = Owner().Parent();
  if (grass) {
    platform::SceneObject& strip = world.Instantiate(
        *grass, glm::vec3(inner + outward * grassWidth * 0.5f, foot - 0.02f, centre.z), glm::quat(1, 0, 0, 0), level);
    strip.GetTransform().SetLocalScale({grassWidth, 1, size.z});
  }
  if (spacing <= 0) return;
  // Along the wall only: past the track's ends the sky stays open.
  auto count = static_cast<int>(std::floor(size.z / spacing));
  auto seed = static_cast<std::uint32_t>(std::lround(centre.x * 16 + centre.z * 4));
  for (int i = 0; i <= count; ++i) {
    auto n = seed * 977u + static_cast<std::uint32_t>(i) * 3u;
    bool isTree = Hash(n) < 0.72f;
    const platform::Handle<platform::SceneObject>& kind = isTree ? tree : rock;
    if (!kind) continue;
    // Jitter stays under 0.8 of a slot, so neighbours remain more than 0.2 of a spacing apart, 1.1
    // units at 5.5.
    float along = centre.z - size.z * 0.5f + (static_cast<float>(i) + Hash(n + 1) * 0.8f) * spacing;
    float out = inner + outward * (1.5f + Hash(n + 2) * (isTree ? 6.0f : 3.0f));
    float turn = Hash(n + 3) * 6.2831853f;
    float grow = 0.75f + 0.5f * Hash(n + 4);
    platform::SceneObject& copy =
        world.Instantiate(*kind, glm::vec3(out, foot - 0.02f, along), glm::angleAxis(turn, glm::vec3(0, 1, 0)), level);
    copy.GetTransform().SetLocalScale(glm::vec3(grow));
  }
}

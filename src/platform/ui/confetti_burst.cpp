/*
 * Launches a burst of paper pieces once, on the first enable, and then moves them by hand each
 * frame. Launch creates a child object per piece and draws its random motion; OnFrame integrates
 * that motion, writes it to the piece's rectangle and image, and recounts the live pieces. Expired
 * pieces are deactivated but stay in the list until the whole object goes.
 */
#include "platform/ui/confetti_burst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/time.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"

namespace platform::ui {
namespace {

// Counts this world's bursts that have no randomSeed of their own. It is raised before use, so the
// first such burst multiplies by 1 and the next by 2, giving each its own seed.
struct BurstCounter {
  std::uint32_t bursts = 0;
};

}  // namespace

void ConfettiBurst::Describe(FieldVisitor& v) {
  VisitField(v, "count", count);
  VisitField(v, "colors", colors);
  VisitField(v, "pieceSize", pieceSize);
  VisitField(v, "launchSpeed", launchSpeed);
  VisitField(v, "spreadAngle", spreadAngle);
  VisitField(v, "aimAngle", aimAngle);
  VisitField(v, "gravity", gravity);
  VisitField(v, "fallSpeed", fallSpeed);
  VisitField(v, "lifetime", lifetime);
  VisitField(v, "randomSeed", randomSeed);
  VisitField(v, "destroyWhenDone", destroyWhenDone);
}

void ConfettiBurst::OnEnabled() {
  if (!launched_) Launch();
}

void ConfettiBurst::Launch() {
  launched_ = true;
  // Its own generator: a burst must not shift the game's shared random sequence.
  std::uint32_t seed = randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                                       : 0x9E3779B9u * ++World::Current().Statics<BurstCounter>().bursts;
  random_ = RandomGenerator(seed);
  LayoutRect* area = GetComponent<LayoutRect>();
  glm::vec2 size = area ? area->Size() : glm::vec2(0);
  int n = std::clamp(count, 0, 2000);
  pieces_.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    bool left = i % 2 == 0;
    SceneObject& object = Owner().CreateChild("Piece");
    auto& rect = object.AddComponent<LayoutRect>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    // The order of the random draws in this loop is part of the result: moving or adding one
    // changes how a fixed randomSeed looks.
    float scale = random_.Range(0.7f, 1.3f);
    rect.SetSizeDelta(pieceSize * scale);
    auto& image = object.AddComponent<Image>();
    image.raycastTarget = false;
    image.color = colors.empty() ? Color::White() : colors[random_.Range(0, static_cast<int>(colors.size()))];

    Piece p;
    p.rect = &rect;
    p.image = &image;
    p.position = {left ? size.x * 0.04f : size.x * 0.96f, -pieceSize.y};
    float aim = glm::radians(aimAngle + random_.Range(-spreadAngle, spreadAngle));
    // Speeds are meant for a height of 1920 and shrink with the area: at 960 high, 1500 becomes
    // 750.
    float speed = random_.Range(launchSpeed.x, launchSpeed.y) * std::max(size.y, 1.0f) / 1920.0f;
    p.velocity = {std::sin(aim) * speed * (left ? 1.0f : -1.0f), std::cos(aim) * speed};
    p.angle = random_.Range(0.0f, 360.0f);
    p.spin = random_.Range(-540.0f, 540.0f);
    p.flip = random_.Range(0.0f, glm::two_pi<float>());
    p.flipRate = random_.Range(6.0f, 14.0f);
    p.life = lifetime * random_.Range(0.75f, 1.0f);
    pieces_.push_back(p);
  }
  live_ = n;
  // Places the pieces at once rather than leaving them at their default position until the next
  // frame. With a count of 0 this call already destroys the object when destroyWhenDone is set.
  OnFrame();
}

void ConfettiBurst::OnFrame() {
  float dt = Time::DeltaTime();
  live_ = 0;
  for (Piece& p : pieces_) {
    LayoutRect* rect = p.rect.Get();
    if (!rect || p.age > p.life) continue;
    p.age += dt;
    if (p.age > p.life) {
      rect->Owner().SetActive(false);
      continue;
    }
    ++live_;
    // Gravity comes first, then any excess over fallSpeed is eased away: a tenth of it in a frame
    // of 1/60 s. The cap at 1 keeps a long frame from overshooting.
    p.velocity.y -= gravity * dt;
    // Paper: the air holds the fall to a slow flutter and bleeds off the sideways speed.
    if (p.velocity.y < -fallSpeed) p.velocity.y += (-fallSpeed - p.velocity.y) * std::min(1.0f, 6 * dt);
    // The exponential makes the slowdown independent of frame rate: two 0.01 s steps equal one of
    // 0.02 s.
    p.velocity.x *= std::exp(-1.5f * dt);
    p.flip += p.flipRate * dt;
    p.angle += p.spin * dt;
    p.position += p.velocity * dt;
    p.position.x += std::sin(p.flip * 0.5f) * 40.0f * dt;  // a little sway
    rect->SetAnchoredPosition(p.position);
    // The tumble: the piece shows its edge as it turns over.
    float face = 0.25f + 0.75f * std::abs(std::cos(p.flip));
    rect->GetTransform().SetLocalScale({1, face, 1});
    rect->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(p.angle), glm::vec3(0, 0, 1)));
    if (Image* image = p.image.Get()) {
      // Opaque until the last 0.4 s, then fading evenly: 0.1 s before the end the alpha is 0.25.
      float fade = std::clamp((p.life - p.age) / 0.4f, 0.0f, 1.0f);
      image->SetAlpha(fade);
    }
  }
  if (launched_ && live_ == 0 && destroyWhenDone) Destroy(Owner());
}

}  // namespace platform::ui

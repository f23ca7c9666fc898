/*
 * Runs a confetti burst in a small scene and checks the pieces by their count, colours and places
 * over simulated time. ConfettiScene seeds the shared random, builds the overlay and keeps a
 * handle to it, and the tests then step the world at a fixed 1/60 s. The handle turns false once
 * the overlay is gone, so it is checked before the plain burst pointer is used late in a run.
 */
#include "platform/ui/confetti_burst.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"

namespace {

using platform::ui::ConfettiBurst;

constexpr float kFrame = 1.0f / 60.0f;

struct ConfettiScene {
  explicit ConfettiScene(int seed, std::uint32_t sharedSeed = 0) {
    platform::Random::InitState(sharedSeed);
    world.LoadScene("Main", [&](platform::Scene& scene) {
      platform::ui::Canvas& canvas = platform::ui::CreateCanvas(scene, "Overlay");
      canvas.sortOrder = 10;
      burst = &canvas.Owner().AddComponent<ConfettiBurst>();
      burst->count = 40;
      burst->randomSeed = seed;
      burst->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    });
    overlay = &burst->Owner();
  }
  // The pieces' places, in canvas units from the bottom-left corner.
  std::vector<glm::vec2> Places() const {
    std::vector<glm::vec2> out;
    for (auto* rect : overlay->GetComponentsInChildren<platform::ui::LayoutRect>(false)) {
      // Only rectangles with an Image are pieces; the canvas has a rectangle of its own that must
      // not count.
      if (rect->GetComponent<platform::ui::Image>()) out.push_back(rect->AnchoredPosition());
    }
    return out;
  }
  platform::World world;
  ConfettiBurst* burst = nullptr;
  platform::Handle<platform::SceneObject> overlay;
};

TEST(ConfettiBurstTest, PiecesOfTheGivenColoursShootUpFallAndTheOverlayRemovesItself) {
  ConfettiScene s(7);
  ASSERT_EQ(s.burst->LivePieces(), 40);
  std::set<std::vector<float>> colours;
  for (auto* image : s.overlay->GetComponentsInChildren<platform::ui::Image>(false)) {
    colours.insert({image->color.r, image->color.g, image->color.b});
    EXPECT_FALSE(image->raycastTarget) << "confetti never takes a press";
  }
  EXPECT_EQ(colours.size(), 3u);
  float highest = 0;
  for (int i = 0; i < 60; ++i) {
    s.world.Frame(kFrame);
    for (glm::vec2 p : s.Places()) highest = std::max(highest, p.y);
  }
  EXPECT_GT(highest, 960) << "above the middle of a 1920-unit canvas";
  for (int i = 0; i < 90; ++i) s.world.Frame(kFrame);  // 2.5 s
  // Stops the test here if the overlay is already gone, since the next line reads the burst
  // through a plain pointer.
  ASSERT_TRUE(s.overlay);
  ASSERT_GT(s.burst->LivePieces(), 0);
  float lowest = 1e9f;
  for (glm::vec2 p : s.Places()) lowest = std::min(lowest, p.y);
  EXPECT_LT(lowest, highest * 0.6f) << "falling again";
  for (int i = 0; i < 60; ++i) s.world.Frame(kFrame);  // 3.5 s
  EXPECT_FALSE(s.overlay) << "gone after the last piece's lifetime";
}

TEST(ConfettiBurstTest, TheSameSeedGivesTheSameBurstAndTheSharedRandomIsLeftAlone) {
  platform::Random::InitState(5);
  std::uint32_t before = platform::Random::NextUInt();
  auto play = [&](bool checkShared) {
    ConfettiScene s(3, 5);
    for (int i = 0; i < 30; ++i) s.world.Frame(kFrame);
    if (checkShared) {
      // The scene seeds the shared random with 5 again, so its next number equals the one drawn
      // above only if the burst took none.
      EXPECT_EQ(platform::Random::NextUInt(), before);
    }
    return s.Places();
  };
  std::vector<glm::vec2> first = play(true);
  EXPECT_EQ(first, play(false));
}

}  // namespace

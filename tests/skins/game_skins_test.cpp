// The game's own skins, read from the shipped assets: the palettes, the
// crowds' readability on each, and a level change as a player sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/game_session.h"
#include "app/register_types.h"
#include "core/level_manager.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/scene/world.h"
#include "skins/color_lab.h"
#include "skins/skins_manager.h"

namespace {

using Hypercasual::Core::SkinsManager;
using Hypercasual::Core::SkinTag;
using Hypercasual::Core::SkinTagType;
using platform::Color;

// Starts a whole headless game session from the source tree's assets and runs three frames before
// fetching the skins manager. The assertions in SetUp are fatal, so a failed start keeps the test
// body from running with a null manager.
class GameSkinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterTypes();
    app::Options options;
    options.headless = true;
    options.assetsPath = std::string(LOGJAM_SOURCE_DIR) + "/assets";
    session = std::make_unique<app::GameSession>(options, false);
    std::string error;
    ASSERT_TRUE(session->Start(error)) << error;
    for (int i = 0; i < 3; ++i) Frame();
    manager = SkinsManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  // The fixed step makes time countable in frames: 60 calls advance the world by one second.
  void Frame() { session->World().Frame(1.0f / 60); }

  std::unique_ptr<app::GameSession> session;
  SkinsManager* manager = nullptr;
};

// Straight-line distance between two colours in LAB space: differences of 30, 40 and 0 give 50,
// which passes the limit of 40 used below.
float DeltaE(const Color& a, const Color& b) {
  const ColorLAB x(a), y(b);
  return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.A - y.A) * (x.A - y.A) + (x.B - y.B) * (x.B - y.B));
}

TEST_F(GameSkinsTest, EveryPaletteKeepsBothCrowdsReadableOnItsTrack) {
  ASSERT_GE(manager->Skins().size(), 4u);
  EXPECT_GE(manager->LevelsPerSkin(), 1);
  // Accepts 0.5 to 1.5 seconds. The blend test below samples at fixed frame counts, so a different
  // blend time affects it too.
  EXPECT_NEAR(manager->LerpTime(), 1.0f, 0.5f);
  // These colours are written out here, not read from the skins, so the check covers only these
  // exact values.
  const Color orange(1, 0.541f, 0.118f), blue(0.184f, 0.486f, 0.965f);
  const SkinTag track("Track", SkinTagType::Color), sky("Sky", SkinTagType::Color);
  for (const auto& skin : manager->Skins()) {
    ASSERT_TRUE(skin);
    const Color ground = skin->GetColor(track);
    EXPECT_NE(ground, Color(0, 0, 0, 0)) << "every skin colours the track";
    EXPECT_GT(DeltaE(orange, ground), 40) << "orange on the track of " << skin->Name();
    EXPECT_GT(DeltaE(blue, ground), 40) << "blue on the track of " << skin->Name();
  }
  // Starts at 1 so that i - 1 is valid; the last palette is not compared with the first. Track and
  // sky distances are added, so 4 and 7 pass together as 11.
  for (std::size_t i = 1; i < manager->Skins().size(); ++i) {
    EXPECT_GT(DeltaE(manager->Skins()[i - 1]->GetColor(track), manager->Skins()[i]->GetColor(track)) +
                  DeltaE(manager->Skins()[i - 1]->GetColor(sky), manager->Skins()[i]->GetColor(sky)),
              10)
        << "neighbouring palettes differ";
  }
}

TEST_F(GameSkinsTest, ALevelChangeBlendsTheHazeWhileTheLevelKeepsItsOwnSkin) {
  LevelManager* levels = LevelManager::Instance();
  ASSERT_NE(levels, nullptr);
  platform::Camera* camera = platform::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const Color sky = camera->backgroundColor;
  const Color fogBefore = platform::RenderSettings::Current().fogColor;
  // With three levels per skin, levels 1 to 3 share the first skin and this gives 4.
  const int next = 1 + manager->LevelsPerSkin();  // the first level of the second skin
  ASSERT_NE(manager->GetSkinForLevel(next), manager->GetSkinForLevel(1));
  levels->SetLevel(next);
  // Thirty frames are half a second, inside a one-second blend; the sixty after them bring the
  // total to 1.5 seconds, when it has ended.
  for (int i = 0; i < 30; ++i) Frame();
  const Color fogMiddle = platform::RenderSettings::Current().fogColor;
  for (int i = 0; i < 60; ++i) Frame();
  const Color fogAfter = platform::RenderSettings::Current().fogColor;
  EXPECT_NE(fogBefore, fogAfter);
  EXPECT_NE(fogMiddle, fogBefore) << "half way through the blend";
  EXPECT_NE(fogMiddle, fogAfter) << "half way through the blend";
  EXPECT_EQ(camera->backgroundColor, sky) << "the level built for level 1 keeps level 1's sky";
}

}  // namespace

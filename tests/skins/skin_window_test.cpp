// Skins on screen: a real window under a private X server draws the sky a
// skin gives the camera and a sprite of the gradient shader shaded from the
// skin gradient's first colour at its top to its last at its bottom.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/level_manager.h"
#include "platform/formats/picture.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/window/game_window.h"
#include "skin_fixture.h"
#include "skins/skin_setter.h"
#include "skins/skins_manager.h"
#include "support/xvfb.h"

namespace {

using namespace skin_test;
using namespace Hypercasual::Core;
using platform::Color;

// Compares the three colour channels, each on its own, and leaves alpha out. A tolerance is needed
// because a screenshot holds rounded 8-bit channels.
bool Near(const Color& a, const Color& b, float within) {
  return std::abs(a.r - b.r) < within && std::abs(a.g - b.g) < within && std::abs(a.b - b.b) < within;
}

TEST(SkinWindowTest, TheSkinsSkyAndGradientReachTheScreen) {
  // Declared first and so destroyed last, which keeps the server running for as long as the window
  // exists. Without Xvfb the test is skipped, not failed.
  test_support::PrivateXServer x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb is not installed";
  // SDL's dummy audio driver lets the test run on a machine without a sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::World world;
  platform::GameWindow window;
  platform::WindowSettings settings;
  settings.fitToDisplay = false;
  std::string error;
  ASSERT_TRUE(window.Open(settings, error)) << error;

  auto catalogue = Catalogue({"Sky"}, {"Backdrop"});
  auto skin = Painted(*catalogue, {Color(0.1f, 0.8f, 0.2f, 1)});
  // The white middle key sets this gradient apart from a plain pair of colours, but the checks
  // below ask only which end is on top.
  skin->Gradients[0].gradient = std::make_shared<platform::Gradient>(
      std::vector<platform::GradientColorKey>{{Color(1, 0, 0), 0}, {Color(1, 1, 1), 0.5f}, {Color(0, 0, 1), 1}},
      std::vector<platform::GradientAlphaKey>{});
  world.CreateObject("LevelManager").AddComponent<LevelManager>();
  auto& manager = world.CreateObject("SkinsManager").AddComponent<SkinsManager>();
  manager.SetSkinsTagManager(catalogue.get());
  manager.SkinsInPlace() = {skin.get()};

  platform::SceneObject& eye = world.CreateObject("Camera");
  eye.SetTag(platform::Camera::MAIN_CAMERA_TAG);
  // Black to begin with, so a green corner in the picture can only come from the skin.
  eye.AddComponent<platform::Camera>().backgroundColor = Color::Black();
  eye.AddComponent<SkinSetter>().SkinSetterModuleCamera_().SetBackgroundColorType(ColorTag("Sky"));

  platform::Picture white;
  white.width = white.height = 4;
  // Four by four pixels of four bytes each, all 255: opaque white.
  white.rgba.assign(4 * 4 * 4, 255);
  platform::Sprite sprite(std::make_shared<const platform::Picture>(white));
  sprite.pixelsPerUnit = 1;  // 4 world units square
  platform::Material gradient(platform::Material::GRADIENT_SHADER);
  platform::SceneObject& backdrop = world.CreateObject("Backdrop");
  backdrop.GetTransform().SetPosition({0, 0, 6});
  auto& renderer = backdrop.AddComponent<platform::SpriteRenderer>();
  renderer.sprite = &sprite;
  // The material comes before the setter, which adds its gradient module only if it finds the
  // gradient shader.
  renderer.SetSharedMaterial(&gradient);
  auto& setter = backdrop.AddComponent<SkinSetter>();
  ASSERT_NE(setter.GetModule<SkinSetterModuleSpriteGradient>(), nullptr);
  setter.SkinSetterModuleSpriteGradient_().SetGradientType(GradientTag("Backdrop"));

  // A writable array, because mkdtemp replaces the X's in place.
  char folder[] = "/tmp/logjam-skin-window-XXXXXX";
  const std::string dir = mkdtemp(folder);
  platform::WindowLoopOptions options;
  options.frames = 3;
  // The last of the three frames is the one kept, which leaves the modules a frame to start in.
  options.screenshotFrame = 3;
  options.screenshotPath = dir + "/shot.png";
  ASSERT_TRUE(platform::RunWindowLoop(world, window, options, error)) << error;
  // The skin, sprite and material are declared after the world and die before it, so the world is
  // quit while they all still exist.
  world.Quit();
  window.Close();
  platform::Picture shot;
  ASSERT_TRUE(platform::Picture::LoadPng(options.screenshotPath, shot, error)) << error;
  // The file goes first, since rmdir removes only an empty folder.
  std::remove(options.screenshotPath.c_str());
  rmdir(dir.c_str());

  // A pixel near the corner lies outside the sprite and shows the camera's background.
  EXPECT_TRUE(Near(shot.GetPixel(5, 5), Color(0.1f, 0.8f, 0.2f), 0.03f)) << "the skin's sky";
  const int cx = shot.width / 2, cy = shot.height / 2;
  // The sprite spans about a third of the picture's height around its middle.
  const Color top = shot.GetPixel(cx, cy - shot.height / 8);
  const Color bottom = shot.GetPixel(cx, cy + shot.height / 8);
  // An eighth of the height from the middle is inside the sprite, whose edge is about a sixth
  // away. That point lies about an eighth of the way down the sprite, where red leads blue by
  // roughly 0.75, so the margin of 0.3 is a loose one.
  EXPECT_GT(top.r, top.b + 0.3f) << "the gradient's first key on top";
  EXPECT_GT(bottom.b, bottom.r + 0.3f) << "its last key at the bottom";
}

}  // namespace

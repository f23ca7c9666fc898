// Every screen of the game laid out at a phone's 9:16, a tall phone's
// 9:19.5, a tablet's 3:4 and a landscape window, its texts measured with the
// real font: no text over another, off the screen, covered by what is drawn
// after it, or below 4.5 : 1 against its outline or backing. And the check
// itself on a screen made to break every rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "battle/game_controller.h"
#include "core/level_manager.h"
#include "feedback/effects_manager.h"
#include "platform/device/screen.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/text_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#include "platform/window/ad_overlay.h"
#include "ui/lose_panel.h"
#include "ui/start_panel.h"
#include "ui/win_panel.h"

namespace {

using platform::ui::CheckLayout;
using platform::ui::ScreenContent;
using State = LevelManager::LevelStateType;

struct ScreenSize {
  int width, height;
  const char* name;
};

constexpr ScreenSize SIZES[] = {{540, 960, "9:16"}, {540, 1170, "9:19.5"}, {768, 1024, "3:4"}, {960, 540, "landscape"}};

std::string Lines(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  return all;
}

bool Shows(const ScreenContent& content, const std::string& text) {
  for (const auto& t : content.Texts()) {
    if (t.text == text) return true;
  }
  return false;
}

class ScreenLayoutTest : public ::testing::Test {
 protected:
  ScreenLayoutTest() {
    std::string error;
    fontOpen_ = font_.Open(platform::gl::TextRenderer::DEFAULT_FONT, error);
    if (fontOpen_) platform::ui::Label::SetTextMetrics(&font_);
  }
  ~ScreenLayoutTest() override {
    platform::ui::Label::SetTextMetrics(nullptr);
    platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
  }

  // What the interface shows now. The confetti rains over every screen on
  // purpose, over its texts too, so it is left out.
  ScreenContent Drawn(platform::World& world) {
    for (platform::Scene* scene : world.Scenes()) {
      for (std::size_t i = 0; i < scene->RootCount(); ++i) {
        if (scene->Root(i).Name() == "ConfettiOverlay") scene->Root(i).SetActive(false);
      }
    }
    platform::DrawList list;
    platform::ui::UiSystem::FillDrawList(list);
    return platform::ui::ReadDrawList(list, font_, {platform::Screen::Width(), platform::Screen::Height()});
  }

  // Plays the main scene from `level` at each size; `script` runs the
  // frames and checks the screens it reaches with Check.
  void AtEverySize(int level, const std::function<void(platform::World&, const ScreenSize&)>& script) {
    for (const ScreenSize& size : SIZES) {
      platform::Screen::SetSize(size.width, size.height);
      app::Options options;
      options.headless = true;
      options.assetsPath = LOGJAM_SOURCE_DIR "/assets";
      options.startLevel = level;
      app::GameSession session(options, false);
      std::string error;
      ASSERT_TRUE(session.Start(error)) << error;
      script(session.World(), size);
      session.World().Quit();
    }
  }

  // The component of the object at `path`; null (a failure) when missing.
  template <class T>
  static T* Find(platform::World& world, const char* path) {
    platform::SceneObject* o = world.ActiveScene().Find(path);
    T* found = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  // As a player starts a level: the first touch on the start screen.
  static void Touch(platform::World& world) {
    if (auto* start = Find<StartPanel>(world, "Canvas/StartPanel")) start->OnInputStart({0, 0});
  }
  // The result screen's button.
  static void Next(platform::World& world) {
    if (LevelManager::Instance()->LevelState() == State::Won) {
      if (auto* win = Find<WinPanel>(world, "Canvas/WinPanel")) win->OnCloseClick();
    } else if (auto* lose = Find<LosePanel>(world, "Canvas/LosePanel")) {
      lose->OnCloseClick();
    }
  }

  // The colour of the image at `path` as #RRGGBB; "" when there is none.
  static std::string Hue(platform::World& world, const char* path) {
    const auto* image = Find<platform::ui::Image>(world, path);
    if (!image) return "";
    const platform::Color c = image->color;
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
  }

  static void Frames(platform::World& world, int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }

  void Check(platform::World& world, const ScreenSize& size, const std::string& screen) {
    std::vector<std::string> faults = CheckLayout(Drawn(world));
    EXPECT_TRUE(faults.empty()) << screen << " at " << size.name << " (" << size.width << " x " << size.height
                                << "):" << Lines(faults);
  }

  platform::gl::TextRenderer font_;
  bool fontOpen_ = false;
};

TEST_F(ScreenLayoutTest, TheStartScreenInEverySkin) {
  if (!fontOpen_) GTEST_SKIP() << "no DejaVu Sans to measure with";
  // Two levels a skin: levels 1, 3, 5, 7 and 9 show all five.
  for (int level : {1, 3, 5, 7, 9}) {
    AtEverySize(level, [&](platform::World& world, const ScreenSize& size) {
      Frames(world, 90);
      ScreenContent content = Drawn(world);
      EXPECT_TRUE(Shows(content, "LOGJAM")) << size.name;
      EXPECT_FALSE(Shows(content, "SPECIAL LEVEL")) << "level " << level;
      Check(world, size, "the start screen of level " + std::to_string(level));
    });
  }
}

TEST_F(ScreenLayoutTest, TheSpecialLevelIsAnnouncedOnItsStartScreen) {
  if (!fontOpen_) GTEST_SKIP() << "no DejaVu Sans to measure with";
  AtEverySize(8, [&](platform::World& world, const ScreenSize& size) {
    Frames(world, 90);
    EXPECT_TRUE(Shows(Drawn(world), "SPECIAL LEVEL")) << size.name;
    Check(world, size, "the special level's start screen");
  });
}

TEST_F(ScreenLayoutTest, TheBattleHudAndTheResultScreens) {
  if (!fontOpen_) GTEST_SKIP() << "no DejaVu Sans to measure with";
  AtEverySize(1, [&](platform::World& world, const ScreenSize& size) {
    Frames(world, 30);
    LevelManager* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    Touch(world);
    Frames(world, 150);
    ASSERT_EQ(levels->LevelState(), State::Playing);
    Check(world, size, "the battle");
    levels->WinLevel();
    // The coins burst and fly to the counter over the next second or so; a
    // pop-up made meanwhile stays out of sight.
    for (int step = 0; step < 6; ++step) {
      Frames(world, 15);
      if (step == 1 && Hypercasual::Effects::EffectsManager::Instance()) {
        Hypercasual::Effects::EffectsManager::Instance()->ShowTextScreenSpace("x3", glm::vec2(0, 0), 0);
      }
      Check(world, size, "the win screen, frame " + std::to_string(15 * (step + 1)));
    }
    Next(world);
    Frames(world, 30);
    Touch(world);
    Frames(world, 60);
    levels->LoseLevel();
    Frames(world, 40);
    Check(world, size, "the lose screen");
  });
}

TEST_F(ScreenLayoutTest, AChangeOfSidesIsNamedAtTheNextLevelsStart) {
  if (!fontOpen_) GTEST_SKIP() << "no DejaVu Sans to measure with";
  AtEverySize(1, [&](platform::World& world, const ScreenSize& size) {
    Frames(world, 30);
    LevelManager* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(Hue(world, "Canvas/LevelProgress/Current"), "#FF8A1E");
    EXPECT_EQ(Hue(world, "Canvas/LevelProgress/Next"), "#2F7CF6");
    for (int done = 0; done < 3; ++done) {
      EXPECT_FALSE(Shows(Drawn(world), "You are BLUE now")) << "after " << done << " levels";
      Touch(world);
      Frames(world, 10);
      levels->WinLevel();
      Frames(world, 10);
      Next(world);
      Frames(world, 60);
    }
    ASSERT_FALSE(GameController::Instance()->PlayerColorIsOrange());
    EXPECT_TRUE(Shows(Drawn(world), "You are BLUE now")) << size.name;
    // The HUD follows: the current level's box and the fill in the
    // player's blue, the next level's box in the bots' orange.
    EXPECT_EQ(Hue(world, "Canvas/LevelProgress/Current"), Hue(world, "Canvas/StartPanel/SidesBanner/Backing"));
    EXPECT_EQ(Hue(world, "Canvas/LevelProgress/Current"), "#2F7CF6");
    EXPECT_EQ(Hue(world, "Canvas/LevelProgress/Bar/Fill"), "#2F7CF6");
    EXPECT_EQ(Hue(world, "Canvas/LevelProgress/Next"), "#FF8A1E");
    Check(world, size, "the start screen after the change of sides");
    // Said once: the next start screen, on the same side, says nothing.
    Touch(world);
    Frames(world, 30);
    levels->LoseLevel();
    Frames(world, 10);
    Next(world);
    Frames(world, 60);
    EXPECT_FALSE(Shows(Drawn(world), "You are BLUE now")) << size.name;
  });
}

// Records what the advertisement paints, its texts measured as the GL
// painter sets them.
class RecordingPainter final : public platform::gl::OverlayPainter {
 public:
  RecordingPainter(platform::TextMetrics& metrics, glm::vec2 screen) : metrics_(metrics), content(screen) {}
  void FillRect(const platform::Rect& rect, const platform::Color& color) override { content.AddQuad({rect, color}); }
  void FillDisc(glm::vec2 centre, float radius, const platform::Color& color) override {
    content.AddQuad({{centre - glm::vec2(radius), glm::vec2(2 * radius)}, color});
  }
  void Text(std::string_view text, glm::vec2 centre, float pixels, const platform::Color& color) override {
    float size = static_cast<float>(platform::gl::TextRenderer::PixelSize(pixels, 1));
    glm::vec2 measured = metrics_.Measure({platform::TextRun{std::string(text), color, size, false, false}}, 1);
    platform::ui::ScreenText t;
    t.text = std::string(text);
    t.box = {centre - measured * 0.5f, measured};
    t.colors = {color};
    t.pixelSize = size;
    content.AddText(t);
  }

 private:
  platform::TextMetrics& metrics_;

 public:
  ScreenContent content;
};

TEST_F(ScreenLayoutTest, TheAdvertisementBeforeAndAfterItsCountdown) {
  if (!fontOpen_) GTEST_SKIP() << "no DejaVu Sans to measure with";
  for (const ScreenSize& size : SIZES) {
    glm::vec2 screen(size.width, size.height);
    platform::AdOverlay ad;
    ad.Show("unit", 5);
    for (float seconds : {0.0f, 2.5f, 5.0f}) {
      ad.Advance(seconds - (5 - ad.SecondsLeft()));
      RecordingPainter painter(font_, screen);
      ad.Paint(painter, screen);
      ASSERT_FALSE(painter.content.Texts().empty());
      std::vector<std::string> faults = CheckLayout(painter.content);
      EXPECT_TRUE(faults.empty()) << "the advertisement after " << seconds << " s at " << size.name << ":"
                                  << Lines(faults);
    }
  }
}

// A screen made to break every rule once, and a clean one beside it.
TEST_F(ScreenLayoutTest, TheCheckNamesEveryFaultOfADeliberatelyBrokenScreen) {
  if (!fontOpen_) GTEST_SKIP() << "no DejaVu Sans to measure with";
  platform::Screen::SetSize(540, 960);
  platform::World world;
  platform::ui::Canvas& canvas = platform::ui::CreateCanvas(world.ActiveScene());
  auto label = [&](const std::string& name, const std::string& text, glm::vec2 at, glm::vec2 size) {
    platform::ui::LayoutRect& rect = platform::ui::CreateElement(canvas.Owner(), name);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    auto& l = rect.Owner().AddComponent<platform::ui::Label>();
    l.text = text;
    l.fontSize = 80;
    l.outlineColor = platform::Color::Black();
    l.outlineWidth = 5;
    return &l;
  };
  label("Clean", "CLEAN", {0, 700}, {600, 120});
  label("Title", "OVERLAP", {0, 200}, {700, 120});
  label("Subtitle", "ME TOO", {60, 240}, {700, 120});
  label("Edge", "OFF THE EDGE", {600, -200}, {700, 120});
  label("Buried", "BURIED", {0, -600}, {600, 120});
  platform::ui::LayoutRect& lid = platform::ui::CreateElement(canvas.Owner(), "Lid");
  lid.SetSizeDelta({300, 200});
  lid.SetAnchoredPosition({0, -600});
  lid.Owner().AddComponent<platform::ui::Image>().color = {0.2f, 0.2f, 0.2f, 1};
  platform::ui::Label* faint = label("Faint", "FAINT", {0, -300}, {600, 120});
  faint->color = {0.8f, 0.8f, 0.8f, 1};
  faint->outlineColor = {0.7f, 0.7f, 0.7f, 1};

  std::vector<std::string> faults = CheckLayout(Drawn(world));
  auto named = [&](const std::string& what, const std::string& how) {
    for (const std::string& f : faults) {
      if (f.rfind("\"" + what + "\"", 0) == 0 && f.find(how) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(named("OVERLAP", "overlaps \"ME TOO\"")) << Lines(faults);
  EXPECT_TRUE(named("OFF THE EDGE", "leaves the screen")) << Lines(faults);
  EXPECT_TRUE(named("BURIED", "is covered by a quad")) << Lines(faults);
  EXPECT_TRUE(named("FAINT", "with its outline")) << Lines(faults);
  EXPECT_EQ(faults.size(), 4u) << Lines(faults);
  for (const std::string& f : faults) EXPECT_EQ(f.find("\"CLEAN\""), std::string::npos) << f;

  // Moved apart, on the screen, uncovered and dark-ringed, it passes.
  world.ActiveScene().Find("Canvas/Subtitle")->GetComponent<platform::ui::LayoutRect>()->SetAnchoredPosition({0, 400});
  world.ActiveScene().Find("Canvas/Edge")->GetComponent<platform::ui::LayoutRect>()->SetAnchoredPosition({0, -100});
  world.ActiveScene().Find("Canvas/Lid")->SetActive(false);
  faint->outlineColor = platform::Color::Black();
  EXPECT_EQ(Lines(CheckLayout(Drawn(world))), "");
}

TEST(ContrastTest, RatiosOfKnownPairs) {
  struct Case {
    platform::Color a, b;
    float ratio;
  };
  const Case cases[] = {
      {platform::Color::White(), platform::Color::Black(), 21.0f},
      {platform::Color::White(), platform::Color::White(), 1.0f},
      // #777777 on white: the usual example of just under 4.5 : 1.
      {{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, platform::Color::White(), 4.48f},
      {{1, 0, 0, 1}, platform::Color::White(), 4.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(platform::ui::ContrastRatio(c.a, c.b), c.ratio, 0.02f);
    EXPECT_NEAR(platform::ui::ContrastRatio(c.b, c.a), c.ratio, 0.02f);
  }
}

}  // namespace

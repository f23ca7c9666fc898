// The game's screens as the main scene sets them up, on a 540 x 960 screen
// with one canvas of 1080 x 1920 units (a canvas unit is half a pixel):
// the level and score managers, a full-screen input panel, then the start,
// win, lose and score screens over it. The start, win and lose screens are
// exclusive, so opening the start screen closes the result screens. Labels
// take no presses, so a touch anywhere but on a result screen's button
// reaches the input panel.
#pragma once

#include <memory>
#include <string>

#include "core/input_panel.h"
#include "core/level_manager.h"
#include "core/score_manager.h"
#include "platform/device/screen.h"
#include "platform/input/scripted_finger.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/elements.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/lose_panel.h"
#include "ui/score_panel.h"
#include "ui/start_panel.h"
#include "ui/win_panel.h"

namespace ui_test {

constexpr float kFrame = 1.0f / 60.0f;

struct ScreensScene {
  // `prefs` may hold a stored "Level", "BestScore" or "Coins".
  explicit ScreensScene(
      std::shared_ptr<platform::PreferenceStore> store = std::make_shared<platform::PreferenceStore>())
      : prefs(std::move(store)), world(Settings(prefs)) {
    platform::Screen::SetSize(540, 960);
    world.LoadScene("Main", [this](platform::Scene& scene) { Build(scene); });
    world.Frame(kFrame);  // first frame: level init, the start and score screens open
  }

  static platform::WorldSettings Settings(std::shared_ptr<platform::PreferenceStore> store) {
    platform::WorldSettings settings;
    settings.preferences = std::move(store);
    return settings;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame(kFrame);
  }
  // A press and a release at a screen pixel, a frame each.
  void Touch(glm::vec2 pixels) {
    finger.Press(pixels);
    world.Frame(kFrame);
    finger.Release();
    world.Frame(kFrame);
  }
  // Somewhere on the screen away from the buttons.
  void TouchScreen() { Touch({100, 800}); }
  // The result screens' buttons sit at the centre of the screen.
  void PressButton() { Touch({270, 480}); }

  platform::ui::Label& AddLabel(platform::SceneObject& parent, const std::string& name) {
    auto& label = platform::ui::CreateElement(parent, name).Owner().AddComponent<platform::ui::Label>();
    label.raycastTarget = false;
    return label;
  }
  platform::ui::Button& AddButton(platform::SceneObject& parent) {
    platform::SceneObject& object = platform::ui::CreateElement(parent, "Button").Owner();
    object.AddComponent<platform::ui::Image>();
    return object.AddComponent<platform::ui::Button>();
  }
  template <class P>
  P& AddScreen(platform::SceneObject& canvas, const std::string& name) {
    return platform::ui::CreateStretchedElement(canvas, name).Owner().AddComponent<P>();
  }

  void Build(platform::Scene& scene) {
    levels = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    scores = &scene.CreateObject("ScoreManager").AddComponent<ScoreManager>();
    platform::SceneObject& canvas = platform::ui::CreateCanvas(scene).Owner();

    platform::SceneObject& area = platform::ui::CreateStretchedElement(canvas, "InputPanel").Owner();
    area.AddComponent<platform::ui::Image>().color = platform::Color{0, 0, 0, 0};
    input = &area.AddComponent<Hypercasual::Core::InputPanel>();
    input->openOnStart = true;

    start = &AddScreen<StartPanel>(canvas, "StartPanel");
    start->openOnStart = true;
    start->exclusive = true;
    start->BestScoreText = &AddLabel(start->Owner(), "BestScore");
    start->CoinsText = &AddLabel(start->Owner(), "Coins");

    win = &AddScreen<WinPanel>(canvas, "WinPanel");
    win->exclusive = true;
    win->LevelText = &AddLabel(win->Owner(), "Level");
    win->ScoreText = &AddLabel(win->Owner(), "Score");
    win->BestScoreText = &AddLabel(win->Owner(), "BestScore");
    win->CloseButton = &AddButton(win->Owner());

    lose = &AddScreen<LosePanel>(canvas, "LosePanel");
    lose->exclusive = true;
    lose->showAmountComplete = true;
    lose->LevelText = &AddLabel(lose->Owner(), "Level");
    platform::ui::LayoutRect& group = platform::ui::CreateElement(lose->Owner(), "AmountComplete");
    lose->AmountCompleteRect = &group;
    lose->AmountCompleteText = &AddLabel(group.Owner(), "Percent");
    auto& bar = platform::ui::CreateElement(group.Owner(), "Bar").Owner().AddComponent<platform::ui::Image>();
    bar.raycastTarget = false;
    bar.type = platform::ui::ImageType::Filled;
    lose->ProgressFill = &bar;
    lose->ScoreText = &AddLabel(lose->Owner(), "Score");
    lose->BestScoreText = &AddLabel(lose->Owner(), "BestScore");
    lose->CloseButton = &AddButton(lose->Owner());

    score = &AddScreen<Hypercasual::Core::ScorePanel>(canvas, "ScorePanel");
    score->openOnStart = true;
    score->ScoreText = &AddLabel(score->Owner(), "Score");
    score->BestScoreText = &AddLabel(score->Owner(), "BestScore");
  }

  std::shared_ptr<platform::PreferenceStore> prefs;
  platform::World world;
  platform::ScriptedFinger finger;
  LevelManager* levels = nullptr;
  ScoreManager* scores = nullptr;
  Hypercasual::Core::InputPanel* input = nullptr;
  StartPanel* start = nullptr;
  WinPanel* win = nullptr;
  LosePanel* lose = nullptr;
  Hypercasual::Core::ScorePanel* score = nullptr;
};

}  // namespace ui_test

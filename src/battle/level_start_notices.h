// What the start screen says about the level ahead, and the HUD's side
// colours: after the colour sets change sides, a banner naming the player's
// new colour ("You are BLUE now") until the start screen next closes; on a
// special level its notice; and the HUD pieces of each side tinted in that
// side's colour, so the level box never suggests the old side.
#pragma once

#include <string>
#include <vector>

#include "generation/level_provider.h"
#include "platform/ui/graphic.h"
#include "platform/ui/group.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

class LevelStartNotices : public platform::Component {
 public:
  // Authored.
  platform::Handle<platform::ui::Panel> startPanel;
  platform::Handle<platform::ui::Group> sidesBanner;     // shown after a change of sides
  platform::Handle<platform::ui::Label> sidesText;       // sidesFormat with the colour's name
  platform::Handle<platform::ui::Graphic> sidesBacking;  // in the player's new colour
  std::string sidesFormat = "You are {0} now";
  std::string orangeName = "ORANGE";
  std::string blueName = "BLUE";
  platform::Color orangeColor{1, 0.54f, 0.12f, 1};
  platform::Color blueColor{0.18f, 0.49f, 0.96f, 1};
  platform::Handle<platform::ui::Group> specialNotice;  // shown while the level ahead is special
  // Optional: without it, the scene's first active level provider.
  platform::Handle<Hypercasual::Core::LevelProvider> levelProvider;
  std::vector<platform::Handle<platform::ui::Graphic>> playerGraphics;  // the player's side's colour
  std::vector<platform::Handle<platform::ui::Graphic>> botGraphics;     // the bots' side's colour

  bool ShowsSides() const { return showSides_; }
  // Whether the current level's template is one of the provider's special levels.
  bool CurrentLevelIsSpecial() const;

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnFrame() override;

 private:
  bool seen_ = false;
  bool lastOrange_ = true;
  bool showSides_ = false;
  bool shownOpen_ = false;  // the banner has been on the open start screen
  // The provider found by walking the scene, kept while it stays active.
  mutable platform::Handle<Hypercasual::Core::LevelProvider> found_;
};

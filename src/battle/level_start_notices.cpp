/*
 * Works out each frame what the start screen and the HUD show from the player's current colour,
 * and writes it straight into the UI pieces. A change of colour starts the sides banner, which
 * then waits for two things in turn: the start panel open, then the panel closed. The special
 * notice is decided afresh each frame from the template already chosen for the current level. UI
 * references that are not set are skipped.
 */
#include "battle/level_start_notices.h"

#include "battle/game_controller.h"
#include "core/level_manager.h"
#include "platform/scene/world.h"

namespace {

// Keeps the graphic's own alpha, so a translucent piece stays translucent in either colour.
void Tint(platform::ui::Graphic* graphic, const platform::Color& color) {
  if (graphic) graphic->color = {color.r, color.g, color.b, graphic->color.a};
}

}  // namespace

bool LevelStartNotices::CurrentLevelIsSpecial() const {
  const Hypercasual::Core::LevelProvider* provider = levelProvider.Get();
  if (!provider) {
    // Asked every frame: the walk over the scene (every character in it) is made once.
    Hypercasual::Core::LevelProvider* found = found_.Get();
    // An authored provider is used as it is; only the found one must still be active. When the
    // search finds none, found_ stays empty and the next call walks the scene again.
    if (!found || !found->Owner().ActiveInHierarchy()) {
      found = platform::World::Current().FindFirstActive<Hypercasual::Core::LevelProvider>();
      found_ = found;
    }
    provider = found;
  }
  const LevelManager* levels = LevelManager::Instance();
  if (!provider || !levels) return false;
  // Only what has been chosen already: asking the provider to choose would
  // draw from the level chain's generator.
  auto chosen = provider->Map().find(levels->Level());
  if (chosen == provider->Map().end() || !chosen->second) return false;
  for (const auto& special : provider->specialLevels) {
    // Compared by identity: the level is special only if its chosen template is the very object
    // listed, not one that looks alike.
    if (special.Template && special.Template.Get() == chosen->second.Get()) return true;
  }
  return false;
}

void LevelStartNotices::OnFrame() {
  const GameController* game = GameController::Instance();
  if (!game) return;
  bool orange = game->PlayerColorIsOrange();
  // The first frame only records the side. Otherwise a player who starts blue would differ from
  // the initial lastOrange_ and get a banner without any change.
  if (!seen_) {
    seen_ = true;
    lastOrange_ = orange;
  }
  if (orange != lastOrange_) {
    lastOrange_ = orange;
    showSides_ = true;
    // The wait begins anew with each change, even if the banner is already up from an earlier one.
    shownOpen_ = false;
  }
  // The banner stays until the start screen it was shown on has closed.
  bool open = startPanel && startPanel->IsOpen();
  if (showSides_ && open) shownOpen_ = true;
  // Without shownOpen_, a change made while the panel is closed would hide the banner in the same
  // frame, before it was seen.
  if (showSides_ && shownOpen_ && startPanel && startPanel->State() == platform::ui::PanelState::Closed) {
    showSides_ = false;
  }
  const platform::Color& mine = orange ? orangeColor : blueColor;
  const platform::Color& theirs = orange ? blueColor : orangeColor;
  if (sidesBanner) sidesBanner->alpha = showSides_ ? 1.0f : 0.0f;
  if (sidesText) {
    std::string text = sidesFormat;
    std::size_t at = text.find("{0}");
    // Only the first {0} is replaced; a format without it is shown unchanged.
    if (at != std::string::npos) text.replace(at, 3, orange ? orangeName : blueName);
    sidesText->text = text;
  }
  Tint(sidesBacking.Get(), mine);
  if (specialNotice) specialNotice->alpha = CurrentLevelIsSpecial() ? 1.0f : 0.0f;
  for (const auto& g : playerGraphics) Tint(g.Get(), mine);
  for (const auto& g : botGraphics) Tint(g.Get(), theirs);
}

void LevelStartNotices::Describe(platform::FieldVisitor& visitor) {
  platform::VisitField(visitor, "startPanel", startPanel);
  platform::VisitField(visitor, "sidesBanner", sidesBanner);
  platform::VisitField(visitor, "sidesText", sidesText);
  platform::VisitField(visitor, "sidesBacking", sidesBacking);
  platform::VisitField(visitor, "sidesFormat", sidesFormat);
  platform::VisitField(visitor, "orangeName", orangeName);
  platform::VisitField(visitor, "blueName", blueName);
  platform::VisitField(visitor, "orangeColor", orangeColor);
  platform::VisitField(visitor, "blueColor", blueColor);
  platform::VisitField(visitor, "specialNotice", specialNotice);
  platform::VisitField(visitor, "levelProvider", levelProvider);
  platform::VisitField(visitor, "playerGraphics", playerGraphics);
  platform::VisitField(visitor, "botGraphics", botGraphics);
}

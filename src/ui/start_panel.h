// The screen that waits for the player's first touch and starts the level.
// It listens to the input panel from the beginning of its opening to the
// beginning of its closing, so touches on the other screens start nothing.
#pragma once

#include <glm/vec2.hpp>

#include "platform/event.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

class StartPanel : public platform::ui::Panel {
 public:
  platform::Handle<platform::ui::Label> BestScoreText;  // "Best: 120"
  platform::Handle<platform::ui::Label> CoinsText;      // "Coins: 36", the stored total; optional

  // Shows the best score and the coin total; run on every opening, so the
  // screen shows what the last level added.
  void UpdateLayout();
  // The first touch: closes the screen, then starts the level.
  void OnInputStart(glm::vec2 position);

  void Describe(platform::FieldVisitor& visitor) override;

 protected:
  void OnOpen() override;
  void OnClose() override;

 private:
  platform::Subscriptions whileOpen_;
};

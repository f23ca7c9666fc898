// The advertisement the windowed game shows for an interstitial: a
// full-screen card over the game with a countdown, then a close control in
// the top-right corner; a press on it once the countdown is over hides the
// overlay. While it shows, it takes every press (the game underneath gets
// none). Counts real time, so a paused game does not hold it up.
#pragma once

#include <glm/vec2.hpp>
#include <string>

#include "platform/render/gl/gl_renderer.h"
#include "platform/ui/rect.h"

namespace platform {

class AdOverlay final : public gl::ScreenOverlay {
 public:
  // Shows the ad for `countdownSeconds` (0 or less: closable at once).
  void Show(std::string adUnitId, float countdownSeconds);
  void Hide() { visible_ = false; }
  bool Visible() const override { return visible_; }
  const std::string& AdUnitId() const { return adUnitId_; }

  // Real seconds pass.
  void Advance(float seconds);
  float SecondsLeft() const { return secondsLeft_; }
  bool CanClose() const { return visible_ && secondsLeft_ <= 0; }
  // Times the overlay was closed by its control.
  int ClosedCount() const { return closed_; }

  // The close control on a screen of `screen` pixels (bottom-left origin).
  static ui::Rect CloseRect(glm::vec2 screen);
  // A press at `pixel`: closes the ad when it lands on the close control
  // after the countdown. Returns whether the overlay took the press (every
  // press while it is visible).
  bool Press(glm::vec2 pixel, glm::vec2 screen);

  void Paint(gl::OverlayPainter& painter, glm::vec2 screen) override;

 private:
  std::string adUnitId_;
  float secondsLeft_ = 0;
  float shownFor_ = 0;
  bool visible_ = false;
  int closed_ = 0;
};

}  // namespace platform

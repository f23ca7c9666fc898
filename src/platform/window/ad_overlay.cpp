/*
 * Keeps the state of a full-screen advertisement and draws it. Show starts a countdown, Advance
 * runs it down with the time its caller passes in, and Press hides the overlay once the countdown
 * has reached zero. Paint and Press both take the close control from CloseRect, so what is drawn
 * and what can be hit agree at any screen size.
 */
#include "platform/window/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

void AdOverlay::Show(std::string adUnitId, float countdownSeconds) {
  adUnitId_ = std::move(adUnitId);
  secondsLeft_ = std::max(countdownSeconds, 0.0f);
  shownFor_ = 0;
  visible_ = true;
}

void AdOverlay::Advance(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!visible_ || !(seconds > 0)) return;
  shownFor_ += seconds;
  secondsLeft_ = std::max(secondsLeft_ - seconds, 0.0f);
}

ui::Rect AdOverlay::CloseRect(glm::vec2 screen) {
  // Sized by the shorter side, so the control looks alike in both orientations. On 1080 x 1920 it
  // is 129.6 pixels wide with a 43.2 margin, its lower-left corner at (907.2, 1747.2).
  float unit = std::min(screen.x, screen.y);
  float size = 0.12f * unit;
  float margin = 0.04f * unit;
  return {{screen.x - margin - size, screen.y - margin - size}, {size, size}};
}

bool AdOverlay::Press(glm::vec2 pixel, glm::vec2 screen) {
  if (!visible_) return false;
  if (CanClose() && CloseRect(screen).Contains(pixel)) {
    visible_ = false;
    ++closed_;
  }
  // True for the closing press as well, so that it does not also reach the game.
  return true;
}

void AdOverlay::Paint(gl::OverlayPainter& painter, glm::vec2 screen) {
  if (!visible_) return;
  float unit = std::min(screen.x, screen.y) / 540.0f;
  painter.FillRect({{0, 0}, screen}, {0.05f, 0.06f, 0.09f, 0.96f});

  // The advertised "product": a card with a pulsing call to action.
  // Deep enough for its lines in a landscape window too.
  glm::vec2 cardSize(screen.x * 0.82f, std::min(std::max(screen.y * 0.42f, 300 * unit), screen.y * 0.9f));
  // On 1920 x 1080 the unit is 2, so the card's height is the 600 minimum rather than 42% of the
  // screen (453.6); on 1080 x 1920 the 42% share wins with 806.4.
  ui::Rect card{(screen - cardSize) * 0.5f, cardSize};
  painter.FillRect(card, {0.98f, 0.78f, 0.2f, 1});
  painter.FillRect({card.min + glm::vec2(0, cardSize.y * 0.72f), {cardSize.x, cardSize.y * 0.28f}},
                   {0.75f, 0.3f, 0.08f, 1});
  glm::vec2 centre = card.Center();
  painter.Text("Sponsored", {centre.x, card.min.y + cardSize.y * 0.86f}, 30 * unit, Color::White());
  // Placed by shares of the card, which is shallow in a landscape window.
  painter.Text("Push harder,", {centre.x, card.min.y + cardSize.y * 0.62f}, 40 * unit, {0.2f, 0.12f, 0.05f, 1});
  painter.Text("win more!", {centre.x, card.min.y + cardSize.y * 0.45f}, 40 * unit, {0.2f, 0.12f, 0.05f, 1});
  // Swings the size by 6% either way about once a second. The button stays centred sideways but
  // keeps its bottom edge, so it grows upwards.
  float pulse = 1 + 0.06f * std::sin(shownFor_ * 6.0f);
  glm::vec2 buttonSize(cardSize.x * 0.5f * pulse, 56 * unit * pulse);
  ui::Rect button{{centre.x - buttonSize.x * 0.5f, card.min.y + cardSize.y * 0.12f}, buttonSize};
  painter.FillRect(button, {0.1f, 0.45f, 0.2f, 1});
  painter.Text("Install", button.Center(), 28 * unit, Color::White());

  ui::Rect close = CloseRect(screen);
  glm::vec2 closeCentre = close.Center();
  painter.FillDisc(closeCentre, close.size.x * 0.5f, {0.9f, 0.9f, 0.92f, CanClose() ? 1.0f : 0.35f});
  char line[48];
  if (CanClose()) {
    painter.Text("\xC3\x97", closeCentre, close.size.x * 0.75f, {0.1f, 0.1f, 0.12f, 1});
    painter.Text("Tap \xC3\x97 to close", {screen.x * 0.5f, screen.y * 0.1f}, 24 * unit, {0.8f, 0.8f, 0.85f, 1});
  } else {
    // Rounded up, so 0.2 seconds left still reads 1 and the count does not show 0 while the
    // control is locked.
    int seconds = static_cast<int>(std::ceil(secondsLeft_));
    std::snprintf(line, sizeof line, "%d", seconds);
    // Light on the faint disc of a control that cannot be used yet.
    painter.Text(line, closeCentre, close.size.x * 0.55f, {0.92f, 0.92f, 0.94f, 1});
    std::snprintf(line, sizeof line, "The ad can be closed in %d s", seconds);
    painter.Text(line, {screen.x * 0.5f, screen.y * 0.1f}, 24 * unit, {0.8f, 0.8f, 0.85f, 1});
  }
}

}  // namespace platform

#include "platform/ui/panel.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/world.h"
#include "platform/tween/tweens.h"
#include "platform/ui/panels.h"

namespace platform::ui {

void Panel::Open() { BeginOpening(false); }

void Panel::BeginOpening(bool instant) {
  if (IsOpen()) return;
  if (exclusive) {
    for (Panel* other : Panels::All()) {
      if (other != this && other->exclusive && other->IsOpen()) other->Close();
    }
  }
  state_ = PanelState::Opening;
  blocksPointer = true;
  ApplyProgress(progress_);
  OnOpen();
  // The hook may have closed the panel again.
  if (state_ == PanelState::Opening) Animate(true, instant);
}

void Panel::Close() {
  if (!IsOpen()) return;
  state_ = PanelState::Closing;
  blocksPointer = false;
  OnClose();
  if (state_ == PanelState::Closing) Animate(false, false);
}

void Panel::ApplyProgress(float progress) {
  progress_ = progress;
  // An ease that overshoots must not push the alpha past its range.
  if (fade) {
    alpha = std::clamp(progress, 0.0f, 1.0f);
  } else {
    alpha = state_ == PanelState::Closed ? 0.0f : 1.0f;
  }
  if (scale) {
    // Flat user interface: depth keeps its authored scale.
    float factor = closedScale + (1 - closedScale) * progress;
    GetTransform().SetLocalScale({openScale_.x * factor, openScale_.y * factor, openScale_.z});
  }
}

void Panel::Animate(bool opening, bool instant) {
  animation_.tween.Kill();
  float target = opening ? 1.0f : 0.0f;
  // Turning back midway takes the share of the time that the way back needs.
  float duration = (opening ? openDuration : closeDuration) * std::abs(target - progress_);
  if (instant || !(duration > 0) || (!fade && !scale) || !IsActiveAndEnabled()) {
    ApplyProgress(target);
    FinishAnimation();
    return;
  }
  animation_.tween = Tweens::To([this] { return progress_; }, [this](float p) { ApplyProgress(p); }, target, duration)
                         .SetTarget(*this)
                         .OnComplete([this] { FinishAnimation(); });
}

void Panel::FinishAnimation() {
  if (state_ == PanelState::Opening) {
    state_ = PanelState::Open;
    ApplyProgress(1);
    OnOpenEnd();
  } else if (state_ == PanelState::Closing) {
    state_ = PanelState::Closed;
    ApplyProgress(0);
    OnCloseEnd();
  }
}

void Panel::OnCreated() {
  openScale_ = GetTransform().LocalScale();
  state_ = PanelState::Closed;
  blocksPointer = false;
  ApplyProgress(0);
  Panels::Register(*this);
  registered_ = true;
  OnInit();
}

void Panel::OnFirstFrame() {
  // After the creation calls of the whole scene, so that opening hooks find
  // every other panel registered.
  if (openOnStart && state_ == PanelState::Closed) BeginOpening(true);
}

void Panel::OnFrame() {
  if (IsOpen()) PanelUpdate();
}

void Panel::OnDisabled() {
  if (state_ != PanelState::Opening && state_ != PanelState::Closing) return;
  if (World::Current().IsBeingDestroyed(Owner())) {
    // Going away: no hook runs for an animation that will never be seen.
    animation_.tween.Kill();
    return;
  }
  // An animation does not outlive its object's activity: it ends at once.
  animation_.tween.Kill();
  ApplyProgress(state_ == PanelState::Opening ? 1.0f : 0.0f);
  FinishAnimation();
}

void Panel::OnDestroyed() {
  animation_.tween.Kill();
  if (registered_) Panels::Unregister(*this);
  registered_ = false;
}

void Panel::Describe(FieldVisitor& visitor) {
  VisitField(visitor, "openOnStart", openOnStart);
  VisitField(visitor, "exclusive", exclusive);
  VisitField(visitor, "fade", fade);
  VisitField(visitor, "scale", scale);
  VisitField(visitor, "closedScale", closedScale);
  VisitField(visitor, "openDuration", openDuration);
  VisitField(visitor, "closeDuration", closeDuration);
}

}  // namespace platform::ui

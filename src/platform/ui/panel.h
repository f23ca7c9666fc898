// The panel framework: screens of the user interface that open and close
// with an animation, and a registry of them by type (panels.h).
//
// A screen derives from Panel and overrides its hooks:
//   OnInit       once, when the panel is registered (when it is created),
//                before it can ever be opened;
//   OnOpen       when opening begins;   OnOpenEnd   when the opening animation ends;
//   OnClose      when closing begins;   OnCloseEnd  when the closing animation ends;
//   PanelUpdate  once a frame while the panel is opening or open;
//   OnPointerDown / OnPointerUp  presses on the panel's area (a raycast
//                target graphic at or below it), from PointerHandler; a
//                screen that overrides them calls Panel's own first.
//
// A panel is a group (group.h): while closed it is invisible (alpha 0) and
// takes no presses, from the moment closing begins until opening begins.
// Its object stays active, so it keeps its subscriptions and its registry
// entry while closed.
// Panels open at start (`openOnStart`) open on their first frame, after
// every panel of the scene has been registered, without animation.
// Opening an `exclusive` panel closes the other open exclusive panels.
//
// A panel that overrides OnCreated, OnEnabled, OnDisabled, OnFirstFrame,
// OnFrame or OnDestroyed calls Panel's own as well.
#pragma once

#include <glm/vec3.hpp>

#include "platform/tween/tween.h"
#include "platform/ui/group.h"
#include "platform/ui/pointer.h"

namespace platform::ui {

enum class PanelState { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

class Panel : public Group, public PointerHandler {
 public:
  bool openOnStart = false;     // open from the scene's first frame
  bool exclusive = false;       // opening it closes the other open exclusive panels
  bool fade = true;             // fades the alpha 0 <-> 1
  bool scale = false;           // scales x and y closedScale <-> 1 (times the authored scale)
  float closedScale = 0.8f;     // > 0; the scale a scaling panel opens from and closes to
  float openDuration = 0.25f;   // seconds of game time; 0: at once
  float closeDuration = 0.25f;  // seconds of game time; 0: at once

  // Starts opening (OnOpen now, OnOpenEnd when the animation ends). Does
  // nothing while opening or open; while closing, turns back from where
  // the closing animation is (that closing never ends).
  void Open();
  // The same the other way.
  void Close();
  // Opening or open.
  bool IsOpen() const { return state_ == PanelState::Opening || state_ == PanelState::Open; }
  PanelState State() const { return state_; }

  void Describe(FieldVisitor& visitor) override;

 protected:
  virtual void OnInit() {}
  virtual void OnOpen() {}
  virtual void OnOpenEnd() {}
  virtual void OnClose() {}
  virtual void OnCloseEnd() {}
  virtual void PanelUpdate() {}

  void OnCreated() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // A tween handle that a copy of the panel does not share.
  struct TweenSlot {
    Tween tween;
    TweenSlot() = default;
    TweenSlot(const TweenSlot&) {}
    TweenSlot& operator=(const TweenSlot&) { return *this; }
  };

  // 0 closed .. 1 open: writes the alpha and the scale for that point.
  void ApplyProgress(float progress);
  void BeginOpening(bool instant);
  void Animate(bool opening, bool instant);
  void FinishAnimation();

  PanelState state_ = PanelState::Closed;
  float progress_ = 0;
  glm::vec3 openScale_{1, 1, 1};
  bool registered_ = false;
  TweenSlot animation_;
};

}  // namespace platform::ui

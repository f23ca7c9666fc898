// The way gameplay reaches the input panel's events without holding the
// panel, and whether a press is in progress.
#pragma once

#include <glm/vec2.hpp>

#include "core/input_panel.h"
#include "core/scene_singleton.h"
#include "platform/event.h"

class InputManager : public Hypercasual::Core::SceneSingleton<InputManager> {
 public:
  // The registered input panel (looked up once found, then kept); null
  // while none is registered, in which case the next call looks again.
  Hypercasual::Core::InputPanel* InputPanel();
  // From an input start to the next input end.
  bool HasInputStarted() const { return _hasInputStarted; }

  // Each pair adds `member` of `object` to the panel's event of the same
  // name and removes it again; both do nothing without an input panel.
  // Each Connect form adds it for as long as the returned handle lives (an
  // empty handle without an input panel).
  template <class C>
  void SubscribeOnTap(C* object, void (C::*member)(glm::vec2)) {
    Add(&Panel::OnTap, object, member);
  }
  template <class C>
  void UnsubscribeOnTap(C* object, void (C::*member)(glm::vec2)) {
    Remove(&Panel::OnTap, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnTap(C* object, void (C::*member)(glm::vec2)) {
    return Connect(&Panel::OnTap, object, member);
  }
  template <class C>
  void SubscribeOnInputStart(C* object, void (C::*member)(glm::vec2)) {
    Add(&Panel::OnInputStart, object, member);
  }
  template <class C>
  void UnsubscribeOnInputStart(C* object, void (C::*member)(glm::vec2)) {
    Remove(&Panel::OnInputStart, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnInputStart(C* object, void (C::*member)(glm::vec2)) {
    return Connect(&Panel::OnInputStart, object, member);
  }
  template <class C>
  void SubscribeOnInputEnd(C* object, void (C::*member)(glm::vec2)) {
    Add(&Panel::OnInputEnd, object, member);
  }
  template <class C>
  void UnsubscribeOnInputEnd(C* object, void (C::*member)(glm::vec2)) {
    Remove(&Panel::OnInputEnd, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnInputEnd(C* object, void (C::*member)(glm::vec2)) {
    return Connect(&Panel::OnInputEnd, object, member);
  }
  template <class C>
  void SubscribeOnInputMove(C* object, void (C::*member)(glm::vec2)) {
    Add(&Panel::OnInputMove, object, member);
  }
  template <class C>
  void UnsubscribeOnInputMove(C* object, void (C::*member)(glm::vec2)) {
    Remove(&Panel::OnInputMove, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnInputMove(C* object, void (C::*member)(glm::vec2)) {
    return Connect(&Panel::OnInputMove, object, member);
  }
  template <class C>
  void SubscribeOnInputMovePosition(C* object, void (C::*member)(glm::vec2)) {
    Add(&Panel::OnInputMovePosition, object, member);
  }
  template <class C>
  void UnsubscribeOnInputMovePosition(C* object, void (C::*member)(glm::vec2)) {
    Remove(&Panel::OnInputMovePosition, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnInputMovePosition(C* object, void (C::*member)(glm::vec2)) {
    return Connect(&Panel::OnInputMovePosition, object, member);
  }
  template <class C>
  void SubscribeOnSwipeLeft(C* object, void (C::*member)()) {
    Add(&Panel::OnSwipeLeft, object, member);
  }
  template <class C>
  void UnsubscribeOnSwipeLeft(C* object, void (C::*member)()) {
    Remove(&Panel::OnSwipeLeft, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnSwipeLeft(C* object, void (C::*member)()) {
    return Connect(&Panel::OnSwipeLeft, object, member);
  }
  template <class C>
  void SubscribeOnSwipeRight(C* object, void (C::*member)()) {
    Add(&Panel::OnSwipeRight, object, member);
  }
  template <class C>
  void UnsubscribeOnSwipeRight(C* object, void (C::*member)()) {
    Remove(&Panel::OnSwipeRight, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnSwipeRight(C* object, void (C::*member)()) {
    return Connect(&Panel::OnSwipeRight, object, member);
  }
  template <class C>
  void SubscribeOnSwipeUp(C* object, void (C::*member)()) {
    Add(&Panel::OnSwipeUp, object, member);
  }
  template <class C>
  void UnsubscribeOnSwipeUp(C* object, void (C::*member)()) {
    Remove(&Panel::OnSwipeUp, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnSwipeUp(C* object, void (C::*member)()) {
    return Connect(&Panel::OnSwipeUp, object, member);
  }
  template <class C>
  void SubscribeOnSwipeDown(C* object, void (C::*member)()) {
    Add(&Panel::OnSwipeDown, object, member);
  }
  template <class C>
  void UnsubscribeOnSwipeDown(C* object, void (C::*member)()) {
    Remove(&Panel::OnSwipeDown, object, member);
  }
  template <class C>
  platform::Subscription ConnectOnSwipeDown(C* object, void (C::*member)()) {
    return Connect(&Panel::OnSwipeDown, object, member);
  }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;

 private:
  using Panel = Hypercasual::Core::InputPanel;

  template <class E, class C, class M>
  void Add(E Panel::*event, C* object, M member) {
    if (Panel* panel = InputPanel()) (panel->*event).Subscribe(object, member);
  }
  template <class E, class C, class M>
  void Remove(E Panel::*event, C* object, M member) {
    if (Panel* panel = InputPanel()) (panel->*event).Unsubscribe(object, member);
  }
  template <class E, class C, class M>
  platform::Subscription Connect(E Panel::*event, C* object, M member) {
    Panel* panel = InputPanel();
    return panel ? (panel->*event).Connect(object, member) : platform::Subscription();
  }

  void SubscribeOwnListeners();
  void OnInputStarted(glm::vec2 position);
  void OnInputEnded(glm::vec2 position);

  platform::Handle<Panel> _inputPanel;
  bool _hasInputStarted = false;
  // The panel the manager's own two listeners are on; none until subscribed.
  platform::Handle<Panel> listenedPanel_;
  platform::Subscriptions ownListeners_;
};

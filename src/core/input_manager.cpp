#include "core/input_manager.h"

#include "platform/ui/panels.h"

Hypercasual::Core::InputPanel* InputManager::InputPanel() {
  if (!_inputPanel) _inputPanel = platform::ui::Panels::Get<Panel>();
  return _inputPanel.Get();
}

void InputManager::OnEnabled() {
  SceneSingleton::OnEnabled();
  SubscribeOwnListeners();
}

void InputManager::OnFirstFrame() {
  SceneSingleton::OnFirstFrame();
  // A manager placed before the panel in the scene is enabled before the
  // panel registers; by the first frame every panel of the scene has.
  if (!listenedPanel_) SubscribeOwnListeners();
}

void InputManager::OnDisabled() {
  SceneSingleton::OnDisabled();
  ownListeners_.Clear();
  listenedPanel_ = nullptr;
}

void InputManager::SubscribeOwnListeners() {
  Panel* panel = InputPanel();
  if (!panel) return;
  ownListeners_ = {panel->OnInputStart.Connect(this, &InputManager::OnInputStarted),
                   panel->OnInputEnd.Connect(this, &InputManager::OnInputEnded)};
  listenedPanel_ = panel;
}

void InputManager::OnInputStarted(glm::vec2 position) {
  (void)position;
  _hasInputStarted = true;
}

void InputManager::OnInputEnded(glm::vec2 position) {
  (void)position;
  _hasInputStarted = false;
}

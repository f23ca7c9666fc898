/*
 * Keeps one frame's touch list and mouse state and changes them from a queue of raw events. The
 * static Input calls forward to the InputSystem of the current world, whose OnPhase runs Update in
 * the Input phase. Update drops finished touches, resets the one-frame marks and replays the queue
 * through Apply. Apply answers Deferred when an event would hide a press or release from this
 * frame, and Update then queues it again for the next one. touches_ and previous_ run in parallel,
 * so they must grow and shrink together.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cassert>

namespace platform {

// --- Input

int Input::TouchCount() { return static_cast<int>(InputSystem::Get().Touches().size()); }

// The reference points into the live list, which the next Update edits in place; copy the Touch to
// keep it for longer.
const Touch& Input::GetTouch(int index) {
  const auto& touches = InputSystem::Get().Touches();
  assert(index >= 0 && index < static_cast<int>(touches.size()) && "touch index out of range");
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() { return InputSystem::Get().Touches(); }

glm::vec2 Input::MousePosition() { return InputSystem::Get().MousePosition(); }
bool Input::GetMouseButton(int button) { return InputSystem::Get().MouseHeld(button); }
bool Input::GetMouseButtonDown(int button) { return InputSystem::Get().MouseDown(button); }
bool Input::GetMouseButtonUp(int button) { return InputSystem::Get().MouseUp(button); }

// The front touch may be one that ended this frame, so the place of a release can still be read
// here.
glm::vec2 Input::PointerPosition() {
  const InputSystem& system = InputSystem::Get();
  return system.Touches().empty() ? system.MousePosition() : system.Touches().front().position;
}

bool Input::MouseActsAsFinger() { return InputSystem::Get().MouseActsAsFinger(); }
void Input::SetMouseActsAsFinger(bool on) { InputSystem::Get().SetMouseActsAsFinger(on); }

void Input::Queue(const RawInput& event) {
  // Relies on the finger kinds standing before MouseMove in the enum, as Update does. The id -1 is
  // refused because the mouse finger uses it.
  assert((event.kind >= RawInput::Kind::MouseMove || event.id >= 0) && "finger ids are 0 or more");
  InputSystem::Get().Queue(event);
}

// --- InputSystem

InputSystem::InputSystem() : world_(&World::Current()) { world_->AddSystem(this); }

// Uses the world stored at construction, as World::Current() may be a different one by now.
InputSystem::~InputSystem() { world_->RemoveSystem(this); }

InputSystem& InputSystem::Get() { return World::Current().Statics<InputSystem>(); }

void InputSystem::OnPhase(FramePhase phase, float dt) {
  (void)dt;
  if (phase == FramePhase::Input) Update();
}

bool InputSystem::MouseHeld(int button) const {
  return button >= 0 && button < Input::MOUSE_BUTTON_COUNT && mouse_.held[button];
}
bool InputSystem::MouseDown(int button) const {
  return button >= 0 && button < Input::MOUSE_BUTTON_COUNT && mouse_.down[button];
}
bool InputSystem::MouseUp(int button) const {
  return button >= 0 && button < Input::MOUSE_BUTTON_COUNT && mouse_.up[button];
}

// Switching on while the left button is held makes no touch until the next press. Switching off
// with no mouse finger down is harmless, since FingerEnd ignores an id it does not find.
void InputSystem::SetMouseActsAsFinger(bool on) {
  if (mouseAsFinger_ == on) return;
  mouseAsFinger_ = on;
  // A mouse finger that is down when the mouse stops being one is taken away.
  if (!on) queue_.push_back({RawInput::Kind::FingerCancel, Input::MOUSE_FINGER_ID, mouse_.position, true});
}

void InputSystem::Update() {
  int frame = world_->FrameCount();
  if (updatedFrame_ == frame) return;
  // From here on, events queued during this frame wait for the next, even if Update is called
  // again.
  updatedFrame_ = frame;

  // Runs backwards so that an erase does not shift entries still to be checked, and keeps the
  // remaining fingers in press order.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      previous_.erase(previous_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    previous_[i] = touches_[i].position;
    touches_[i].deltaPosition = {0, 0};
    touches_[i].phase = TouchPhase::Stationary;
  }
  std::fill(std::begin(mouse_.down), std::end(mouse_.down), false);
  std::fill(std::begin(mouse_.up), std::end(mouse_.up), false);

  // An event that would hide a phase (an up right after its down) waits for
  // the next frame, and so does everything queued after it on that finger
  // (or on the mouse), to keep each device's events in order.
  std::vector<RawInput> pending;
  // Emptying queue_ first lets the loop put deferred events back into it without disturbing what
  // it iterates over.
  pending.swap(queue_);
  std::vector<int> blockedFingers;
  bool mouseBlocked = false;
  for (const RawInput& event : pending) {
    bool isMouse = event.kind >= RawInput::Kind::MouseMove;
    bool blocked = isMouse ? mouseBlocked
                           : std::find(blockedFingers.begin(), blockedFingers.end(), event.id) != blockedFingers.end();
    // Down, up, down of finger 0 in one batch takes three frames: Began, with the up deferred and
    // the second down blocked; then Ended, with the second down deferred; then Began again.
    if (!blocked && Apply(event) == Result::Applied) continue;
    if (isMouse) {
      mouseBlocked = true;
    } else if (!blocked) {
      blockedFingers.push_back(event.id);
    }
    queue_.push_back(event);
  }

  // The delta is the net movement of the frame. A finger going from x 10 to 15 and back to 10 has
  // delta 0 and becomes Stationary, while a new touch keeps delta 0 even if it moved after its
  // press.
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch& t = touches_[i];
    if (t.phase == TouchPhase::Began) continue;
    t.deltaPosition = t.position - previous_[i];
    if (t.phase == TouchPhase::Moved && t.deltaPosition == glm::vec2(0, 0)) t.phase = TouchPhase::Stationary;
  }
}

int InputSystem::IndexOf(int fingerId) const {
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    if (touches_[i].fingerId == fingerId) return static_cast<int>(i);
  }
  return -1;
}

namespace {

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

}  // namespace

InputSystem::Result InputSystem::FingerDown(int id, glm::vec2 position) {
  int index = IndexOf(id);
  if (index >= 0) {
    // Down again after an up this frame: the new press starts next frame.
    if (IsOver(touches_[static_cast<std::size_t>(index)].phase)) return Result::Deferred;
    // A second down without an up counts as a move, so an id has no more than one entry in the
    // list.
    return FingerMove(id, position);
  }
  touches_.push_back({id, position, {0, 0}, TouchPhase::Began});
  previous_.push_back(position);
  return Result::Applied;
}

InputSystem::Result InputSystem::FingerMove(int id, glm::vec2 position) {
  int index = IndexOf(id);
  if (index < 0) return Result::Applied;  // a finger that is not down: nothing to move
  Touch& t = touches_[static_cast<std::size_t>(index)];
  if (IsOver(t.phase)) return Result::Applied;
  t.position = position;
  // A touch that moves in the frame of its press stays Began, or the game would miss the press.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  return Result::Applied;
}

InputSystem::Result InputSystem::FingerEnd(int id, glm::vec2 position, TouchPhase phase) {
  int index = IndexOf(id);
  // An end for an unknown finger counts as applied; deferring it would keep it in the queue and
  // block that finger.
  if (index < 0) return Result::Applied;
  Touch& t = touches_[static_cast<std::size_t>(index)];
  if (IsOver(t.phase)) return Result::Applied;
  if (t.phase == TouchPhase::Began) return Result::Deferred;
  // A cancel keeps the last known position, because the one in its event is meaningless.
  if (phase == TouchPhase::Ended) t.position = position;
  t.phase = phase;
  return Result::Applied;
}

InputSystem::Result InputSystem::Apply(const RawInput& event) {
  switch (event.kind) {
    case RawInput::Kind::FingerDown:
      return FingerDown(event.id, event.position);
    case RawInput::Kind::FingerMove:
      return FingerMove(event.id, event.position);
    case RawInput::Kind::FingerUp:
      return FingerEnd(event.id, event.position, TouchPhase::Ended);
    case RawInput::Kind::FingerCancel:
      return FingerEnd(event.id, event.position, TouchPhase::Canceled);
    case RawInput::Kind::MouseMove:
      mouse_.position = event.position;
      if (mouse_.held[0] && mouseAsFinger_) FingerMove(Input::MOUSE_FINGER_ID, event.position);
      return Result::Applied;
    case RawInput::Kind::MouseButtonDown: {
      int b = event.id;
      if (b < 0 || b >= Input::MOUSE_BUTTON_COUNT) return Result::Applied;
      // The mirror of the check in the release case: a press after a release in the same frame
      // waits, so that both are seen.
      if (mouse_.up[b]) return Result::Deferred;
      mouse_.position = event.position;
      if (mouse_.held[b]) return Result::Applied;
      mouse_.held[b] = mouse_.down[b] = true;
      if (b == 0 && mouseAsFinger_) FingerDown(Input::MOUSE_FINGER_ID, event.position);
      return Result::Applied;
    }
    case RawInput::Kind::MouseButtonUp: {
      int b = event.id;
      // A release of a button that is not held is dropped, so a real release after a focus loss
      // gives no second up.
      if (b < 0 || b >= Input::MOUSE_BUTTON_COUNT || !mouse_.held[b]) return Result::Applied;
      if (mouse_.down[b]) return Result::Deferred;
      mouse_.position = event.position;
      mouse_.held[b] = false;
      mouse_.up[b] = true;
      if (b == 0 && mouseAsFinger_) {
        // The mouse finger goes down together with down[0], so the check above has already
        // deferred a release in the frame of the press.
        FingerEnd(Input::MOUSE_FINGER_ID, event.position, event.canceled ? TouchPhase::Canceled : TouchPhase::Ended);
      }
      return Result::Applied;
    }
  }
  return Result::Applied;
}

}  // namespace platform

// Feeds SDL's window events into the input queue of the current world. Only
// the windowed game calls this; headless runs and tests never touch SDL.
#pragma once

union SDL_Event;

namespace platform {

// Queues the touch, mouse and focus parts of one SDL event (pixels flipped
// to a bottom-left origin and scaled to platform::Screen's size). Returns
// whether the event was input. Mouse events that SDL makes up from touches
// are dropped, so a finger is never counted twice. Losing the window focus
// cancels every finger and lets go of the mouse buttons.
bool QueueSdlInputEvent(const SDL_Event& event);

}  // namespace platform

// The device-independent half of turning window-system input into queued
// input: small finger ids for a device's large ones, and coordinates
// flipped to a bottom-left origin in screen pixels.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>

namespace platform {

// Gives each finger on the device the lowest id not held by another finger
// that is down, as phones number their touches.
class FingerIdMap {
 public:
  // The id of a finger going down (or already down).
  int Press(std::int64_t deviceId);
  // The id of a finger that is down; -1 when it is not.
  int Find(std::int64_t deviceId) const;
  // Frees the finger's id; returns it, or -1 when the finger was not down.
  int Release(std::int64_t deviceId);
  // The fingers down, by device id.
  const std::map<std::int64_t, int>& Fingers() const { return fingers_; }
  void Clear() { fingers_.clear(); }

 private:
  bool Taken(int id) const;
  std::map<std::int64_t, int> fingers_;
};

// A point given as fractions (0..1) of the window from its top-left corner,
// in pixels of a `screen`-sized screen from its bottom-left corner.
glm::vec2 NormalisedToScreen(glm::vec2 fraction, glm::vec2 screen);
// A point in window units (`window` of them across, from the top-left),
// in pixels of a `screen`-sized screen from its bottom-left corner; the
// screen itself when the window size is unknown (0).
glm::vec2 WindowToScreen(glm::vec2 point, glm::vec2 window, glm::vec2 screen);

}  // namespace platform

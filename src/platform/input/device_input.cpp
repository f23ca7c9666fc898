/*
 * Gives pressed device ids small finger numbers and converts pointer positions to screen
 * coordinates with y pointing up.
 */
#include "platform/input/device_input.h"

namespace platform {

bool FingerIdMap::Taken(int id) const {
  for (const auto& entry : fingers_) {
    if (entry.second == id) return true;
  }
  return false;
}

// Takes the lowest free number: with 0, 1 and 2 down, releasing 1 makes the next press 1. Pressing
// a held id again returns its existing number.
int FingerIdMap::Press(std::int64_t deviceId) {
  auto it = fingers_.find(deviceId);
  if (it != fingers_.end()) return it->second;
  int id = 0;
  while (Taken(id)) ++id;
  fingers_[deviceId] = id;
  return id;
}

int FingerIdMap::Find(std::int64_t deviceId) const {
  auto it = fingers_.find(deviceId);
  return it == fingers_.end() ? -1 : it->second;
}

int FingerIdMap::Release(std::int64_t deviceId) {
  auto it = fingers_.find(deviceId);
  if (it == fingers_.end()) return -1;
  int id = it->second;
  fingers_.erase(it);
  return id;
}

glm::vec2 NormalisedToScreen(glm::vec2 fraction, glm::vec2 screen) {
  return {fraction.x * screen.x, (1.0f - fraction.y) * screen.y};
}

glm::vec2 WindowToScreen(glm::vec2 point, glm::vec2 window, glm::vec2 screen) {
  // A zero, negative or NaN window size falls back to a scale of 1.
  if (!(window.x > 0) || !(window.y > 0)) window = screen;
  return {point.x * screen.x / window.x, screen.y - point.y * screen.y / window.y};
}

}  // namespace platform

// The smallest world a tween test needs: one object, frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace platform::tween_test {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) world.Frame(dt);
  }

  World world;
  SceneObject& object = world.CreateObject("A");
  Transform& transform = object.GetTransform();
};

}  // namespace platform::tween_test

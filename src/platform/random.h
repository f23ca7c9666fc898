// The shared pseudo-random generator of the game. Fully determined by its
// seed; its state can be saved and restored so that a caller with its own
// sequence (the level selector) can borrow it without disturbing others.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class Random {
 public:
  struct State {
    std::array<std::uint32_t, 4> s{};
    friend bool operator==(const State&, const State&) = default;
  };

  static void InitState(std::uint32_t seed);
  static State GetState();
  static void SetState(const State& state);

  // Uniform in [0, 1], both included.
  static float Value();
  // Uniform float in [min, max], both included (min and max may be swapped).
  static float Range(float min, float max);
  // Uniform int in [min, max): max excluded; min when max <= min.
  static int Range(int min, int max);
  // The next raw 32 bits.
  static std::uint32_t NextUInt();
};

// A generator of its own with the same algorithm, for code that must not
// touch the shared one.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 0);
  std::uint32_t NextUInt();
  float Value();
  float Range(float min, float max);
  int Range(int min, int max);
  Random::State GetState() const { return state_; }
  void SetState(const Random::State& state) { state_ = state; }

 private:
  Random::State state_;
};

}  // namespace platform

/*
 * Produces repeatable random numbers: a seed is expanded into four state words, each draw advances
 * them one step, and the resulting 32 bits are mapped to a float or an integer range. Random and
 * RandomGenerator share these helpers and differ only in whose state they advance. Every draw
 * takes exactly one step, even an integer range that is empty, so the sequence position depends
 * only on the number of calls.
 */
#include "platform/random.h"

namespace platform {
namespace {

// xorshift128, seeded through splitmix32 so that nearby seeds give unrelated streams.
std::uint32_t SplitMix(std::uint32_t& x) {
  // Advances the caller's x as well, so successive calls give different words.
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

Random::State Seeded(std::uint32_t seed) {
  Random::State st;
  for (auto& word : st.s) word = SplitMix(seed);
  // An all-zero state would yield zero forever, since shifts and xors cannot leave it.
  if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
  return st;
}

std::uint32_t Next(Random::State& st) {
  std::uint32_t t = st.s[3];
  std::uint32_t s = st.s[0];
  // The words move up one place, dropping the oldest, and the new one enters at s[0].
  st.s[3] = st.s[2];
  st.s[2] = st.s[1];
  st.s[1] = s;
  t ^= t << 11;
  t ^= t >> 8;
  st.s[0] = t ^ s ^ (s >> 19);
  return st.s[0];
}

float UnitInclusive(std::uint32_t bits) {
  // 24 bits of mantissa; dividing by 2^24 - 1 lets both ends come out.
  return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RangeFloat(std::uint32_t bits, float min, float max) { return min + (max - min) * UnitInclusive(bits); }

int RangeInt(std::uint32_t bits, int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, as max - min can exceed an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Scales by the top bits instead of a modulo: for [10, 20), bits of 0x80000000 give 5, hence 15;
  // the largest bits give 19.
  return static_cast<int>(min + static_cast<std::int64_t>((static_cast<std::uint64_t>(bits) * span) >> 32));
}

Random::State& Shared() {
  // Seeded with 0 on first use, so draws made before InitState are repeatable too.
  static Random::State state = Seeded(0);
  return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Shared() = Seeded(seed); }
Random::State Random::GetState() { return Shared(); }
void Random::SetState(const State& state) { Shared() = state; }
std::uint32_t Random::NextUInt() { return Next(Shared()); }
float Random::Value() { return UnitInclusive(Next(Shared())); }
float Random::Range(float min, float max) { return RangeFloat(Next(Shared()), min, max); }
int Random::Range(int min, int max) { return RangeInt(Next(Shared()), min, max); }

RandomGenerator::RandomGenerator(std::uint32_t seed) : state_(Seeded(seed)) {}
std::uint32_t RandomGenerator::NextUInt() { return Next(state_); }
float RandomGenerator::Value() { return UnitInclusive(Next(state_)); }
float RandomGenerator::Range(float min, float max) { return RangeFloat(Next(state_), min, max); }
int RandomGenerator::Range(int min, int max) { return RangeInt(Next(state_), min, max); }

}  // namespace platform

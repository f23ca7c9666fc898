// Names turned into 32-bit ids once (animator parameters, material
// properties), so per-frame code compares integers. The hash is FNV-1a:
// the same in every run and on every device, so ids may be stored in data.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

constexpr int HashName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

}  // namespace platform

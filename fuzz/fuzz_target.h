// A fuzz target is one file in fuzz/targets/, named after the target:
//
//   // fuzz-seeds: assets/**/*.json      (optional: shipped files to start from)
//   #include "fuzz_target.h"
//   LOGJAM_FUZZ_TARGET(my_loader) { ... use data, size ... }
//
// The same entry point serves twice: libFuzzer calls it in the fuzzer built
// from the file (scripts/fuzz), and the ordinary test run replays every input
// kept under fuzz/regressions/<name>/ and fuzz/seeds/<name>/ through it. A
// target stops the program (FUZZ_CHECK) when something that must hold does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzz {

using Target = void (*)(const std::uint8_t* data, std::size_t size);

struct Registered {
  const char* name;
  Target run;
};

inline std::vector<Registered>& Targets() {
  static std::vector<Registered> targets;
  return targets;
}

struct Registrar {
  Registrar(const char* name, Target run) { Targets().push_back({name, run}); }
};

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::fuzz::Fail(#condition, __FILE__, __LINE__))

#define LOGJAM_FUZZ_TARGET(NAME)                                                        \
  static void LogjamFuzz_##NAME(const std::uint8_t* data, std::size_t size);            \
  static const ::fuzz::Registrar logjamFuzzRegistrar_##NAME(#NAME, &LogjamFuzz_##NAME); \
  static void LogjamFuzz_##NAME(const std::uint8_t* data, std::size_t size)

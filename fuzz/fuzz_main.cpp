// libFuzzer's entry: each fuzzer is built from this file and one target.
#include <cstdlib>

#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Target run = [] {
    if (fuzz::Targets().size() != 1) std::abort();
    return fuzz::Targets()[0].run;
  }();
  run(data, size);
  return 0;
}

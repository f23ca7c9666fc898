#include <string>
#include <vector>

#include "app/program.h"
#include "platform/overlay/log_history.h"

// SDL's D-Bus connection keeps a buffer that the leak checker of the
// sanitizer builds cannot reach from any root; it is the library's, not ours.
// Only that checker calls this.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  // From here on the in-game console has every line of the log.
  platform::overlay::LogHistory::Shared();
  return app::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/overlay/log_history.h"

int main(int argc, char** argv) {
  // From here on the in-game console has every line of the log.
  platform::overlay::LogHistory::Shared();
  return app::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}

// The program as a whole: the command line in, an exit code out.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// Parses `args` (without the program's name) and does what they ask.
// Returns the exit code. No exception leaves it (see Guarded). A run whose
// standard output could not be written (closed, a full disk) says so on
// standard error and fails.
int RunProgram(const std::vector<std::string>& args);

// `body`'s exit code. An exception that escapes it is told through `tell`
// as one line ("logjam: stopped by an unexpected fault: ...") and gives 1.
int Guarded(const std::function<int()>& body, const std::function<void(const std::string&)>& tell);

}  // namespace app

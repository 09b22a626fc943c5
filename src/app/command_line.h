#pragma once

#include <string>

namespace quorvex::app {

// What the program's command line asks for. The editor takes no arguments of its own but
// --help and --version; Qt's own options (-platform, -style, ...) are left to Qt, and
// whatever Qt leaves over is refused once Qt has taken its share.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, UsageError };
    Action action = Action::Run;
    std::string refused; // the argument a usage error is about
};

// The arguments after the program's name, before the window system is asked for.
CommandLine readCommandLine(int argc, const char* const argv[]);

// The arguments Qt left over: none is valid.
CommandLine leftOverArguments(int argc, const char* const argv[]);

// The --help text: options, what the program does and where it keeps its working files.
std::string usageText();

} // namespace quorvex::app

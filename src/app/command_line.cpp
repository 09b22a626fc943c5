/*
 * Turns the raw arguments into one CommandLine action and builds the help text. The arguments are
 * checked in two passes: readCommandLine() settles what it can by itself, and leftOverArguments()
 * checks what remains after Qt has removed its own options. Neither prints or exits; the caller
 * acts on the returned value.
 */
#include "command_line.h"

#include "store/working_files.h"

#include <string_view>

namespace quorvex::app {

CommandLine readCommandLine(int argc, const char* const argv[]) {
    // The first argument that settles the matter ends the scan: `--help --bad` shows the help,
    // while `--bad --help` is refused.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return {CommandLine::Action::ShowHelp, {}};
        if (arg == "--version")
            return {CommandLine::Action::ShowVersion, {}};
        // Qt's options have one dash; anything else is refused before a window is made.
        if (arg.starts_with("--") || !arg.starts_with('-'))
            return {CommandLine::Action::UsageError, std::string(arg)};
    }
    return {};
}

CommandLine leftOverArguments(int argc, const char* const argv[]) {
    // argv[0] is the program's name, so a count of 1 means nothing was left. Only the first
    // leftover is reported.
    if (argc > 1)
        return {CommandLine::Action::UsageError, argv[1]};
    return {};
}

std::string usageText() {
    // The working files' names, two blanks in, as many to a line as fit in 80 columns.
    std::string files = " ";
    std::size_t lineLength = 1;
    for (const auto& spec : store::kWorkingFiles) {
        // The 1 is the blank before the name. At length 70 an 8-letter name makes 79 and stays; a
        // 9-letter one makes 80 and wraps.
        if (lineLength + 1 + spec.name.size() > 79) {
            files += "\n ";
            // The new line already holds one blank.
            lineLength = 1;
        }
        files.append(" ").append(spec.name);
        lineLength += 1 + spec.name.size();
    }
    return "Usage: quorvex [--help | --version]\n"
           "\n"
           "Composes the config.cpp of an Operation Flashpoint add-on in a window: type the\n"
           "add-on's header, tick the sections it carries (CfgSounds, CfgMusic, CfgAmmo,\n"
           "CfgWeapons, CfgModels, CfgVehicles), fill their entries on the notebook's pages,\n"
           "then Generate > Generate Preview (F5) and File > Save Config File (Ctrl+S).\n"
           "File > Open Config File brings a saved config back.\n"
           "\n"
           "While it runs, every entry is kept on disk in the folder it was started from,\n"
           "in these working files:\n" +
           files +
           "\n"
           "They are emptied when the window opens and deleted when you close it, so save\n"
           "your config before you close. One copy runs per folder.\n"
           "\n"
           "Options:\n"
           "  --help, -h   show this text and exit\n"
           "  --version    print the version and exit\n"
           "Qt's own options (such as -platform offscreen) are accepted too.\n";
}

} // namespace quorvex::app

// quorvex-check: checks config files as the game will read them and lists every problem.

#include "config/document.h"
#include "config/render.h"
#include "store/cp1252.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace quorvex;

constexpr int kClean = 0;   // no error (warnings allowed)
constexpr int kErrors = 1;  // at least one error, an unreadable #include among them
constexpr int kFailure = 2; // a usage error, a FILE that cannot be read, or out of memory

constexpr std::string_view kUsage =
    "usage: quorvex-check [--format=text|json] [-I DIR]... FILE...\n"
    "\n"
    "Checks config files (config.cpp and the files they include) and prints every problem,\n"
    "each starting FILE:LINE:COL:. Exit status: 0 when no error is found (warnings allowed),\n"
    "1 when any is, 2 on a usage error, a FILE that cannot be read, or out of memory.\n"
    "\n"
    "  -I DIR, --include-dir DIR\n"
    "      a folder that holds the game's files as the game sees them: an #include whose\n"
    "      name starts with \\ is looked for under each DIR in turn, any other beside the\n"
    "      including file first. Includes may read only files in the checked file's folder\n"
    "      or below a DIR.\n";

enum class Format { Text, Json };

std::string utf8(std::string_view bytes) {
    std::string out;
    for (char16_t c : store::fromCp1252(bytes)) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Config text is in the 8-bit code page; JSON is UTF-8.
std::string jsonString(std::string_view bytes) {
    std::string out = "\"";
    for (char c : utf8(bytes)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string json(const config::Diagnostic& d) {
    return "{\"file\":" + jsonString(d.file) + ",\"line\":" + std::to_string(d.line) +
           ",\"column\":" + std::to_string(d.column) + ",\"length\":" + std::to_string(d.length) +
           ",\"severity\":\"" + (d.severity == config::Severity::Error ? "error" : "warning") +
           "\",\"code\":\"" + std::string(d.codeName()) +
           "\",\"message\":" + jsonString(d.message) + ",\"origin\":" + jsonString(d.origin) +
           ",\"help\":" + jsonString(d.help) + ",\"source\":" + jsonString(d.sourceLine) +
           ",\"sourceColumn\":" + std::to_string(d.excerptBegin + 1) +
           ",\"sourceCut\":" + (d.cutAfter ? "true" : "false") + "}";
}

int usageError(std::string_view what) {
    std::fprintf(stderr, "quorvex-check: %.*s\n%.*s", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(kUsage.size()), kUsage.data());
    return kFailure;
}

void write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// The arguments after the program's name, file names as the file layer takes them: UTF-8 on
// Windows, whose narrow argv would lose every character outside the system's code page.
std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; wide && i < count; ++i) {
        const int size =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), size, nullptr, nullptr);
        arg.pop_back(); // the terminating NUL
        out.push_back(std::move(arg));
    }
    ::LocalFree(wide);
    return out;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

} // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The check of a large config grows and frees tables of many megabytes; memory freed
    // is kept for the next one rather than given back and faulted in again. The process
    // ends after the check, which gives it all back.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20); // the most it takes
#endif
    Format format = Format::Text;
    std::vector<std::string> files;
    std::vector<std::string> includeRoots;
    bool options = true;
    const std::vector<std::string> args = arguments(argc, argv);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            write(kUsage);
            return kClean;
        } else if (options && arg == "--format=text") {
            format = Format::Text;
        } else if (options && arg == "--format=json") {
            format = Format::Json;
        } else if (options && (arg == "-I" || arg == "--include-dir")) {
            if (i + 1 == args.size())
                return usageError(std::string(arg) + " needs a folder");
            includeRoots.push_back(args[++i]);
        } else if (options && arg.size() > 2 && arg.substr(0, 2) == "-I") {
            includeRoots.emplace_back(arg.substr(2));
        } else if (options && arg.substr(0, 14) == "--include-dir=") {
            includeRoots.emplace_back(arg.substr(14));
        } else if (options && arg.size() > 1 && arg.front() == '-') {
            return usageError("unknown option " + std::string(arg));
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty())
        return usageError("no FILE given");

    config::ParseOptions parseOptions;
    parseOptions.keepTree = false; // only the diagnostics are wanted
    parseOptions.includeRoots = includeRoots;
    bool errors = false, unreadable = false, first = true;
    if (format == Format::Json)
        write("[");
    for (const std::string& path : files) {
        try {
            const config::Document doc = config::parseFile(path, parseOptions);
            errors = errors || doc.hasErrors();
            for (const config::Diagnostic& d : doc.diagnostics()) {
                if (format == Format::Text) {
                    write(config::renderText(d));
                } else {
                    write(first ? "\n" : ",\n");
                    write(json(d));
                    first = false;
                }
            }
        } catch (const std::bad_alloc&) {
            // What was found so far is gone with the memory; the file counts as unchecked.
            unreadable = true;
            std::fprintf(stderr, "quorvex-check: %s: Out of memory\n",
                         config::visibleText(path).c_str());
        } catch (const config::ReadError& e) {
            unreadable = true;
            std::fprintf(stderr, "quorvex-check: %s\n", config::visibleText(e.what()).c_str());
        }
    }
    if (format == Format::Json)
        write(first ? "]\n" : "\n]\n");
    std::fflush(stdout);
    return unreadable ? kFailure : errors ? kErrors : kClean;
}

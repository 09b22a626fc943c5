#pragma once

#include "config/document.h"
#include "config/render.h"

#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace config_test {

namespace fs = std::filesystem;

inline fs::path fixtureRoot() {
    return QUORVEX_CONFIG_FIXTURES;
}

// The fixture folders, by name, sorted.
inline std::vector<std::string> fixtureNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fixtureRoot()))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Options that read every file, the checked one and its includes, below `dir`, so that
// the names in diagnostics are the names relative to it.
inline quorvex::config::ParseOptions optionsIn(const fs::path& dir, bool keepTree = true) {
    quorvex::config::ParseOptions options;
    options.readFile = [dir](const std::string& path, std::string& error) {
        return quorvex::config::readFileFromDisk((dir / path).string(), error);
    };
    options.keepTree = keepTree;
    return options;
}

inline quorvex::config::Document parseFixture(const std::string& name, bool keepTree = true) {
    return quorvex::config::parseFile("config.cpp", optionsIn(fixtureRoot() / name, keepTree));
}

// Rendered diagnostics with CR LF line ends, as snapshot files hold them.
inline std::string snapshot(const std::vector<quorvex::config::Diagnostic>& diagnostics) {
    std::string out;
    for (char c : quorvex::config::renderText(diagnostics)) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// gtest parameter names allow letters, digits and `_` only.
inline std::string testName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace config_test

#pragma once

#include "config/document.h"
#include "config/render.h"

#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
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

// What a fixture folder checks: config.cpp, or what its arguments.txt names as
// quorvex-check's command line does (files, and `-I DIR` include roots), relative to it.
struct FixtureCheck {
    fs::path folder;
    std::vector<std::string> files;
    std::vector<std::string> roots;
};

inline FixtureCheck fixtureCheck(const std::string& name) {
    FixtureCheck check{fixtureRoot() / name, {}, {}};
    const fs::path arguments = check.folder / "arguments.txt";
    if (fs::exists(arguments)) {
        std::istringstream words(readBytes(arguments.string()));
        for (std::string word; words >> word;) {
            if (word == "-I" && words >> word)
                check.roots.push_back(word);
            else
                check.files.push_back(word);
        }
    }
    if (check.files.empty())
        check.files.push_back("config.cpp");
    return check;
}

// The fixture's files read from the disk, as quorvex-check reads them.
inline std::vector<quorvex::config::Document> parseFixtureFiles(const std::string& name,
                                                                bool keepTree = true) {
    const FixtureCheck check = fixtureCheck(name);
    quorvex::config::ParseOptions options;
    options.keepTree = keepTree;
    for (const std::string& root : check.roots)
        options.includeRoots.push_back((check.folder / root).generic_string());
    std::vector<quorvex::config::Document> docs;
    for (const std::string& file : check.files)
        docs.push_back(quorvex::config::parseFile((check.folder / file).generic_string(), options));
    return docs;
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

// The fixture's diagnostics as its snapshot holds them: paths relative to its folder.
inline std::string fixtureSnapshot(const std::string& name, bool keepTree = true) {
    std::string all;
    for (const quorvex::config::Document& doc : parseFixtureFiles(name, keepTree))
        all += snapshot(doc.diagnostics());
    const std::string prefix = (fixtureRoot() / name).generic_string() + "/";
    for (std::size_t at = all.find(prefix); at != std::string::npos; at = all.find(prefix, at))
        all.erase(at, prefix.size());
    return all;
}

// gtest parameter names allow letters, digits and `_` only.
inline std::string testName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace config_test

#pragma once

// Where the file an `#include` names is found, and which files it may read at all.

#include "source.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex::config {

// The files a text is read from: the disk, or files a caller holds in memory.
class FileSource {
public:
    enum class Kind { Missing, File, Folder, Other };
    struct Found {
        Kind kind = Kind::Missing;
        std::uint64_t size = 0;
        std::string error; // why the path could not be looked at; kind is then Missing
    };

    virtual ~FileSource() = default;
    // What `path` names; a pipe or a device is never opened to find out.
    virtual Found inspect(const std::string& path) = 0;
    // The names in a folder, for looking a name up without regard to case; none when the
    // folder cannot be listed.
    virtual std::vector<std::string> names(const std::string& folder) = 0;
    // The path with links followed, to tell where a file really lies; nothing when that
    // cannot be found out.
    virtual std::optional<std::string> canonical(const std::string& path) = 0;
    // The bytes of a file that inspect() found, at most `limit` of them.
    virtual std::optional<TextBuffer> read(const std::string& path, std::uint64_t limit,
                                           std::string& error) = 0;
};

// The disk, through the file layer.
std::unique_ptr<FileSource> diskFiles();
// Files that a caller reads itself: a path is there when `readFile` gives its bytes.
std::unique_ptr<FileSource> filesFrom(ReadFile readFile);

// Looks up include names as the game does. A name is written with `\` or `/` between its
// folders. A name that starts with one is a path from the game's folder and is looked up
// under each include root in turn; any other is looked up beside the including file, then
// under each root. Where the exact name is missing, letter case is ignored, as the game's
// file system ignores it. Only files inside the checked file's folder or an include root
// may be read, links followed: an include that leads elsewhere is refused unopened.
class IncludeResolver {
public:
    enum class Outcome {
        Found,
        Missing,    // nowhere it was looked for
        Outside,    // it would be read from outside the folders it may come from
        NotAFile,   // a folder
        Unreadable, // the system could not say what is there
    };
    struct Result {
        Outcome outcome = Outcome::Missing;
        std::string path;                // found: the path to read, as the lookup spelled it
        std::uint64_t size = 0;          // found: its size
        std::vector<std::string> looked; // the paths looked at, in order
        std::string reason;              // what stands in the way, for a message
        bool fromGameFolder = false;     // the name starts with `\` or `/`
    };

    IncludeResolver(FileSource& files, const std::string& checkedFile,
                    std::vector<std::string> roots);
    Result resolve(std::string_view written, const std::string& includingFile);

private:
    struct Area {
        std::string path;                     // as given, normalised
        std::optional<std::string> canonical; // found on first use
        bool canonicalKnown = false;
    };
    std::optional<std::string> lookUp(Area& area, const std::vector<std::string>& parts,
                                      Result& result);
    bool liesInside(const std::string& canonicalFile);

    FileSource& files_;
    std::vector<Area> areas_; // the checked file's folder, then the roots in order
};

// The folder part of a path, `/`-separated; empty for a bare name.
std::string folderOf(const std::string& path);

} // namespace quorvex::config

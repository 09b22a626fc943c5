/*
 * Finds the file an include names and decides whether it may be read. Paths are split into a root
 * and parts, so that containment is judged on whole folder names after `.` and `..` are worked
 * out. `resolve` tries the including file's folder and then the roots through `lookUp`, follows
 * links with `canonical`, checks the real place with `liesInside`, and looks at the file once more
 * for its kind and size. The disk and a caller's own reader stand behind the same interface, and
 * the caller's version remembers what it was given so that these repeated looks cost one request.
 */
#include "include_files.h"

#include "store/file_layer.h"
#include "store/store_error.h"

#include <algorithm>
#include <map>

namespace quorvex::config {

namespace {

// A path taken apart: where it starts ("" for a relative path, "/" or "C:/") and its
// folders and name, with `.` dropped and `..` taken back where a folder before it allows.
struct PathParts {
    std::string root;
    std::vector<std::string> parts;
};

bool isDriveLetter(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' &&
           ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
}

// Appends the parts of `rest`, working out dots against what `path` already holds: `a/./b/../c`
// leaves `a`, `c`. Empty parts vanish, so doubled and trailing slashes make no difference.
void addParts(PathParts& path, std::string_view rest) {
    std::size_t p = 0;
    while (p <= rest.size()) {
        std::size_t slash = rest.find_first_of("/\\", p);
        // The last part has no slash after it; `slash` is then the size, `p` becomes size + 1 and
        // the loop ends.
        if (slash == std::string_view::npos)
            slash = rest.size();
        const std::string_view part = rest.substr(p, slash - p);
        p = slash + 1;
        if (part.empty() || part == ".")
            continue;
        // A `..` kept at the front of a relative path cannot be taken back by another: `../../x`
        // keeps all three parts. Under a root the surplus `..` is dropped instead.
        if (part == ".." && !path.parts.empty() && path.parts.back() != "..") {
            path.parts.pop_back();
        } else if (part == ".." && !path.root.empty()) {
            // Nothing lies above a root.
        } else {
            path.parts.emplace_back(part);
        }
    }
}

PathParts partsOf(std::string_view path) {
    PathParts out;
    if (isDriveLetter(path)) {
        out.root = std::string(path.substr(0, 2)) + "/";
        path.remove_prefix(2);
    } else if (!path.empty() && (path.front() == '/' || path.front() == '\\')) {
        out.root.assign(1, '/');
    }
    addParts(out, path);
    return out;
}

// The root brings its own slash, so a separator goes in from the second part on: `C:/` with `a`
// and `b` gives `C:/a/b`.
std::string joined(const PathParts& path) {
    std::string out = path.root;
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += path.parts[i];
    }
    return out;
}

// Whether `inner` is `outer` or lies below it.
bool within(const PathParts& outer, const PathParts& inner) {
    if (outer.root != inner.root || inner.parts.size() < outer.parts.size())
        return false;
    // Whole parts are compared, so `proj` does not contain `project/a`, as a comparison of plain
    // text prefixes would have it.
    if (!std::equal(outer.parts.begin(), outer.parts.end(), inner.parts.begin()))
        return false;
    // A relative `outer` can be a prefix and still lie deeper: the empty path is a prefix of
    // `../x`, which is outside it. The part just after the prefix settles this.
    return inner.parts.size() == outer.parts.size() || inner.parts[outer.parts.size()] != "..";
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Folds the letters A to Z and nothing else; accented bytes have to match exactly.
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileSource::Kind kindOf(store::PathKind kind) {
    switch (kind) {
    case store::PathKind::File:
        return FileSource::Kind::File;
    case store::PathKind::Folder:
        return FileSource::Kind::Folder;
    case store::PathKind::Other:
        return FileSource::Kind::Other;
    case store::PathKind::Missing:
        break;
    }
    return FileSource::Kind::Missing;
}

class DiskFiles final : public FileSource {
public:
    Found inspect(const std::string& path) override {
        try {
            const store::PathInfo info = store::inspectPath(path);
            return {kindOf(info.kind), static_cast<std::uint64_t>(info.size), {}};
        } catch (const store::StoreError& e) {
            // A failed look also has the kind Missing; the filled `error` is what lets `lookUp`
            // report it as unreadable and stop.
            return {Kind::Missing, 0, e.reason()};
        }
    }
    std::vector<std::string> names(const std::string& folder) override {
        try {
            std::vector<std::string> names = store::folderNames(folder);
            std::sort(names.begin(), names.end()); // the same choice on every system
            return names;
        } catch (const store::StoreError&) {
            // A folder that cannot be listed offers no names, so the lookup without regard to case
            // ends there without a match.
            return {};
        }
    }
    std::optional<std::string> canonical(const std::string& path) override {
        try {
            return store::canonicalPath(path);
        } catch (const store::StoreError&) {
            return std::nullopt;
        }
    }
    std::optional<TextBuffer> read(const std::string& path, std::uint64_t limit,
                                   std::string& error) override {
        return readFileBytes(path, error, limit);
    }
};

// Serves files through the caller's function. `inspect` has to fetch the whole text to learn
// whether a path exists and how long it is, so the answer, a refusal included, is kept in `read_`
// for the looks that follow. `read` gives out the kept text and drops it; refusals stay, so a path
// once refused is not asked for again.
class CallerFiles final : public FileSource {
public:
    explicit CallerFiles(ReadFile readFile) : readFile_(std::move(readFile)) {}

    Found inspect(const std::string& path) override {
        auto it = read_.find(path);
        if (it == read_.end()) {
            std::string error;
            std::optional<std::string> text = readFile_(path, error);
            it = read_.emplace(path, std::move(text)).first;
        }
        if (!it->second)
            return {};
        return {Kind::File, it->second->size(), {}};
    }
    // There is no folder to list, so names from a caller must match to the letter.
    std::vector<std::string> names(const std::string&) override { return {}; }
    std::optional<std::string> canonical(const std::string& path) override { return path; }
    std::optional<TextBuffer> read(const std::string& path, std::uint64_t limit,
                                   std::string& error) override {
        // Fetches the text if it is not held yet, so `it` below is sure to find an entry with a
        // value.
        const Found found = inspect(path);
        if (found.kind != Kind::File) {
            error = "No such file or directory";
            return std::nullopt;
        }
        if (found.size > limit) {
            error = "file too large";
            return std::nullopt;
        }
        auto it = read_.find(path);
        TextBuffer text(*it->second);
        read_.erase(it); // read once: an include read again asks the caller again
        return text;
    }

private:
    ReadFile readFile_;
    std::map<std::string, std::optional<std::string>> read_;
};

} // namespace

std::unique_ptr<FileSource> diskFiles() {
    return std::make_unique<DiskFiles>();
}

std::unique_ptr<FileSource> filesFrom(ReadFile readFile) {
    return std::make_unique<CallerFiles>(std::move(readFile));
}

// A slash at position 0 is kept, since it is the root: `/a.cfg` gives `/`, `x/a.cfg` gives `x`,
// and `C:a.cfg`, which has no slash, gives `C:`.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos)
        return isDriveLetter(path) ? path.substr(0, 2) : std::string();
    return path.substr(0, slash == 0 ? 1 : slash);
}

IncludeResolver::IncludeResolver(FileSource& files, const std::string& checkedFile,
                                 std::vector<std::string> roots)
    : files_(files) {
    // Index 0 must be the checked file's folder: `resolve` starts its walk over the include roots
    // at index 1.
    areas_.push_back({joined(partsOf(folderOf(checkedFile))), {}, false});
    for (const std::string& root : roots)
        areas_.push_back({joined(partsOf(root)), {}, false});
}

bool IncludeResolver::liesInside(const std::string& canonicalFile) {
    const PathParts file = partsOf(canonicalFile);
    for (Area& area : areas_) {
        // Links of an area are followed once; a failure is remembered as well, and such an area
        // then admits nothing.
        if (!area.canonicalKnown) {
            area.canonical = files_.canonical(area.path);
            area.canonicalKnown = true;
        }
        if (area.canonical && within(partsOf(*area.canonical), file))
            return true;
    }
    return false;
}

std::optional<std::string>
IncludeResolver::lookUp(Area& area, const std::vector<std::string>& parts, Result& result) {
    PathParts whole = partsOf(area.path);
    whole.parts.insert(whole.parts.end(), parts.begin(), parts.end());
    const std::string exact = joined(whole);
    if (std::find(result.looked.begin(), result.looked.end(), exact) != result.looked.end())
        return std::nullopt; // a root that is the including file's folder: looked at already
    // Noted before the look, so the list also names places where nothing was found, and an empty
    // list tells `resolve` that no place was tried.
    result.looked.push_back(exact);
    FileSource::Found found = files_.inspect(exact);
    if (!found.error.empty()) {
        result.outcome = Outcome::Unreadable;
        result.reason = found.error;
        return std::nullopt;
    }
    if (found.kind != FileSource::Kind::Missing)
        return exact;
    // Folder by folder, the name of each as the folder spells it.
    std::string at = area.path;
    // With `Inc/Defs.h` asked for and `inc/defs.h` present, the first turn finds no `Inc`, lists
    // the area's folder and goes on from `inc`; the second does the same for the file name. A part
    // that exists as written is taken without listing.
    for (const std::string& part : parts) {
        const std::string next = pathInFolder(at, part);
        if (files_.inspect(next).kind != FileSource::Kind::Missing) {
            at = next;
            continue;
        }
        const std::vector<std::string> names = files_.names(at);
        auto match = std::find_if(names.begin(), names.end(),
                                  [&](const std::string& n) { return sameIgnoringCase(n, part); });
        if (match == names.end())
            return std::nullopt;
        at = pathInFolder(at, *match);
    }
    return at;
}

IncludeResolver::Result IncludeResolver::resolve(std::string_view written,
                                                 const std::string& includingFile) {
    Result result;
    // Tested before the name is split, since `addParts` would take `C:` for an ordinary folder
    // name.
    if (isDriveLetter(written)) {
        result.outcome = Outcome::Outside;
        result.reason = "a drive letter names a place outside the folders an include may read";
        return result;
    }
    result.fromGameFolder = !written.empty() && (written.front() == '/' || written.front() == '\\');
    PathParts name; // relative to where it is looked up
    addParts(name, written);
    bool escaped = false;
    std::optional<std::string> found;

    // Looks the name up in one area. The parts are added to `from` one by one so that a leading
    // `..` is worked out against it: from `proj/sub`, `../a.h` becomes `proj/a.h`, which is still
    // inside `proj`. A name that climbs out of the area is noted and not looked at.
    auto tryIn = [&](Area& area, const PathParts& from) {
        // `from` is the folder the name is taken from, inside `area`.
        PathParts whole = from;
        for (const std::string& part : name.parts)
            addParts(whole, part);
        const PathParts areaParts = partsOf(area.path);
        if (!within(areaParts, whole)) {
            escaped = true;
            return;
        }
        // `within` has just shown that the area's parts come first in `whole`, so this offset is
        // in range and what remains is the path below the area.
        const std::vector<std::string> below(
            whole.parts.begin() + static_cast<std::ptrdiff_t>(areaParts.parts.size()),
            whole.parts.end());
        found = lookUp(area, below, result);
    };

    if (!result.fromGameFolder) {
        const PathParts beside = partsOf(folderOf(includingFile));
        // The first area that holds the including file's folder bounds the lookup beside it; if
        // none does, the roots alone are searched.
        for (Area& area : areas_) {
            if (within(partsOf(area.path), beside)) {
                tryIn(area, beside);
                break;
            }
        }
    }
    // An unreadable place ends the search, so that a file in a later root is not quietly taken in
    // its stead.
    for (std::size_t i = 1; i < areas_.size() && !found && result.outcome != Outcome::Unreadable;
         ++i)
        tryIn(areas_[i], partsOf(areas_[i].path));

    if (result.outcome == Outcome::Unreadable)
        return result;
    if (!found) {
        if (result.fromGameFolder && areas_.size() == 1) {
            result.outcome = Outcome::Outside;
            // `escaped` decides the outcome if no place was looked at; once one was, the name
            // counts as missing.
            result.reason = "it is a path from the game's folder, and no include root is given";
        } else if (escaped && result.looked.empty()) {
            result.outcome = Outcome::Outside;
            result.reason = "`..` leads out of the folders an include may read";
        } else {
            result.outcome = Outcome::Missing;
        }
        return result;
    }
    // The checks so far compared spelled paths. A link inside an area can still lead elsewhere, so
    // the real place is tested before the path is given out.
    const std::optional<std::string> real = files_.canonical(*found);
    if (!real || !liesInside(*real)) {
        result.outcome = Outcome::Outside;
        result.reason = real ? "it leads through a link to " + *real +
                                   ", outside the folders an include may read"
                             : "where it leads cannot be found out";
        return result;
    }
    // `lookUp` returns a path without its kind, so the file is looked at again; it can have
    // vanished since, which the Missing case below covers.
    const FileSource::Found what = files_.inspect(*found);
    result.path = *found;
    switch (what.kind) {
    case FileSource::Kind::File:
        result.outcome = Outcome::Found;
        result.size = what.size;
        break;
    case FileSource::Kind::Folder:
        result.outcome = Outcome::NotAFile;
        result.reason = "it is a folder";
        break;
    case FileSource::Kind::Other:
        result.outcome = Outcome::Outside;
        result.reason = "it is a device or a pipe, not a file";
        break;
    case FileSource::Kind::Missing:
        result.outcome = Outcome::Unreadable;
        result.reason = what.error.empty() ? "it went away while it was looked at" : what.error;
        break;
    }
    return result;
}

} // namespace quorvex::config

// The file layer on Windows: the wide-character system calls, with paths taken as UTF-8.

#include "file_layer.h"

#include "store_error.h"
#include "temporary_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <limits>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace quorvex::store {

namespace {

// The reasons a user meets most, in the same words as on other systems; any other code
// in the system's own words.
struct KnownError {
    DWORD code;
    int errnoValue;
};
constexpr KnownError kKnownErrors[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_WRITE_PROTECT, EACCES},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
};

std::string narrow(const wchar_t* text, int length) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string reasonFor(DWORD code) {
    for (const KnownError& known : kKnownErrors)
        if (known.code == code)
            return std::strerror(known.errnoValue);
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length > 0 ? narrow(text, static_cast<int>(length)) : std::string();
    ::LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    return (reason.empty() ? "system error" : reason) + " (" + std::to_string(code) + ")";
}

[[noreturn]] void failWith(const std::string& operation, const std::string& path, DWORD code) {
    throw StoreError(operation, path, reasonFor(code));
}

[[noreturn]] void failWithErrno(const std::string& operation, const std::string& path,
                                int errnoValue) {
    throw StoreError(operation, path, std::strerror(errnoValue));
}

// The path in the system's characters. Text that is no UTF-8 names no file.
std::wstring widen(const std::string& operation, const std::string& path) {
    if (path.empty())
        failWith(operation, path, ERROR_PATH_NOT_FOUND);
    if (path.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        failWith(operation, path, ERROR_FILENAME_EXCED_RANGE);
    const int length = static_cast<int>(path.size());
    const int size =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, nullptr, 0);
    if (size <= 0)
        failWith(operation, path, ::GetLastError());
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), length, out.data(), size);
    return out;
}

HANDLE handleOf(NativeHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where in a file the next step reads or writes; the handle's own position is unused.
OVERLAPPED at(FileOffset offset) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return where;
}

// One step of a read or write moves at most this many bytes.
constexpr std::size_t kMostPerStep = std::size_t{1} << 30;

} // namespace

File::File(std::string operation, std::string path, Mode mode)
    : operation_(std::move(operation)), path_(std::move(path)) {
    const std::wstring wide = widen(operation_, path_);
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
    case Mode::ReadWrite:
        break;
    case Mode::CreateTruncate:
        disposition = CREATE_ALWAYS;
        break;
    case Mode::ReadOnly:
        access = GENERIC_READ;
        break;
    }
    // Others may open the file meanwhile, as on other systems.
    const HANDLE h =
        ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_ACCESS_DENIED && isFolder(wide))
            failWithErrno(operation_, path_, EISDIR);
        failWith(operation_, path_, code);
    }
    handle_ = reinterpret_cast<NativeHandle>(h);
    // A device (CON, NUL, a pipe and the like) is no file.
    if (::GetFileType(h) != FILE_TYPE_DISK)
        throw StoreError(operation_, path_, kNotRegularFile);
}

File::File(std::string operation, std::string path, NativeHandle handle)
    : operation_(std::move(operation)), path_(std::move(path)), handle_(handle) {}

File::~File() {
    if (handle_ != kNoHandle)
        ::CloseHandle(handleOf(handle_));
}

FileOffset File::size() {
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(handleOf(handle_), &length))
        fail();
    return length.QuadPart;
}

void File::readExact(FileOffset offset, char* into, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const auto step = static_cast<DWORD>(std::min(length - done, kMostPerStep));
        OVERLAPPED where = at(offset + static_cast<FileOffset>(done));
        DWORD n = 0;
        if (!::ReadFile(handleOf(handle_), into + done, step, &n, &where)) {
            if (::GetLastError() != ERROR_HANDLE_EOF)
                fail();
            n = 0;
        }
        if (n == 0)
            throw StoreError(operation_, path_, "read beyond the last record");
        done += n;
    }
}

void File::writeAll(FileOffset offset, const char* from, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        const auto step = static_cast<DWORD>(std::min(length - done, kMostPerStep));
        OVERLAPPED where = at(offset + static_cast<FileOffset>(done));
        DWORD n = 0;
        if (!::WriteFile(handleOf(handle_), from + done, step, &n, &where))
            fail();
        done += n;
    }
}

void File::truncate(FileOffset length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    if (!::SetFileInformationByHandle(handleOf(handle_), FileEndOfFileInfo, &end, sizeof end))
        fail();
}

void File::sync() {
    if (!::FlushFileBuffers(handleOf(handle_)))
        fail();
}

void File::close() {
    const HANDLE h = handleOf(handle_);
    handle_ = kNoHandle;
    if (!::CloseHandle(h))
        fail();
}

void File::fail() {
    failWith(operation_, path_, ::GetLastError());
}

namespace {

// The file a save replaces: an existing file's final path, links and junctions followed,
// so that a link stays a link. Empty when there is no file at `wide` yet.
std::wstring finalPath(const char* op, const std::string& path, const std::wstring& wide) {
    const HANDLE h =
        ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    struct Closer {
        HANDLE h;
        ~Closer() { ::CloseHandle(h); }
    } closer{h};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info))
        failWith(op, path, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        failWithErrno(op, path, EISDIR);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        failWithErrno(op, path, EACCES);
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), 0);
        if (n == 0)
            failWith(op, path, ::GetLastError());
        if (n < final.size()) {
            final.resize(n);
            return final;
        }
        final.resize(n);
    }
}

std::size_t nameStart(const std::wstring& file) {
    const std::size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

// The UTF-8 prefix of temporary names for `file`, in the system's characters.
std::wstring temporaryPrefixOf(const std::wstring& file) {
    const std::size_t start = nameStart(file);
    const std::string name = narrow(file.data() + start, static_cast<int>(file.size() - start));
    return file.substr(0, start) + widen("Save", temporaryPrefix(name));
}

// A temporary name beside `file`, made as an empty file so that nothing else takes it
// (`access` as CreateFileW takes it); its handle, open with no sharing, so that nobody
// removes it meanwhile.
HANDLE createTemporary(const char* op, const std::string& path, const std::wstring& file,
                       DWORD access, std::wstring& name) {
    const std::wstring prefix = temporaryPrefixOf(file);
    for (int round = 0;; ++round) {
        name = prefix + widen("Save", temporarySuffix());
        const HANDLE h = ::CreateFileW(name.c_str(), access, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return h;
        if (::GetLastError() != ERROR_FILE_EXISTS || round == 100)
            failWith(op, path, ::GetLastError());
    }
}

// Removes what earlier replacements of `file` left behind. A process writing one has it
// open with no sharing, which keeps it from being deleted.
void removeLeftovers(const std::wstring& file) {
    const std::wstring folder = file.substr(0, nameStart(file));
    const std::wstring prefix = temporaryPrefixOf(file);
    const std::string narrowPrefix =
        narrow(prefix.data() + folder.size(), static_cast<int>(prefix.size() - folder.size()));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW((prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name =
            narrow(found.cFileName, static_cast<int>(std::wcslen(found.cFileName)));
        if (isTemporaryName(name, narrowPrefix) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

} // namespace

Replacement::Replacement(const char* op, const std::string& path) : operation_(op), path_(path) {
    const std::wstring wide = widen(op, path);
    const std::wstring existing = finalPath(op, path, wide);
    const std::wstring file = existing.empty() ? wide : existing;
    target_ = narrow(file.data(), static_cast<int>(file.size()));
    removeLeftovers(file);
    std::wstring temp;
    const HANDLE h = createTemporary(op, path, file, GENERIC_WRITE, temp);
    temporary_ = narrow(temp.data(), static_cast<int>(temp.size()));
    file_ = std::make_unique<File>(op, path, reinterpret_cast<NativeHandle>(h));
}

Replacement::~Replacement() {
    if (placed_)
        return;
    file_.reset();
    try {
        ::DeleteFileW(widen(operation_, temporary_).c_str());
    } catch (const StoreError&) {
        // A name made here is always valid; nothing to remove otherwise.
    }
}

void Replacement::complete(Durability durability) {
    if (durability == Durability::Synced)
        file_->sync();
    file_->close();
}

void Replacement::putInPlace() {
    const std::wstring target = widen(operation_, target_);
    const std::wstring temp = widen(operation_, temporary_);
    // Replacing keeps the old file's attributes and access rights; a new file takes the
    // folder's.
    const BOOL moved = ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
                           ? ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                           : ::MoveFileExW(temp.c_str(), target.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved)
        failWith(operation_, path_, ::GetLastError());
    placed_ = true;
}

std::string Replacement::moveOldFileAside() {
    const std::wstring target = widen(operation_, target_);
    // Only a file steps aside: a folder that took its place since stays where it is.
    if (isFolder(target))
        failWithErrno(operation_, path_, EISDIR);
    std::wstring aside;
    ::CloseHandle(createTemporary(operation_.c_str(), path_, target, GENERIC_WRITE, aside));
    if (::MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING))
        return narrow(aside.data(), static_cast<int>(aside.size()));
    const DWORD code = ::GetLastError();
    ::DeleteFileW(aside.c_str());
    if (code == ERROR_FILE_NOT_FOUND)
        return {};
    failWith(operation_, path_, code);
}

bool moveBack(const std::string& aside, const std::string& path) noexcept {
    try {
        return ::MoveFileExW(widen("Move back", aside).c_str(), widen("Move back", path).c_str(),
                             MOVEFILE_REPLACE_EXISTING) != 0;
    } catch (const StoreError&) {
        return false;
    }
}

LockResult lockFile(const std::string& path, NativeHandle& handle, std::string& reason) {
    std::wstring wide;
    try {
        wide = widen("Lock", path);
    } catch (const StoreError& e) {
        reason = e.reason();
        return LockResult::Unavailable;
    }
    // A link could lead the lock anywhere, or nowhere; it is left as it is.
    const DWORD found = ::GetFileAttributesW(wide.c_str());
    if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_REPARSE_POINT)) {
        reason = "it is a symbolic link";
        return LockResult::Unavailable;
    }
    // No sharing: a second opening fails while this one lasts. The system removes the file
    // when the handle closes, which it does for a process that ends in any way.
    DWORD code = ERROR_ACCESS_DENIED;
    for (int round = 0; round < 20; ++round) {
        const HANDLE h =
            ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle = reinterpret_cast<NativeHandle>(h);
            return LockResult::Taken;
        }
        code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION)
            return LockResult::HeldElsewhere;
        // A copy that is just ending leaves its file waiting for removal, and refuses
        // access until it has gone.
        if (code != ERROR_ACCESS_DENIED || isFolder(wide))
            break;
        ::Sleep(5);
    }
    reason = isFolder(wide) ? std::strerror(EISDIR) : reasonFor(code);
    return LockResult::Unavailable;
}

void unlockFile(const std::string&, NativeHandle handle) noexcept {
    // The file goes with the handle.
    ::CloseHandle(handleOf(handle));
}

namespace {
// The file's identity on its volume, when it exists.
bool identify(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE h =
        ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool known = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return known;
}

std::wstring fullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}
} // namespace

bool namesSameFile(const std::string& path, const std::string& other) noexcept {
    try {
        const std::wstring a = widen("Compare", path);
        const std::wstring b = widen("Compare", other);
        BY_HANDLE_FILE_INFORMATION infoA{};
        BY_HANDLE_FILE_INFORMATION infoB{};
        const bool hasA = identify(a, infoA);
        const bool hasB = identify(b, infoB);
        if (hasA || hasB)
            return hasA && hasB && infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
                   infoA.nFileIndexHigh == infoB.nFileIndexHigh &&
                   infoA.nFileIndexLow == infoB.nFileIndexLow;
        // Neither is there yet: the same full path, with no regard to case, as the system
        // compares names.
        const std::wstring fullA = fullPath(a);
        const std::wstring fullB = fullPath(b);
        return ::CompareStringOrdinal(fullA.data(), static_cast<int>(fullA.size()), fullB.data(),
                                      static_cast<int>(fullB.size()), TRUE) == CSTR_EQUAL;
    } catch (...) {
        return false;
    }
}

bool removeFile(const std::string& path) noexcept {
    try {
        return ::DeleteFileW(widen("Delete", path).c_str()) != 0;
    } catch (const StoreError&) {
        return false;
    }
}

void failWritesPastFileSizeLimit() noexcept {
    // Windows has no such signal: a write past a quota fails with its error already.
}

namespace {
// A handle that reads nothing: enough to ask what a path names, even a folder or a device.
HANDLE openForQuery(const std::wstring& wide) {
    return ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

struct HandleCloser {
    HANDLE h;
    ~HandleCloser() { ::CloseHandle(h); }
};

bool isMissing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
           code == ERROR_INVALID_NAME || code == ERROR_INVALID_DRIVE || code == ERROR_BAD_NETPATH ||
           code == ERROR_BAD_NET_NAME || code == ERROR_DIRECTORY;
}
} // namespace

PathInfo inspectPath(const std::string& path) {
    const HANDLE h = openForQuery(widen("Inspect", path));
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = ::GetLastError();
        if (isMissing(code))
            return {};
        failWith("Inspect", path, code);
    }
    HandleCloser closer{h};
    if (::GetFileType(h) != FILE_TYPE_DISK)
        return {PathKind::Other, 0};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(h, &info))
        failWith("Inspect", path, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return {PathKind::Folder, 0};
    return {PathKind::File,
            static_cast<FileOffset>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow)};
}

std::vector<std::string> folderNames(const std::string& folder) {
    const std::wstring pattern = widen("List", folder.empty() ? std::string(".") : folder) + L"\\*";
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        failWith("List", folder, ::GetLastError());
    std::vector<std::string> names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(narrow(found.cFileName, static_cast<int>(name.size())));
    } while (::FindNextFileW(h, &found));
    const DWORD code = ::GetLastError();
    ::FindClose(h);
    if (code != ERROR_NO_MORE_FILES)
        failWith("List", folder, code);
    return names;
}

std::string canonicalPath(const std::string& path) {
    const HANDLE h = openForQuery(widen("Resolve", path.empty() ? std::string(".") : path));
    if (h == INVALID_HANDLE_VALUE)
        failWith("Resolve", path, ::GetLastError());
    HandleCloser closer{h};
    std::wstring final(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            ::GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()), 0);
        if (n == 0)
            failWith("Resolve", path, ::GetLastError());
        if (n < final.size()) {
            final.resize(n);
            break;
        }
        final.resize(n);
    }
    // "\\?\C:\x" is "C:\x", and "\\?\UNC\host\share" is "\\host\share".
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
        final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0)
        final = final.substr(4);
    std::replace(final.begin(), final.end(), L'\\', L'/');
    return narrow(final.data(), static_cast<int>(final.size()));
}

void* reserveLargeBlock(std::size_t size) noexcept {
    return ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void adviseLargePages(void*, std::size_t) noexcept {}

void releaseLargeBlock(void* block, std::size_t) noexcept {
    ::VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace quorvex::store

// The file layer on Windows: the wide-character system calls, with paths taken as UTF-8.

#include "file_layer.h"

#include "store_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <random>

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
}

File::File(std::string operation, std::string path, NativeHandle handle)
    : operation_(std::move(operation)), path_(std::move(path)), handle_(handle) {}

File::~File() {
    if (handle_ != kNoHandle)
        ::CloseHandle(handleOf(handle_));
}

FileOffset File::size() {
    // A device (CON, NUL and the like) is no file of records.
    if (::GetFileType(handleOf(handle_)) != FILE_TYPE_DISK)
        failWithErrno(operation_, path_, EINVAL);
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

// ".NAME.quorvex-save-XXXXXX" beside the file, plainly this program's if a failure the
// program does not survive leaves it behind.
std::wstring temporaryStem(const std::wstring& file) {
    constexpr std::size_t kNameRoom = 200; // a long NAME still leaves room in the folder
    const std::size_t slash = file.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : file.substr(0, slash + 1);
    const std::wstring name = file.substr(slash == std::wstring::npos ? 0 : slash + 1);
    return folder + L"." + name.substr(0, kNameRoom) + L".quorvex-save-";
}

} // namespace

void replaceFile(const char* op, const std::string& path, std::string_view bytes) {
    const std::wstring wide = widen(op, path);
    const std::wstring existing = finalPath(op, path, wide);
    const bool replacing = !existing.empty();
    const std::wstring file = replacing ? existing : wide;

    const std::wstring stem = temporaryStem(file);
    constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand pick(seed());
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int round = 0; h == INVALID_HANDLE_VALUE; ++round) {
        temp = stem;
        for (int i = 0; i < 6; ++i)
            temp += kLetters[pick() % (std::size(kLetters) - 1)];
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || round == 100))
            failWith(op, path, ::GetLastError());
    }
    bool done = false;
    // The temporary file goes again whatever step fails.
    struct Cleanup {
        const std::wstring& temp;
        const bool& done;
        ~Cleanup() {
            if (!done)
                ::DeleteFileW(temp.c_str());
        }
    } cleanup{temp, done};
    {
        File out(op, path, reinterpret_cast<NativeHandle>(h));
        out.writeAll(0, bytes.data(), bytes.size());
        out.sync();
        out.close();
    }
    // Replacing keeps the old file's attributes and access rights; a new file takes the
    // folder's.
    const BOOL moved = replacing
                           ? ::ReplaceFileW(file.c_str(), temp.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                           : ::MoveFileExW(temp.c_str(), file.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved)
        failWith(op, path, ::GetLastError());
    done = true;
}

LockResult lockFile(const std::string& path, NativeHandle& handle) {
    std::wstring wide;
    try {
        wide = widen("Lock", path);
    } catch (const StoreError&) {
        return LockResult::Unavailable;
    }
    // No sharing: a second opening fails while this one lasts. The system removes the file
    // when the handle closes, which it does for a process that ends in any way.
    for (int round = 0; round < 20; ++round) {
        const HANDLE h =
            ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle = reinterpret_cast<NativeHandle>(h);
            return LockResult::Taken;
        }
        const DWORD code = ::GetLastError();
        if (code == ERROR_SHARING_VIOLATION)
            return LockResult::HeldElsewhere;
        // A copy that is just ending leaves its file waiting for removal, and refuses
        // access until it has gone.
        if (code != ERROR_ACCESS_DENIED || isFolder(wide))
            return LockResult::Unavailable;
        ::Sleep(5);
    }
    return LockResult::Unavailable;
}

void unlockFile(const std::string&, NativeHandle handle) noexcept {
    // The file goes with the handle.
    ::CloseHandle(handleOf(handle));
}

bool removeFile(const std::string& path) noexcept {
    try {
        return ::DeleteFileW(widen("Delete", path).c_str()) != 0;
    } catch (const StoreError&) {
        return false;
    }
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

void releaseLargeBlock(void* block, std::size_t) noexcept {
    ::VirtualFree(block, 0, MEM_RELEASE);
}

} // namespace quorvex::store

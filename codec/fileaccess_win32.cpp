// File access on Windows. A path is first opened with no access at all, which reads and writes
// nothing; only a file on a disk is then opened for access, through ReOpenFile on that handle,
// so it is the very file that was looked at. Every handle shares reading, writing and deletion:
// the emulator goes on reading and writing its savestate (and may replace it) while the editor
// holds it open.

#include "codec/fileaccess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace codec {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Windows locks are mandatory: a locked range cannot be read or written through any other
// handle, so an emulator reading the savestate while a save holds its lock would fail. Editors
// therefore lock the range they ask for moved up by this much, far beyond the end of any file
// (Windows allows locks there), where they still exclude each other and no reader ever reaches.
constexpr std::uint64_t kLockShift = std::uint64_t{1} << 62;

// The handle is kept as an integer so that fileaccess.h needs no Windows header.
HANDLE Handle(std::intptr_t bits) {
    return reinterpret_cast<HANDLE>(bits); // NOLINT(performance-no-int-to-ptr)
}

std::intptr_t Bits(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// The Win32 errors a file call can end in, as the C library's numbers; anything else is EIO.
int ErrnoOf(DWORD error) {
    static constexpr struct {
        DWORD win32;
        int number;
    } kTable[] = {
        {ERROR_FILE_NOT_FOUND, ENOENT},
        {ERROR_PATH_NOT_FOUND, ENOENT},
        {ERROR_BAD_NETPATH, ENOENT},
        {ERROR_BAD_NET_NAME, ENOENT},
        {ERROR_INVALID_DRIVE, ENOENT},
        {ERROR_DIRECTORY, ENOTDIR},
        {ERROR_ACCESS_DENIED, EACCES},
        {ERROR_DELETE_PENDING, EACCES},
        {ERROR_SHARING_VIOLATION, EBUSY},
        {ERROR_LOCK_VIOLATION, EAGAIN},
        {ERROR_DISK_FULL, ENOSPC},
        {ERROR_HANDLE_DISK_FULL, ENOSPC},
        {ERROR_WRITE_PROTECT, EROFS},
        {ERROR_INVALID_HANDLE, EBADF},
        {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
        {ERROR_OUTOFMEMORY, ENOMEM},
        {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
        {ERROR_CANT_RESOLVE_FILENAME, ELOOP},
        {ERROR_NO_UNICODE_TRANSLATION, EILSEQ},
    };
    for (const auto& row : kTable) {
        if (row.win32 == error) {
            return row.number;
        }
    }
    return EIO;
}

int LastError() {
    return ErrnoOf(GetLastError());
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFU);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// One call's worth of a span: ReadFile and WriteFile take a DWORD count.
DWORD Count(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
}

} // namespace

int PlatformFile::Inspect(const std::string& path, PlatformFile& into) {
    into.close();
    if (path.size() > static_cast<std::size_t>(INT_MAX)) {
        return ENAMETOOLONG;
    }
    // A name that is not UTF-8 has no UTF-16 form that surely names the file chosen.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                           static_cast<int>(path.size()), nullptr, 0);
    if (length <= 0 && !path.empty()) {
        return EILSEQ;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (length > 0 &&
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                            static_cast<int>(path.size()), wide.data(), length) != length) {
        return EILSEQ;
    }
    // Access 0 opens for a look only; backup semantics lets a folder be looked at as well.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    into.handle_ = Bits(handle);
    return 0;
}

int PlatformFile::open(bool forWriting) {
    if (!isOpen()) {
        return EBADF;
    }
    const DWORD access = forWriting ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    const HANDLE handle = ReOpenFile(Handle(handle_), access, kShareAll, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    CloseHandle(Handle(handle_));
    handle_ = Bits(handle);
    return 0;
}

int PlatformFile::status(FileStatus& into) const {
    if (!isOpen()) {
        return EBADF;
    }
    const HANDLE handle = Handle(handle_);
    SetLastError(NO_ERROR);
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
        return LastError();
    }
    if (type != FILE_TYPE_DISK) {
        // A console, a pipe, a serial port or a printer: nothing more to ask of it.
        into = FileStatus{};
        into.kind = FileKind::Special;
        return 0;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        return LastError();
    }
    // A file deleted while open keeps its name until its last handle closes, but is gone for
    // anyone who looks for it by that name.
    FILE_STANDARD_INFO standard{};
    if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
        return LastError();
    }
    into.identity = {info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    into.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder
                                                                        : FileKind::Regular;
    into.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    into.links = standard.DeletePending ? 0 : info.nNumberOfLinks;
    into.writable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    return 0;
}

int PlatformFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes,
                         std::size_t& got) const {
    got = 0;
    while (got < bytes.size()) {
        OVERLAPPED at = At(offset + got);
        DWORD count = 0;
        if (!ReadFile(Handle(handle_), bytes.data() + got, Count(bytes.size() - got), &count,
                      &at)) {
            // A read from the end on is the end, not a failure.
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            return ErrnoOf(error);
        }
        if (count == 0) {
            break;
        }
        got += count;
    }
    return 0;
}

int PlatformFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                          std::size_t& taken) {
    taken = 0;
    OVERLAPPED at = At(offset);
    DWORD count = 0;
    if (!WriteFile(Handle(handle_), bytes.data(), Count(bytes.size()), &count, &at)) {
        return LastError();
    }
    taken = count;
    return 0;
}

int PlatformFile::flush() {
    return FlushFileBuffers(Handle(handle_)) ? 0 : LastError();
}

int PlatformFile::lock(std::uint64_t offset, std::uint64_t length,
                       std::chrono::milliseconds patience) {
    // Locks belong to the open (the file object), not to the process: a second open in the
    // same process is excluded, and a duplicated handle keeps the lock until the last is closed.
    OVERLAPPED at = At(kLockShift + offset);
    const auto low = static_cast<DWORD>(length & 0xFFFFFFFFU);
    const auto high = static_cast<DWORD>(length >> 32);
    // Waiting inside LockFileEx could last for ever; trying again until the deadline cannot.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!LockFileEx(Handle(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, low,
                       high, &at)) {
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            return ErrnoOf(error);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return EAGAIN;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        at = At(kLockShift + offset);
    }
    return 0;
}

int PlatformFile::duplicate(PlatformFile& into) const {
    into.close();
    HANDLE copy = nullptr;
    const HANDLE self = GetCurrentProcess();
    if (!DuplicateHandle(self, Handle(handle_), self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return LastError();
    }
    into.handle_ = Bits(copy);
    return 0;
}

int PlatformFile::close() {
    if (!isOpen()) {
        return 0;
    }
    // The handle is gone whatever CloseHandle says.
    const HANDLE handle = Handle(std::exchange(handle_, -1));
    return CloseHandle(handle) ? 0 : LastError();
}

} // namespace codec

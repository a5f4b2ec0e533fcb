#pragma once

// The file access the savestate reader and writer need, and nothing more, behind one small
// interface with one implementation per platform (fileaccess_posix.cpp, fileaccess_win32.cpp;
// fileaccess.cpp holds what they share). A file is always opened by path as it exists: never
// created, truncated or extended by opening. Errors come back as the C library's error numbers
// (ENOENT, EACCES, EIO, ...), so the window can word them whatever the platform; 0 is success.

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace codec {

// Which file a handle or path leads to, after following links: device and inode, or on Windows
// volume serial number and file index.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

enum class FileKind : std::uint8_t {
    Regular, // a real file on a real file system
    Folder,
    Special, // a device, a pipe, a socket, a console
    System, // a file of the kernel's own file systems (/proc, /sys and the like), whatever its type
};

struct FileStatus {
    FileIdentity identity;
    FileKind kind = FileKind::Special;
    std::uint64_t size = 0;
    std::uint64_t links = 0; // 0 once the file has been removed from every folder
    bool writable = false;   // someone may write it (a read-only attribute or mode says no)
};

// How often a call interrupted by a signal is made again before the interruption is reported:
// a signal that keeps coming must not hold the editor for ever.
inline constexpr int kInterruptionsTolerated = 100;

// Calls `call` again while a signal interrupts it (-1 or less with errno EINTR), at most
// kInterruptionsTolerated times; its last result, errno still EINTR when every try was cut off.
template <typename Call>
auto RetryInterrupted(Call call) {
    decltype(call()) result = call();
    for (int retries = 0; result < 0 && errno == EINTR && retries < kInterruptionsTolerated;
         ++retries) {
        result = call();
    }
    return result;
}

// One handle on one file. Move-only; the handle goes with the object.
class PlatformFile {
public:
    PlatformFile() = default;
    PlatformFile(PlatformFile&& other) noexcept;
    PlatformFile& operator=(PlatformFile&& other) noexcept;
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;
    ~PlatformFile();

    // Looks at what `path` (UTF-8) names without opening it for reading or writing, so that no
    // driver's open runs and no byte of a pipe or kernel file is consumed. Afterwards status()
    // describes it and, when it is Regular, open() may turn this look into access.
    static int Inspect(const std::string& path, PlatformFile& into);

    // Opens the inspected file itself (not whatever the path names by now) for reading, or for
    // reading and writing. Others may go on reading and writing it meanwhile. ENOENT means the
    // system offers no way to reach the inspected file again (on Linux: /proc is not mounted),
    // since a file that is held cannot be missing.
    int open(bool forWriting);

    // What the handle's file is now.
    int status(FileStatus& into) const;

    // Reads into `bytes` from `offset` until it is full or the file ends; `got` is how many
    // bytes arrived, also when an error stops it.
    int readAt(std::uint64_t offset, std::span<std::uint8_t> bytes, std::size_t& got) const;

    // One write at `offset`; `taken` is how many bytes the system took (maybe fewer than given).
    int writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes, std::size_t& taken);

    int flush(); // everything written is on the disk

    // An exclusive lock on [offset, offset + length) against other editors that lock, waiting up
    // to `patience` for one that holds it. EAGAIN when it stayed taken. Handles of one process
    // exclude each other as much as handles of two; the lock goes with the last handle on it.
    // It never stops anyone who takes no lock from reading or writing those bytes.
    int lock(std::uint64_t offset, std::uint64_t length, std::chrono::milliseconds patience);

    // A second handle on the same open file (the same lock), kept for when close() fails.
    int duplicate(PlatformFile& into) const;

    // The handle is released even when this fails; it is never closed twice.
    int close();

    bool isOpen() const;

private:
    explicit PlatformFile(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1; // a descriptor, or on Windows a HANDLE's bits
};

} // namespace codec

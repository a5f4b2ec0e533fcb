// File access on Linux. A path is first opened with O_PATH, which reads and writes nothing and
// runs no driver's open; only a regular file on a real file system is then opened for access,
// through /proc/self/fd, so it is the very file that was looked at.

#include "codec/fileaccess.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace codec {

namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// The kernel's own file systems: their files describe or drive the system, and reading or
// writing them can change it.
bool KernelFileSystem(const struct statfs& fs) {
    // Some of these magics are not in every <linux/magic.h>.
    constexpr long kCgroup2 = 0x63677270;
    constexpr long kBpf = 0xcafe4a11;
    constexpr long kPstore = 0x6165676C;
    constexpr long kEfivarfs = 0xde5e81e4;
    constexpr long kTracefs = 0x74726163;
    constexpr long kNsfs = 0x6e736673;
    constexpr long kBinfmt = 0x42494e4d;
    constexpr long kFusectl = 0x65735543;
    constexpr long kSelinux = 0xf97cff8c;
    constexpr long kSmack = 0x43415d53;
    constexpr long kMqueue = 0x19800202;
    constexpr long kConfigfs = 0x62656570;
    constexpr long kSecurityfs = 0x73636673;
    constexpr long kDevpts = 0x1cd1;
    constexpr long kHugetlbfs = 0x958458f6;
    constexpr long kKnown[] = {PROC_SUPER_MAGIC, SYSFS_MAGIC, DEBUGFS_MAGIC, CGROUP_SUPER_MAGIC,
                               kCgroup2,         kBpf,        kPstore,       kEfivarfs,
                               kTracefs,         kNsfs,       kBinfmt,       kFusectl,
                               kSelinux,         kSmack,      kMqueue,       kConfigfs,
                               kSecurityfs,      kDevpts,     kHugetlbfs};
    const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
    for (const long magic : kKnown) {
        if (type == (static_cast<unsigned long>(magic) & 0xFFFFFFFFUL)) {
            return true;
        }
    }
    return false;
}

} // namespace

int PlatformFile::Inspect(const std::string& path, PlatformFile& into) {
    into.close();
    const int fd = RetryInterrupted([&] { return ::open(path.c_str(), O_PATH | O_CLOEXEC); });
    if (fd < 0) {
        return errno;
    }
    into.handle_ = fd;
    return 0;
}

int PlatformFile::open(bool forWriting) {
    if (!isOpen()) {
        return EBADF;
    }
    // The magic link reopens the inode this handle holds, whatever the path names by now.
    std::array<char, 32> self{};
    std::snprintf(self.data(), self.size(), "/proc/self/fd/%d", Fd(handle_));
    const int flags = (forWriting ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY;
    const int fd = RetryInterrupted([&] { return ::open(self.data(), flags); });
    if (fd < 0) {
        return errno;
    }
    ::close(Fd(handle_));
    handle_ = fd;
    return 0;
}

int PlatformFile::status(FileStatus& into) const {
    struct stat info {};
    if (::fstat(Fd(handle_), &info) != 0) {
        return errno;
    }
    struct statfs fs {};
    if (RetryInterrupted([&] { return ::fstatfs(Fd(handle_), &fs); }) != 0) {
        return errno;
    }
    into.identity = {static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino)};
    into.kind = KernelFileSystem(fs)    ? FileKind::System
                : S_ISDIR(info.st_mode) ? FileKind::Folder
                : S_ISREG(info.st_mode) ? FileKind::Regular
                                        : FileKind::Special;
    into.size = static_cast<std::uint64_t>(info.st_size);
    into.links = static_cast<std::uint64_t>(info.st_nlink);
    into.writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return 0;
}

int PlatformFile::readAt(std::uint64_t offset, std::span<std::uint8_t> bytes,
                         std::size_t& got) const {
    got = 0;
    while (got < bytes.size()) {
        const ssize_t count = RetryInterrupted([&] {
            return ::pread(Fd(handle_), bytes.data() + got, bytes.size() - got,
                           static_cast<off_t>(offset + got));
        });
        if (count < 0) {
            return errno;
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    return 0;
}

int PlatformFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes,
                          std::size_t& taken) {
    taken = 0;
    const ssize_t count = RetryInterrupted([&] {
        return ::pwrite(Fd(handle_), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    });
    if (count < 0) {
        return errno;
    }
    taken = static_cast<std::size_t>(count);
    return 0;
}

int PlatformFile::flush() {
    return RetryInterrupted([&] { return ::fsync(Fd(handle_)); }) == 0 ? 0 : errno;
}

int PlatformFile::lock(std::uint64_t offset, std::uint64_t length,
                       std::chrono::milliseconds patience) {
    // An open file description lock: unlike a process lock it conflicts with other opens in the
    // same process, and it is not dropped when some other descriptor of the file is closed.
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = static_cast<off_t>(length);
    // F_OFD_SETLKW could wait for ever; trying again until the deadline cannot.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (RetryInterrupted([&] { return ::fcntl(Fd(handle_), F_OFD_SETLK, &range); }) != 0) {
        if (errno != EAGAIN && errno != EACCES) {
            return errno;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return EAGAIN;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

int PlatformFile::duplicate(PlatformFile& into) const {
    into.close();
    const int fd = ::fcntl(Fd(handle_), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return errno;
    }
    into.handle_ = fd;
    return 0;
}

int PlatformFile::close() {
    if (!isOpen()) {
        return 0;
    }
    // Not retried on EINTR: Linux has released the descriptor by then, and a second close
    // could hit one reused by someone else.
    const int fd = Fd(std::exchange(handle_, -1));
    return ::close(fd) == 0 ? 0 : errno;
}

} // namespace codec

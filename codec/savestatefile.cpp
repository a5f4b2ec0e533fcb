#include "codec/savestatefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace codec {

namespace {

// Every message names the file the same way: `lead`, the quoted path, then `rest`.
IoResult Refuse(std::string_view lead, const std::string& path, std::string_view rest) {
    std::string message(lead);
    message += '"';
    message += path;
    message += '"';
    message += rest;
    return IoResult::Failure(std::move(message));
}

std::string Describe(int error) {
    return std::generic_category().message(error);
}

IoResult FileFailure(const std::string& path, std::string_view what, int error) {
    return Refuse("The file ", path, " " + std::string(what) + ": " + Describe(error) + ".");
}

// Owns a descriptor so every early return closes it; Close() reports what close(2) said.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    // 0, or the errno of a failed close. Not retried on EINTR: Linux has released the
    // descriptor by then, and a second close could hit one reused by someone else.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// O_NONBLOCK so that a path naming a FIFO is refused by the fstat check instead of hanging in
// open(2); for a regular file it changes nothing.
Descriptor Open(const std::string& path, int access) {
    const int flags = access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    return Descriptor(fd);
}

IoResult OpenFailure(const std::string& path, int error, std::string_view purpose) {
    if (error == ENOENT || error == ENOTDIR) {
        return Refuse("The file ", path, " does not exist.");
    }
    if (error == EISDIR) {
        return Refuse("", path, " is a folder, not a savestate file.");
    }
    return FileFailure(path, "could not be opened for " + std::string(purpose), error);
}

std::string ByteCount(long long count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// The opened file must be a regular file holding every byte of the map.
std::optional<IoResult> CheckSavestateFile(const Descriptor& file, const std::string& path,
                                           std::string_view consequence) {
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return FileFailure(path, "could not be examined", errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return Refuse("", path, " is a folder, not a savestate file.");
    }
    if (!S_ISREG(info.st_mode)) {
        return Refuse("", path, " is not a regular file, so it cannot be a savestate.");
    }
    if (info.st_size < static_cast<off_t>(kMinimumFileSize)) {
        return Refuse("The file ", path,
                      " is " + ByteCount(info.st_size) + " long; a savestate has at least " +
                          ByteCount(kMinimumFileSize) + ", " + std::string(consequence));
    }
    return std::nullopt;
}

long PositionalWrite(int fd, std::span<const std::uint8_t> bytes, std::size_t offset) {
    return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
}

// Writes all of one range, going on after short writes and interruptions. Returns why it could
// not, or nothing.
std::optional<std::string> WriteRange(const RangeWrite& write, int fd,
                                      std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const long written = write(fd, bytes.subspan(done), offset + done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Describe(errno != 0 ? errno : EIO);
        }
        if (written == 0 || static_cast<std::size_t>(written) > bytes.size() - done) {
            return std::string("the system did not take the bytes");
        }
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

} // namespace

int CheckFileName(const std::string& path) {
    return path.empty() ? 1 : 0;
}

IoResult ReadSavestate(const std::string& path, Savestate& document) {
    if (path.empty()) {
        return IoResult::Failure("No savestate file was chosen.");
    }
    Descriptor file = Open(path, O_RDONLY);
    if (!file.isOpen()) {
        return OpenFailure(path, errno, "reading");
    }
    if (auto refusal =
            CheckSavestateFile(file, path, "so it is not a savestate this editor can read.")) {
        return *refusal;
    }

    // Exactly the bytes the map covers: nothing from offset 1008 on is ever read.
    std::array<std::uint8_t, kMinimumFileSize> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileFailure(path, "could not be read", errno);
        }
        if (count == 0) {
            return Refuse("The file ", path,
                          " ended after " + ByteCount(static_cast<long long>(got)) +
                              " while it was being read; a savestate has at least " +
                              ByteCount(kMinimumFileSize) + ".");
        }
        got += static_cast<std::size_t>(count);
    }
    // Everything needed is in memory; a failing close of a read-only descriptor loses nothing.
    file.Close();

    Savestate fresh;
    ForEachBuffer(fresh, [&](std::size_t offset, std::span<std::uint8_t> buffer) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(),
                    buffer.begin());
    });
    document = fresh;
    return IoResult::Success();
}

IoResult WriteSavestate(const std::string& path, const Savestate& document,
                        const RangeWrite& write) {
    if (path.empty()) {
        return IoResult::Failure("No savestate file is open, so there is nothing to save.");
    }
    // Never O_CREAT or O_TRUNC: a savestate is changed in place or not at all.
    Descriptor file = Open(path, O_RDWR);
    if (!file.isOpen()) {
        return OpenFailure(path, errno, "writing");
    }
    if (auto refusal = CheckSavestateFile(file, path, "so nothing was saved.")) {
        return *refusal;
    }

    const RangeWrite& put = write ? write : RangeWrite(PositionalWrite);
    std::optional<std::string> problem;
    ForEachBuffer(document, [&](std::size_t offset, std::span<const std::uint8_t> bytes) {
        if (!problem) {
            problem = WriteRange(put, file.get(), bytes, offset);
        }
    });
    if (problem) {
        return Refuse("The file ", path,
                      " could not be written: " + *problem +
                          ". It may hold only part of the changes.");
    }

    int synced;
    do {
        synced = ::fsync(file.get());
    } while (synced != 0 && errno == EINTR);
    if (synced != 0) {
        return FileFailure(path, "could not be saved to disk", errno);
    }
    if (const int error = file.Close()) {
        return FileFailure(path, "could not be closed after saving", error);
    }
    return IoResult::Success();
}

} // namespace codec

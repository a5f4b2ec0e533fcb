#include "codec/savestatefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace codec {

namespace {

IoResult Failure(IoError kind, const std::string& path, int error = 0) {
    IoResult result;
    result.kind = kind;
    result.error = error;
    result.path = path;
    return result;
}

IoResult SizeFailure(IoError kind, const std::string& path, long long size) {
    IoResult result = Failure(kind, path);
    result.size = size;
    return result;
}

FileIdentity IdentityOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool Writable(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Owns the descriptor of one pass over the file, so every early return closes it. For a save
// it can keep a duplicate across the close: close(2) releases the descriptor even when it
// fails, and the duplicate is what the earlier bytes are then written back through. A
// duplicate is not another open of the file.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        for (const int fd : {fd_, spare_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    void keepSpare() {
        if (spare_ < 0 && fd_ >= 0) {
            spare_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        }
    }
    // 0, or -1 with errno set. Not retried on EINTR: Linux has released the descriptor by then,
    // and a second close could hit one reused by someone else. Afterwards the spare, if any,
    // takes the descriptor's place, until it is needed or this object goes.
    int close() {
        const int fd = fd_;
        fd_ = spare_;
        spare_ = -1;
        if (fd < 0) {
            errno = EBADF;
            return -1;
        }
        return ::close(fd);
    }

private:
    int fd_;
    int spare_ = -1;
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

IoResult OpenFailure(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        return Failure(IoError::Missing, path);
    }
    if (error == EISDIR) {
        return Failure(IoError::Folder, path);
    }
    return Failure(IoError::OpenFailed, path, error);
}

// The opened file must be a regular file.
std::optional<IoResult> CheckRegular(const struct stat& info, const std::string& path) {
    if (S_ISDIR(info.st_mode)) {
        return Failure(IoError::Folder, path);
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure(IoError::NotRegular, path);
    }
    return std::nullopt;
}

// The 76 ranges of a document, in write order, as spans into it.
template <typename Byte, typename Document>
std::vector<std::span<Byte>> RangesOf(Document& document) {
    std::vector<std::span<Byte>> ranges;
    ForEachBuffer(document, [&](std::size_t, std::span<Byte> bytes) { ranges.push_back(bytes); });
    return ranges;
}

std::vector<std::size_t> Offsets() {
    std::vector<std::size_t> offsets;
    const Savestate layout;
    ForEachBuffer(layout, [&](std::size_t offset, std::span<const std::uint8_t>) {
        offsets.push_back(offset);
    });
    return offsets;
}

// One save's view of the open file: every step goes through the seam, and `model` follows
// what the ranges hold from what the system reports, byte for byte.
class SavePass {
public:
    SavePass(Descriptor& file, const SaveSeam& seam, const Savestate& model)
        : file_(file), seam_(seam), model_(model), modelRanges_(RangesOf<std::uint8_t>(model_)) {}
    // modelRanges_ points into model_.
    SavePass(const SavePass&) = delete;
    SavePass& operator=(const SavePass&) = delete;

    // Writes all of range `index`, going on after short writes and interruptions. Nothing, or
    // why it could not: the errno, 0 when the system took no bytes without saying why.
    std::optional<int> write(std::size_t index, std::span<const std::uint8_t> bytes) {
        const WriteStep real = [this](std::span<const std::uint8_t> part, std::size_t at) {
            return static_cast<long>(
                ::pwrite(file_.get(), part.data(), part.size(), static_cast<off_t>(at)));
        };
        const std::size_t offset = kOffsets[index];
        std::size_t done = 0;
        while (done < bytes.size()) {
            errno = 0;
            const std::span<const std::uint8_t> rest = bytes.subspan(done);
            const long written =
                seam_.write ? seam_.write(rest, offset + done, real) : real(rest, offset + done);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno != 0 ? errno : EIO;
            }
            // Took nothing, or claimed more than it was given.
            if (written == 0 || static_cast<std::size_t>(written) > rest.size()) {
                return 0;
            }
            const auto count = static_cast<std::size_t>(written);
            std::copy_n(rest.begin(), count, modelRanges_[index].subspan(done).begin());
            done += count;
        }
        return std::nullopt;
    }

    // 0, or the errno of the failed sync.
    int sync() {
        const FileStep real = [this] {
            int synced;
            do {
                synced = ::fsync(file_.get());
            } while (synced != 0 && errno == EINTR);
            return synced;
        };
        return Result(seam_.sync ? seam_.sync(real) : real());
    }

    // 0, or the errno of the failed close.
    int close() {
        const FileStep real = [this] { return file_.close(); };
        return Result(seam_.close ? seam_.close(real) : real());
    }

    // Writes `earlier` back into every range that no longer holds it, syncs and closes. true when
    // each of those steps succeeded.
    bool restore(const Savestate& earlier) {
        const auto ranges = RangesOf<const std::uint8_t>(earlier);
        bool ok = true;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            if (!std::equal(ranges[i].begin(), ranges[i].end(), modelRanges_[i].begin())) {
                ok = !write(i, ranges[i]) && ok;
            }
        }
        ok = sync() == 0 && ok;
        return close() == 0 && ok;
    }

    const Savestate& model() const { return model_; }

    static inline const std::vector<std::size_t> kOffsets = Offsets();

private:
    static int Result(int status) {
        if (status == 0) {
            return 0;
        }
        return errno != 0 ? errno : EIO;
    }

    Descriptor& file_;
    const SaveSeam& seam_;
    Savestate model_;
    std::vector<std::span<std::uint8_t>> modelRanges_;
};

// Reads what the 76 ranges hold now, through the descriptor of the save.
std::optional<IoResult> ReadRanges(const Descriptor& file, const std::string& path,
                                   Savestate& into) {
    std::optional<IoResult> failure;
    ForEachBuffer(into, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
        std::size_t got = 0;
        while (!failure && got < bytes.size()) {
            const ssize_t count = ::pread(file.get(), bytes.data() + got, bytes.size() - got,
                                          static_cast<off_t>(offset + got));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                failure = Failure(IoError::ReadFailed, path, errno);
            } else if (count == 0) {
                const std::size_t end = offset + got;
                failure = SizeFailure(IoError::EndedEarly, path, static_cast<long long>(end));
            } else {
                got += static_cast<std::size_t>(count);
            }
        }
    });
    return failure;
}

// Why opening for writing was refused, when the path names a regular file: another file than
// the one read, or one that nobody may write.
std::optional<IoResult> WhyNotWritable(const std::string& path, const OpenedFile& opened) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    if (IdentityOf(info) != opened.identity) {
        return Failure(IoError::AnotherFile, path);
    }
    if (!Writable(info)) {
        return Failure(IoError::ReadOnly, path);
    }
    return std::nullopt;
}

} // namespace

int CheckFileName(const std::string& path) {
    return path.empty() ? 1 : 0;
}

IoResult ReadSavestate(const std::string& path, Savestate& document, OpenedFile& opened) {
    if (path.empty()) {
        return Failure(IoError::NoPath, path);
    }
    Descriptor file = Open(path, O_RDONLY);
    if (!file.isOpen()) {
        return OpenFailure(path, errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return Failure(IoError::ExamineFailed, path, errno);
    }
    if (auto refusal = CheckRegular(info, path)) {
        return *refusal;
    }

    // Exactly the bytes the map covers: nothing from offset 1008 on is ever read. A file the
    // system reports as shorter is read as well, to tell a short file from one whose size the
    // system does not know (files under /proc report 0).
    std::array<std::uint8_t, kMinimumFileSize> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + got, bytes.size() - got);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure(IoError::ReadFailed, path, errno);
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    // Everything needed is in memory; a failing close of a read-only descriptor loses nothing.
    file.close();

    const auto reported = static_cast<long long>(info.st_size);
    if (reported < static_cast<long long>(kMinimumFileSize) &&
        static_cast<long long>(got) > reported) {
        return SizeFailure(IoError::SizeNotReported, path, reported);
    }
    if (got < bytes.size()) {
        return SizeFailure(reported >= static_cast<long long>(kMinimumFileSize)
                               ? IoError::EndedEarly
                               : IoError::TooShort,
                           path, static_cast<long long>(got));
    }

    Savestate fresh;
    ForEachBuffer(fresh, [&](std::size_t offset, std::span<std::uint8_t> buffer) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(),
                    buffer.begin());
    });
    document = fresh;
    opened = {IdentityOf(info), fresh};
    return {};
}

IoResult ReadSavestate(const std::string& path, Savestate& document) {
    OpenedFile ignored;
    return ReadSavestate(path, document, ignored);
}

IoResult WriteSavestate(const std::string& path, const Savestate& document, OpenedFile& opened,
                        const SaveSeam& seam) {
    if (path.empty()) {
        return Failure(IoError::NoPath, path);
    }
    // Never O_CREAT or O_TRUNC: a savestate is changed in place or not at all.
    Descriptor file = Open(path, O_RDWR);
    if (!file.isOpen()) {
        const int error = errno;
        if (error == EACCES || error == EPERM) {
            if (auto refusal = WhyNotWritable(path, opened)) {
                return *refusal;
            }
        }
        return OpenFailure(path, error);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return Failure(IoError::ExamineFailed, path, errno);
    }
    if (auto refusal = CheckRegular(info, path)) {
        return *refusal;
    }
    if (IdentityOf(info) != opened.identity) {
        return Failure(IoError::AnotherFile, path);
    }
    // Root may write any file; a savestate nobody may write is still left alone.
    if (!Writable(info)) {
        return Failure(IoError::ReadOnly, path);
    }
    if (info.st_size < static_cast<off_t>(kMinimumFileSize)) {
        return SizeFailure(IoError::TooShort, path, static_cast<long long>(info.st_size));
    }

    // What the ranges hold now, in the same open as the writes: another program's newer
    // savestate must not be overwritten with what the editor read before it.
    Savestate before;
    if (auto failure = ReadRanges(file, path, before)) {
        return *failure;
    }
    if (before != opened.held) {
        return Failure(IoError::ChangedUnderneath, path);
    }

    SavePass pass(file, seam, before);
    const auto ranges = RangesOf<const std::uint8_t>(document);
    IoResult outcome;
    for (std::size_t i = 0; i < ranges.size() && outcome; ++i) {
        if (const std::optional<int> error = pass.write(i, ranges[i])) {
            outcome = Failure(IoError::WriteFailed, path, *error);
        }
    }
    if (outcome) {
        if (const int error = pass.sync()) {
            outcome = Failure(IoError::SyncFailed, path, error);
        }
    }
    if (outcome) {
        file.keepSpare();
        if (const int error = pass.close()) {
            outcome = Failure(IoError::CloseFailed, path, error);
        }
    }
    if (!outcome) {
        outcome.restored = pass.restore(before);
    }
    opened.held = pass.model();
    return outcome;
}

} // namespace codec

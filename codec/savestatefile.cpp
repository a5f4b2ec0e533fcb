#include "codec/savestatefile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

namespace codec {

namespace {

// The first 1008 bytes of a file, of which the 76 ranges are the part that counts.
using Image = std::array<std::uint8_t, kMinimumFileSize>;

struct Stretch {
    std::size_t offset;
    std::size_t width;
    std::size_t end() const { return offset + width; }
};

// The 76 ranges in file order.
const std::vector<Stretch>& RangesInFileOrder() {
    static const std::vector<Stretch> ranges = [] {
        std::vector<Stretch> all;
        const Savestate layout;
        ForEachBuffer(layout, [&](std::size_t offset, std::span<const std::uint8_t> bytes) {
            all.push_back({offset, bytes.size()});
        });
        std::sort(all.begin(), all.end(),
                  [](const Stretch& a, const Stretch& b) { return a.offset < b.offset; });
        return all;
    }();
    return ranges;
}

// From the first range's first byte to the last range's last: what a save locks.
Stretch Spanned() {
    const auto& ranges = RangesInFileOrder();
    return {ranges.front().offset, ranges.back().end() - ranges.front().offset};
}

Image ImageOf(const Savestate& document) {
    Image image{};
    ForEachBuffer(document, [&](std::size_t offset, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    });
    return image;
}

Savestate DocumentOf(const Image& image) {
    Savestate document;
    ForEachBuffer(document, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                    bytes.begin());
    });
    return document;
}

bool SameRange(const Image& a, const Image& b, const Stretch& range) {
    const auto from = static_cast<std::ptrdiff_t>(range.offset);
    const auto to = static_cast<std::ptrdiff_t>(range.end());
    return std::equal(a.begin() + from, a.begin() + to, b.begin() + from);
}

// The ranges whose bytes differ between `have` and `want`, ranges that touch one another
// joined into one stretch: what a save writes, one write each.
std::vector<Stretch> ChangedRuns(const Image& have, const Image& want) {
    std::vector<Stretch> runs;
    bool extendable = false;
    for (const Stretch& range : RangesInFileOrder()) {
        if (SameRange(have, want, range)) {
            extendable = false;
            continue;
        }
        if (extendable && runs.back().end() == range.offset) {
            runs.back().width += range.width;
        } else {
            runs.push_back(range);
        }
        extendable = true;
    }
    return runs;
}

bool SameRanges(const Image& a, const Image& b) {
    const auto& ranges = RangesInFileOrder();
    return std::all_of(ranges.begin(), ranges.end(),
                       [&](const Stretch& range) { return SameRange(a, b, range); });
}

// Well-formed UTF-8 without NUL: what the window hands over for every name it can pass on
// unchanged, and what another platform's layer can turn into its own form of the name.
bool IsUtf8Name(const std::string& path) {
    std::size_t i = 0;
    while (i < path.size()) {
        const auto lead = static_cast<unsigned char>(path[i]);
        const std::size_t length = lead == 0           ? 0
                                   : lead < 0x80       ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > path.size()) {
            return false;
        }
        std::uint32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(path[i + k]);
            if ((next & 0xC0U) != 0x80U) {
                return false;
            }
            code = (code << 6) | (next & 0x3FU);
        }
        constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

IoResult Failure(IoError kind, const std::string& path, int error = 0) {
    IoResult result;
    result.kind = kind;
    result.error = error;
    result.path = path;
    return result;
}

IoResult SizeFailure(IoError kind, const std::string& path, std::uint64_t size) {
    IoResult result = Failure(kind, path);
    result.size = static_cast<long long>(size);
    return result;
}

std::optional<IoResult> CheckName(const std::string& path) {
    if (path.empty()) {
        return Failure(IoError::NoPath, path);
    }
    if (!IsUtf8Name(path)) {
        return Failure(IoError::NameNotText, path);
    }
    return std::nullopt;
}

// Looks at what the path names, opening nothing for reading or writing; only a regular file
// outside the kernel's file systems passes.
std::optional<IoResult> Inspect(const std::string& path, PlatformFile& file, FileStatus& info) {
    if (const int error = PlatformFile::Inspect(path, file)) {
        if (error == ENOENT || error == ENOTDIR) {
            return Failure(IoError::Missing, path);
        }
        return Failure(IoError::OpenFailed, path, error);
    }
    if (const int error = file.status(info)) {
        return Failure(IoError::ExamineFailed, path, error);
    }
    switch (info.kind) {
    case FileKind::Regular:
        // Reached through a name such as /proc/PID/fd/N, a removed file is no savestate anyone
        // can open again; nothing is read or written in it.
        if (info.links == 0) {
            return Failure(IoError::Nameless, path);
        }
        return std::nullopt;
    case FileKind::Folder:
        return Failure(IoError::Folder, path);
    case FileKind::Special:
        return Failure(IoError::NotRegular, path);
    case FileKind::System:
        return Failure(IoError::SystemFile, path);
    }
    return Failure(IoError::NotRegular, path);
}

// The inspected file opened for access; the error when it cannot be.
std::optional<IoResult> OpenInspected(PlatformFile& file, const std::string& path,
                                      bool forWriting) {
    if (const int error = file.open(forWriting)) {
        return Failure(error == ENOENT ? IoError::CannotReopen : IoError::OpenFailed, path,
                       error == ENOENT ? 0 : error);
    }
    return std::nullopt;
}

// Reads the first 1008 bytes; `got` tells how many there were.
std::optional<IoResult> ReadImage(const PlatformFile& file, const std::string& path, Image& into,
                                  std::size_t& got) {
    if (const int error = file.readAt(0, into, got)) {
        return Failure(IoError::ReadFailed, path, error);
    }
    return std::nullopt;
}

// `call` (0 or an error number) through `hook`, when there is one: 0, or the error number.
int ThroughSeam(const std::function<int(const FileStep&)>& hook, const std::function<int()>& call) {
    const FileStep real = [&] {
        const int error = call();
        errno = error;
        return error == 0 ? 0 : -1;
    };
    errno = 0;
    if ((hook ? hook(real) : real()) == 0) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

// One save's view of the open file: every step goes through the seam, and `model` follows what
// the first 1008 bytes hold from what the system reports, byte for byte.
class SavePass {
public:
    SavePass(PlatformFile& file, const SaveSeam& seam, const Image& model, std::string path)
        : file_(file), seam_(seam), model_(model), path_(std::move(path)) {}

    // Writes `run` of `from`, going on after short writes and interruptions. When saving, the
    // file must still be a savestate's length; when putting bytes back, long enough to hold
    // the run. Either way nothing makes it longer.
    std::optional<IoResult> write(const Stretch& run, const Image& from, bool restoring) {
        FileStatus now;
        if (const int error = file_.status(now)) {
            return Failure(IoError::ExamineFailed, path_, error);
        }
        if (now.size < (restoring ? run.end() : kMinimumFileSize)) {
            return SizeFailure(IoError::CutShort, path_, now.size);
        }
        const std::uint64_t checkedSize = now.size;
        // Another program's bytes in a range still to be written are not written over.
        if (!restoring) {
            Image current{};
            std::size_t got = 0;
            const auto slot = std::span(current).subspan(run.offset, run.width);
            if (file_.readAt(run.offset, slot, got) != 0 || got != run.width ||
                !SameRange(current, model_, run)) {
                return Failure(IoError::ChangedWhileSaving, path_);
            }
        }
        const WriteStep real = [this](std::span<const std::uint8_t> part, std::size_t at) -> long {
            std::size_t taken = 0;
            if (const int error = file_.writeAt(at, part, taken)) {
                errno = error;
                return -1;
            }
            return static_cast<long>(taken);
        };
        const auto bytes = std::span(from).subspan(run.offset, run.width);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const std::span<const std::uint8_t> rest = bytes.subspan(done);
            const std::size_t at = run.offset + done;
            const long written = RetryInterrupted([&] {
                errno = 0;
                return seam_.write ? seam_.write(rest, at, real) : real(rest, at);
            });
            if (written < 0) {
                return Failure(IoError::WriteFailed, path_, errno != 0 ? errno : EIO);
            }
            // Took nothing, or claimed more than it was given.
            if (written == 0 || static_cast<std::size_t>(written) > rest.size()) {
                return Failure(IoError::WriteFailed, path_, 0);
            }
            const auto count = static_cast<std::size_t>(written);
            std::copy_n(rest.begin(), count, model_.begin() + static_cast<std::ptrdiff_t>(at));
            done += count;
        }
        return restoring ? std::nullopt : grownOrCut(run, checkedSize);
    }

    // 0, or the errno of the failed sync.
    int sync() {
        const FileStep real = [this] { return Status(file_.flush()); };
        return Result(seam_.sync ? seam_.sync(real) : real());
    }

    // 0, or the errno of the failed close. The spare, if any, then takes the handle's place,
    // to put bytes back through.
    int close() {
        const FileStep real = [this] {
            const int error = file_.close();
            file_ = std::move(spare_);
            return Status(error);
        };
        return Result(seam_.close ? seam_.close(real) : real());
    }

    // close(2) releases the descriptor even when it fails; the duplicate is what the earlier
    // bytes are then written back through. A duplicate is not another open of the file.
    void keepSpare() { file_.duplicate(spare_); }

    // Writes `earlier` back into every range that still holds what this save wrote there, ranges
    // that touch one another as one write, then syncs and closes. A range that holds another
    // program's bytes by now is left as it is and named in `into.others`; one beyond the end of
    // a file cut short, or among the zeros a cut left, has nothing to put back. true when each
    // step succeeded, so that no new byte is left; a write that failed names its run in
    // `into.stillNew`.
    bool restore(const Image& earlier, IoResult& into) {
        Image now{};
        std::size_t got = 0;
        if (file_.readAt(0, now, got) != 0) {
            // Nothing tells what is there: every range written is taken to hold this save's bytes.
            now = model_;
            got = now.size();
        }
        std::vector<Stretch> ours;
        for (Stretch range : RangesInFileOrder()) {
            std::size_t limit = got;
            if (into.zeroed.width > 0 && range.offset < into.zeroed.end() &&
                range.end() > into.zeroed.offset) {
                limit = std::min(limit, into.zeroed.offset);
            }
            if (range.offset >= limit) {
                continue;
            }
            range.width = std::min(range.end(), limit) - range.offset;
            if (SameRange(model_, earlier, range)) {
                continue;
            }
            if (!SameRange(now, model_, range)) {
                if (!SameRange(now, earlier, range)) {
                    AddRange(into.others, range);
                }
                continue;
            }
            if (!ours.empty() && ours.back().end() == range.offset) {
                ours.back().width += range.width;
            } else {
                ours.push_back(range);
            }
        }
        bool ok = true;
        for (const Stretch& run : ours) {
            if (write(run, earlier, true)) {
                AddRange(into.stillNew, run);
                ok = false;
            }
        }
        ok = sync() == 0 && ok;
        return close() == 0 && ok;
    }

    // After the sync: the path still names the file written, it has a name at all, its size
    // is `size`, and its ranges hold what was written. Nothing, or what is known instead.
    std::optional<IoResult> verify(std::uint64_t size) const {
        FileStatus written;
        if (const int error = file_.status(written)) {
            return Failure(IoError::ExamineFailed, path_, error);
        }
        PlatformFile named;
        FileStatus there;
        if (written.links == 0 || PlatformFile::Inspect(path_, named) != 0 ||
            named.status(there) != 0 || there.identity != written.identity) {
            return Failure(IoError::NoLongerThere, path_);
        }
        Image now{};
        std::size_t got = 0;
        // Grown meanwhile (another program appended) is no conflict; shorter is.
        if (written.size < size || file_.readAt(0, now, got) != 0 || got != now.size() ||
            !SameRanges(now, model_)) {
            return Failure(IoError::ChangedWhileSaving, path_);
        }
        return std::nullopt;
    }

    const Image& model() const { return model_; }

private:
    static void AddRange(std::vector<ByteRange>& ranges, const Stretch& range) {
        if (!ranges.empty() && ranges.back().end() == range.offset) {
            ranges.back().width += range.width;
        } else {
            ranges.push_back({range.offset, range.width});
        }
    }

    // After writing `run`: a file cut short between the check and the write is grown back by
    // the write up to the run's end, with zeros from where it was cut; one cut after the write
    // is merely shorter. A cut to below the run's start shows as zeros just before it where the
    // file held other bytes.
    std::optional<IoResult> grownOrCut(const Stretch& run, std::uint64_t checkedSize) const {
        FileStatus after;
        if (file_.status(after) != 0 || (after.size >= checkedSize && after.size != run.end())) {
            return std::nullopt; // what the status cannot tell, the checks after the sync do
        }
        Image now{};
        std::size_t got = 0;
        const auto below = std::span(now).first(run.offset);
        std::size_t from = run.offset;
        if (file_.readAt(0, below, got) == 0 && got == below.size()) {
            while (from > 0 && now[from - 1] == 0) {
                --from;
            }
            while (from < run.offset && model_[from] == 0) {
                ++from;
            }
        }
        if (after.size == run.end() && from < run.offset) {
            IoResult grown = SizeFailure(IoError::GrewBack, path_, after.size);
            grown.zeroed = {from, run.offset - from};
            return grown;
        }
        if (after.size < checkedSize) {
            return SizeFailure(IoError::CutShort, path_, after.size);
        }
        return std::nullopt;
    }

    static int Status(int error) {
        errno = error;
        return error == 0 ? 0 : -1;
    }
    static int Result(int status) {
        if (status == 0) {
            return 0;
        }
        return errno != 0 ? errno : EIO;
    }

    PlatformFile& file_;
    PlatformFile spare_;
    const SaveSeam& seam_;
    Image model_;
    std::string path_;
};

} // namespace

int CheckFileName(const std::string& path) {
    return path.empty() ? 1 : 0;
}

IoResult ReadSavestate(const std::string& path, Savestate& document, OpenedFile& opened) {
    if (auto refusal = CheckName(path)) {
        return *refusal;
    }
    PlatformFile file;
    FileStatus info;
    if (auto refusal = Inspect(path, file, info)) {
        return *refusal;
    }
    if (auto refusal = OpenInspected(file, path, false)) {
        return *refusal;
    }

    // Exactly the bytes the map covers: nothing from offset 1008 on is ever read. A file the
    // system reports as shorter is read as well, to tell a short file from one whose size the
    // system does not know.
    Image bytes{};
    std::size_t got = 0;
    if (auto failure = ReadImage(file, path, bytes, got)) {
        return *failure;
    }
    FileStatus after;
    if (const int error = file.status(after)) {
        return Failure(IoError::ExamineFailed, path, error);
    }
    // Everything needed is in memory; a failing close of a read-only handle loses nothing.
    file.close();

    if (after.size != info.size) {
        return Failure(IoError::ChangedSize, path);
    }
    if (info.size < kMinimumFileSize && got > info.size) {
        return SizeFailure(IoError::SizeNotReported, path, info.size);
    }
    if (got < bytes.size()) {
        return SizeFailure(info.size >= kMinimumFileSize ? IoError::EndedEarly : IoError::TooShort,
                           path, got);
    }
    document = DocumentOf(bytes);
    opened = {info.identity, document, false};
    return {};
}

IoResult ReadSavestate(const std::string& path, Savestate& document) {
    OpenedFile ignored;
    return ReadSavestate(path, document, ignored);
}

IoResult WriteSavestate(const std::string& path, const Savestate& document, OpenedFile& opened,
                        const SaveSeam& seam) {
    if (auto refusal = CheckName(path)) {
        return *refusal;
    }
    PlatformFile file;
    FileStatus info;
    if (auto refusal = Inspect(path, file, info)) {
        return *refusal;
    }
    if (info.identity != opened.identity) {
        return Failure(IoError::AnotherFile, path);
    }
    // Root may write any file; a savestate nobody may write is still left alone.
    if (!info.writable) {
        return Failure(IoError::ReadOnly, path);
    }
    // Never created or truncated: a savestate is changed in place or not at all.
    if (auto refusal = OpenInspected(file, path, true)) {
        return *refusal;
    }
    // Held until the last handle is closed, so a second editor finds this one's bytes.
    const Stretch locked = Spanned();
    if (const int error = ThroughSeam(
            seam.lock, [&] { return file.lock(locked.offset, locked.width, seam.lockPatience); })) {
        return Failure(error == EAGAIN ? IoError::Locked : IoError::LockFailed, path,
                       error == EAGAIN ? 0 : error);
    }
    if (const int error = ThroughSeam(seam.status, [&] { return file.status(info); })) {
        return Failure(IoError::ExamineFailed, path, error);
    }
    if (info.size < kMinimumFileSize) {
        return SizeFailure(IoError::TooShort, path, info.size);
    }

    // What the ranges hold now, in the same open as the writes: another program's newer
    // savestate must not be overwritten with what the editor read before it.
    Image before{};
    std::size_t got = 0;
    if (const int error = ThroughSeam(seam.read, [&] { return file.readAt(0, before, got); })) {
        return Failure(IoError::ReadFailed, path, error);
    }
    if (got < before.size()) {
        return SizeFailure(IoError::EndedEarly, path, got);
    }
    if (DocumentOf(before) != opened.held) {
        return Failure(IoError::ChangedUnderneath, path);
    }

    SavePass pass(file, seam, before, path);
    const Image wanted = ImageOf(document);
    const std::vector<Stretch> runs = ChangedRuns(before, wanted);
    IoResult outcome;
    for (const Stretch& run : runs) {
        if (auto failure = pass.write(run, wanted, false)) {
            outcome = *failure;
            break;
        }
    }
    if (outcome && !runs.empty()) {
        if (const int error = pass.sync()) {
            outcome = Failure(IoError::SyncFailed, path, error);
        }
    }
    // Someone else's bytes may be in the file now: nothing is put back over them.
    bool putBack = !outcome && outcome.kind != IoError::ChangedWhileSaving;
    if (outcome) {
        if (auto failure = pass.verify(info.size)) {
            outcome = *failure;
        }
    }
    if (outcome || !putBack) {
        pass.keepSpare();
        if (const int error = pass.close(); error != 0 && outcome) {
            outcome = Failure(IoError::CloseFailed, path, error);
            putBack = true;
        }
    }
    outcome.earlierFailure = opened.mixed;
    if (putBack) {
        outcome.restored = pass.restore(before, outcome);
    }
    opened.held = DocumentOf(pass.model());
    // Whether the file is still as it was opened or last saved, for the next save's message.
    const bool othersBytes = outcome.kind == IoError::NoLongerThere ||
                             outcome.kind == IoError::ChangedWhileSaving ||
                             outcome.kind == IoError::GrewBack || !outcome.others.empty();
    opened.mixed = !outcome && (opened.mixed || othersBytes || pass.model() != before);
    return outcome;
}

} // namespace codec

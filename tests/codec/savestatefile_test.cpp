#include "codec/savestatefile.h"
#include "testsupport.h"

#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace codec::test {
namespace {

namespace fs = std::filesystem;

TEST(Layout, BuffersSitAtTheTypedFieldRanges) {
    Savestate document;
    std::vector<Range> walked;
    ForEachBuffer(document, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
        walked.push_back({offset, bytes.size()});
    });
    EXPECT_EQ(walked, FieldRanges());
    EXPECT_EQ(walked.size(), 76u);

    const auto& stats = kCharacterBuffers[static_cast<std::size_t>(CharacterBuffer::StatBytes)];
    EXPECT_EQ(RegionBase(stats.region, 2) + stats.offset, 336u);
}

TEST(Layout, CheckFileNameFlagsOnlyTheEmptyPath) {
    EXPECT_EQ(CheckFileName(""), 1);
    EXPECT_EQ(CheckFileName(" "), 0);
    EXPECT_EQ(CheckFileName("/x/y.sav"), 0);
}

// A document no read or failed call would produce, to see that a refusal leaves it alone.
Savestate Sentinel() {
    Savestate document;
    std::uint8_t next = 0x5A;
    ForEachBuffer(document, [&](std::size_t, std::span<std::uint8_t> bytes) {
        for (auto& b : bytes) {
            b = next++;
        }
    });
    return document;
}

class SavestateFileTest : public ScratchDirTest {
protected:
    std::string MakeFile(const std::string& name, std::size_t size) {
        const std::string path = PathOf(name);
        WriteFile(path, RandomBytes(size, rng));
        return path;
    }

    // What an Open of `path` leaves for the next save.
    static OpenedFile Opened(const std::string& path) {
        Savestate document;
        OpenedFile opened;
        EXPECT_TRUE(ReadSavestate(path, document, opened)) << path;
        return opened;
    }

    static std::vector<Range> Ranges() { return FieldRanges(); }

    // A document that differs from `file` in every byte of every range, so that a save writes
    // each run of touching ranges.
    Savestate Differing(const std::string& path) {
        Bytes bytes = ReadFile(path);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(b ^ (1 + rng() % 255));
        }
        return DocumentFrom(bytes);
    }

    std::mt19937 rng{1008};
};

// The runs of ranges that touch one another, in file order: one write each.
std::vector<Range> Runs() {
    std::vector<Range> ranges = FieldRanges();
    std::sort(ranges.begin(), ranges.end(),
              [](const Range& a, const Range& b) { return a.offset < b.offset; });
    std::vector<Range> runs;
    for (const Range& range : ranges) {
        if (!runs.empty() && runs.back().offset + runs.back().width == range.offset) {
            runs.back().width += range.width;
        } else {
            runs.push_back(range);
        }
    }
    return runs;
}

TEST_F(SavestateFileTest, ReadsEveryBufferFromItsOffsetAndLeavesTheFileAlone) {
    const std::string path = MakeFile("exact.sav", 1008);
    const Bytes before = ReadFile(path);

    Savestate document = Sentinel();
    const IoResult result = ReadSavestate(path, document);
    ASSERT_TRUE(result) << static_cast<int>(result.kind);
    EXPECT_EQ(document, DocumentFrom(before));
    EXPECT_EQ(document.character(2)[CharacterBuffer::StatBytes][0], before[336]);
    EXPECT_EQ(document.character(4)[CharacterBuffer::MagicPointBytes][15], before[1007]);
    EXPECT_EQ(document.character(3)[CharacterBuffer::LevelCode][0], before[422]);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(SavestateFileTest, BytesFromOffset1008OnMakeNoDifference) {
    const std::string exact = MakeFile("exact.sav", 1008);
    Bytes longer = ReadFile(exact);
    const Bytes tail = RandomBytes(3000, rng);
    longer.insert(longer.end(), tail.begin(), tail.end());
    const std::string longPath = PathOf("long.sav");
    WriteFile(longPath, longer);

    Savestate fromExact, fromLong = Sentinel();
    ASSERT_TRUE(ReadSavestate(exact, fromExact));
    ASSERT_TRUE(ReadSavestate(longPath, fromLong));
    EXPECT_EQ(fromLong, fromExact);
    EXPECT_EQ(ReadFile(longPath), longer);
}

TEST_F(SavestateFileTest, ReadRefusesWhatIsNoSavestate) {
    struct Case {
        const char* label;
        std::function<std::string()> make; // returns the path to read
        IoError kind;
        int error = 0;
        long long size = 0;
    } const cases[] = {
        {"empty path", [] { return std::string(); }, IoError::NoPath},
        {"missing", [&] { return PathOf("none.sav"); }, IoError::Missing},
        {"missing folder", [&] { return PathOf("nowhere/x.sav"); }, IoError::Missing},
        {"path through a file", [&] { return MakeFile("plain.sav", 1008) + "/x"; },
         IoError::Missing},
        {"dangling link",
         [&] {
             fs::create_symlink(PathOf("gone.sav"), PathOf("link.sav"));
             return PathOf("link.sav");
         },
         IoError::Missing},
        {"folder",
         [&] {
             fs::create_directory(PathOf("folder.sav"));
             return PathOf("folder.sav");
         },
         IoError::Folder},
        {"fifo",
         [&] {
             EXPECT_EQ(::mkfifo(PathOf("pipe.sav").c_str(), 0600), 0);
             return PathOf("pipe.sav");
         },
         IoError::NotRegular},
        {"link loop",
         [&] {
             fs::create_symlink(PathOf("loop.sav"), PathOf("loop.sav"));
             return PathOf("loop.sav");
         },
         IoError::OpenFailed, ELOOP},
        {"500 bytes", [&] { return MakeFile("short.sav", 500); }, IoError::TooShort, 0, 500},
        {"1007 bytes", [&] { return MakeFile("almost.sav", 1007); }, IoError::TooShort, 0, 1007},
        {"empty file", [&] { return MakeFile("empty.sav", 0); }, IoError::TooShort, 0, 0},
        // Whatever its size, a file of the kernel is never taken for a savestate.
        {"kernel file", [] { return std::string("/proc/self/maps"); }, IoError::SystemFile},
        {"not UTF-8", [&] { return MakeFile("caf\xE9.sav", 1008); }, IoError::NameNotText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = c.make();
        Savestate document = Sentinel();
        OpenedFile opened{{7, 7}, Sentinel()};
        const IoResult result = ReadSavestate(path, document, opened);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.size, c.size);
        EXPECT_EQ(result.path, path);
        EXPECT_EQ(document, Sentinel());
        EXPECT_EQ(opened.identity, (FileIdentity{7, 7}));
        EXPECT_EQ(opened.held, Sentinel());
    }
    EXPECT_FALSE(fs::exists(PathOf("none.sav")));
    EXPECT_EQ(fs::file_size(PathOf("short.sav")), 500u);
}

TEST_F(SavestateFileTest, ReadRecordsWhichFileItReadAndWhatItHeld) {
    const std::string target = MakeFile("target.sav", 1100);
    const std::string link = PathOf("link.sav");
    fs::create_symlink(target, link);
    Savestate document;
    OpenedFile opened;
    ASSERT_TRUE(ReadSavestate(link, document, opened));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(opened.identity, (FileIdentity{info.st_dev, info.st_ino}));
    EXPECT_EQ(opened.held, document);
    EXPECT_EQ(document, DocumentFrom(ReadFile(target)));
}

TEST_F(SavestateFileTest, ReadRefusesAFileItMayNotRead) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    const std::string path = MakeFile("locked.sav", 1008);
    fs::permissions(path, fs::perms::none);
    Savestate document = Sentinel();
    const IoResult result = ReadSavestate(path, document);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.kind, IoError::OpenFailed);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(document, Sentinel());
}

// The file as a write of `document` must leave it: every field range holds the document's
// bytes, every other byte what was there.
Bytes Overlaid(Bytes file, const Savestate& document) {
    const std::vector<Range> ranges = FieldRanges();
    std::size_t next = 0;
    ForEachBuffer(document, [&](std::size_t, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(),
                  file.begin() + static_cast<long>(ranges[next++].offset));
    });
    return file;
}

TEST_F(SavestateFileTest, WriteChangesOnlyTheFieldRanges) {
    for (const std::size_t size : {std::size_t{1008}, std::size_t{2500}}) {
        SCOPED_TRACE(size);
        const std::string path = MakeFile("save" + std::to_string(size) + ".sav", size);
        const Bytes before = ReadFile(path);
        OpenedFile opened = Opened(path);
        const Savestate document = DocumentFrom(RandomBytes(1008, rng));

        const IoResult result = WriteSavestate(path, document, opened);
        ASSERT_TRUE(result) << static_cast<int>(result.kind);
        const Bytes after = ReadFile(path);
        EXPECT_EQ(after, Overlaid(before, document));
        EXPECT_EQ(opened.held, document);

        // The gaps between the ranges, spelled out: inventory 0-27, 31-32, 60-255, then in
        // each record.
        const std::vector<bool> mask = FieldMask(size);
        std::vector<std::size_t> untouched{31, 32};
        for (std::size_t n = 0; n < 4; ++n) {
            for (std::size_t rel : {6, 14, 15, 21, 32, 33, 34, 35, 36, 37}) {
                untouched.push_back(256 + 64 * n + rel);
            }
            for (std::size_t rel = 39; rel < 64; ++rel) {
                untouched.push_back(256 + 64 * n + rel);
            }
            for (std::size_t rel = 48; rel < 64; ++rel) {
                untouched.push_back(768 + 64 * n + rel);
            }
        }
        for (const std::size_t offset : untouched) {
            if (offset >= size) {
                continue; // character 4's magic record runs past a 1008-byte file
            }
            EXPECT_FALSE(mask[offset]) << offset;
            EXPECT_EQ(after[offset], before[offset]) << offset;
        }
    }
}

TEST_F(SavestateFileTest, WriteFollowsALinkToTheSavestate) {
    const std::string target = MakeFile("target.sav", 1100);
    const std::string link = PathOf("link.sav");
    fs::create_symlink(target, link);
    const Bytes before = ReadFile(target);
    OpenedFile opened = Opened(link);
    const Savestate document = DocumentFrom(RandomBytes(1008, rng));
    ASSERT_TRUE(WriteSavestate(link, document, opened));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), Overlaid(before, document));
}

TEST_F(SavestateFileTest, WriteRefusesAFileThatChangedSinceItWasRead) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> change;
        IoError kind;
        int error = 0;
        long long size = 0;
    } const cases[] = {
        {"removed", [](const std::string& p) { fs::remove(p); }, IoError::Missing},
        {"replaced by a folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         IoError::Folder},
        {"replaced by a fifo",
         [](const std::string& p) {
             fs::remove(p);
             EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         IoError::NotRegular},
        {"replaced by a link loop",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_symlink(p, p);
         },
         IoError::OpenFailed, ELOOP},
        {"truncated to 1000 bytes", [](const std::string& p) { fs::resize_file(p, 1000); },
         IoError::TooShort, 0, 1000},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = MakeFile("changed" + std::to_string(number++) + ".sav", 1500);
        OpenedFile opened = Opened(path);
        c.change(path);
        std::error_code ignored;
        const bool regular = fs::is_regular_file(path, ignored);
        const Bytes before = regular ? ReadFile(path) : Bytes{};

        const IoResult result = WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)), opened);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.size, c.size);
        EXPECT_EQ(result.path, path);
        if (regular) {
            EXPECT_EQ(ReadFile(path), before);
        } else {
            EXPECT_FALSE(fs::is_regular_file(path, ignored)) << "a file was created";
        }
    }
}

// Runs as root and, through codec.permissions-unprivileged, as another user: the mode decides.
TEST_F(SavestateFileTest, WriteRefusesAReadOnlyFile) {
    const std::string path = MakeFile("readonly.sav", 1008);
    OpenedFile opened = Opened(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Bytes before = ReadFile(path);
    const IoResult result = WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)), opened);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.kind, IoError::ReadOnly);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(ReadFile(path), before);
}

// A seam that lets each step through to the real one, except those `fails` picks: the write
// with that call number, or every call from one on, sync, close.
struct Faults {
    int failWrite = -1;            // the call number of the write that fails
    bool writesStayFailed = false; // every write from failWrite on fails
    std::size_t partBefore = 0;    // bytes of the failing write that do reach the file first
    int writeError = EIO;
    int failSync = -1; // the call number of the sync that fails
    int failClose = -1;

    int writes = 0, syncs = 0, closes = 0;
    std::vector<char> steps; // 'w', 's', 'c' in the order the writer took them

    SaveSeam Seam() {
        SaveSeam seam;
        seam.write = [this](std::span<const std::uint8_t> bytes, std::size_t offset,
                            const WriteStep& real) -> long {
            steps.push_back('w');
            const int call = writes++;
            if (call == failWrite || (writesStayFailed && failWrite >= 0 && call > failWrite)) {
                if (partBefore > 0 && call == failWrite) {
                    // Part of the range lands, then the next call for the rest fails.
                    failWrite = writes;
                    return real(bytes.first(std::min(std::exchange(partBefore, 0), bytes.size())),
                                offset);
                }
                errno = writeError;
                return -1;
            }
            return real(bytes, offset);
        };
        seam.sync = [this](const FileStep& real) {
            steps.push_back('s');
            if (syncs++ == failSync) {
                errno = EIO;
                return -1;
            }
            return real();
        };
        seam.close = [this](const FileStep& real) {
            steps.push_back('c');
            if (closes++ == failClose) {
                // As Linux does: the descriptor is gone all the same.
                real();
                errno = EIO;
                return -1;
            }
            return real();
        };
        return seam;
    }
};

std::size_t OpenDescriptors() {
    const auto entries = fs::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(fs::begin(entries), fs::end(entries)));
}

TEST_F(SavestateFileTest, StepsOfASaveRunInOrderThroughTheSeam) {
    const std::string path = MakeFile("steps.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    const Savestate document = Differing(path);
    Faults faults;
    const std::size_t descriptors = OpenDescriptors();
    ASSERT_TRUE(WriteSavestate(path, document, opened, faults.Seam()));
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor outlived the save";
    // Every range changed: one write for each run of ranges that touch one another.
    ASSERT_EQ(Runs().size(), 26u);
    std::vector<char> expected(Runs().size(), 'w');
    expected.push_back('s');
    expected.push_back('c');
    EXPECT_EQ(faults.steps, expected);
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

// Every way a save can go wrong once the file has been read. Each row leaves the file byte for
// byte as it was before the save (or as another program left it), says so, and a save after
// the fault is gone (and, where the file is another one now, after reading it again) writes the
// whole document.
TEST_F(SavestateFileTest, SaveFaultsLeaveTheFileAsItWas) {
    struct Case {
        const char* label;
        // Sets the fault up on the read file at `path`; may fill `faults`.
        std::function<void(const std::string& path, Faults& faults)> fault;
        IoError kind;
        int error;
        bool restored;
        // Takes the fault away; returns true when the file must be read again first.
        std::function<bool(const std::string& path)> mend;
    };
    const auto none = [](const std::string&) { return false; };
    const auto reread = [](const std::string&) { return true; };
    const std::string other = PathOf("other.sav");
    const auto makeOther = [&] { WriteFile(other, RandomBytes(1300, rng)); };
    const Case cases[] = {
        {"first write fails", [](const std::string&, Faults& f) { f.failWrite = 0; },
         IoError::WriteFailed, EIO, true, none},
        {"middle write fails",
         [](const std::string&, Faults& f) {
             f.failWrite = 13;
             f.writeError = ENOSPC;
         },
         IoError::WriteFailed, ENOSPC, true, none},
        {"last write fails", [](const std::string&, Faults& f) { f.failWrite = 25; },
         IoError::WriteFailed, EIO, true, none},
        {"a run lands in part, then fails",
         [](const std::string&, Faults& f) {
             f.failWrite = 25; // character 4's spells and magic points, 48 bytes
             f.partBefore = 5;
         },
         IoError::WriteFailed, EIO, true, none},
        {"fsync fails", [](const std::string&, Faults& f) { f.failSync = 0; }, IoError::SyncFailed,
         EIO, true, none},
        {"close fails", [](const std::string&, Faults& f) { f.failClose = 0; },
         IoError::CloseFailed, EIO, true, none},
        {"changed underneath inside a range",
         [](const std::string& p, Faults&) {
             Bytes now = ReadFile(p);
             now[Ranges()[40].offset] ^= 0x01; // character 2's strength and the like
             WriteFile(p, now);
         },
         IoError::ChangedUnderneath, 0, false, reread},
        {"changed in the last byte of the last range",
         [](const std::string& p, Faults&) {
             Bytes now = ReadFile(p);
             now[1007] ^= 0x80;
             WriteFile(p, now);
         },
         IoError::ChangedUnderneath, 0, false, reread},
        {"replaced by another file",
         [&](const std::string& p, Faults&) {
             makeOther();
             fs::rename(other, p);
         },
         IoError::AnotherFile, 0, false, reread},
        {"replaced by a link to another file",
         [&](const std::string& p, Faults&) {
             makeOther();
             fs::remove(p);
             fs::create_symlink(other, p);
         },
         IoError::AnotherFile, 0, false, reread},
        {"mode 0444",
         [](const std::string& p, Faults&) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read |
                                    fs::perms::others_read);
         },
         IoError::ReadOnly, 0, false,
         [](const std::string& p) {
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
             return false;
         }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = MakeFile("fault" + std::to_string(number++) + ".sav", 1200);
        OpenedFile opened = Opened(path);
        const OpenedFile asRead = opened;
        const Savestate document = Differing(path);
        Faults faults;
        c.fault(path, faults);
        const Bytes before = ReadFile(path);

        const std::size_t descriptors = OpenDescriptors();
        const IoResult result = WriteSavestate(path, document, opened, faults.Seam());
        EXPECT_EQ(OpenDescriptors(), descriptors) << "a descriptor outlived the save";
        EXPECT_FALSE(result);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.restored, c.restored);
        EXPECT_EQ(result.path, path);
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(opened.held, asRead.held);
        if (c.restored) {
            // What was put back is synced before the file is closed.
            ASSERT_GE(faults.steps.size(), 2u);
            EXPECT_EQ(faults.steps[faults.steps.size() - 2], 's');
            EXPECT_EQ(faults.steps.back(), 'c');
        } else {
            EXPECT_EQ(faults.writes, 0) << "a refused save wrote";
        }

        if (c.mend(path)) {
            Savestate fresh;
            ASSERT_TRUE(ReadSavestate(path, fresh, opened));
        }
        const Bytes now = ReadFile(path);
        const IoResult retried = WriteSavestate(path, document, opened);
        ASSERT_TRUE(retried) << static_cast<int>(retried.kind);
        EXPECT_EQ(ReadFile(path), Overlaid(now, document));
    }
}

// A change another program made outside every range is no conflict: it is kept, and the
// ranges get the document.
TEST_F(SavestateFileTest, AChangeOutsideTheRangesIsKept) {
    const std::string path = MakeFile("outside.sav", 1500);
    OpenedFile opened = Opened(path);
    Bytes changed = ReadFile(path);
    const std::vector<bool> mask = FieldMask(changed.size());
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (!mask[i]) {
            changed[i] ^= 0x5A;
        }
    }
    WriteFile(path, changed);
    const Savestate document = DocumentFrom(RandomBytes(1008, rng));
    const IoResult result = WriteSavestate(path, document, opened);
    ASSERT_TRUE(result) << static_cast<int>(result.kind);
    EXPECT_EQ(ReadFile(path), Overlaid(changed, document));
}

// After a save the file holds what the editor wrote: the next save of the same document, or of
// one changed again, needs no new read.
TEST_F(SavestateFileTest, SavingTwiceNeedsNoNewRead) {
    const std::string path = MakeFile("twice.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    Savestate document = DocumentFrom(RandomBytes(1008, rng));
    ASSERT_TRUE(WriteSavestate(path, document, opened));
    document.character(3)[CharacterBuffer::StatBytes][0] ^= 0xFF;
    ASSERT_TRUE(WriteSavestate(path, document, opened));
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

// When putting the earlier bytes back fails as well, the message must not claim the file is as
// before; what reached the file is still known, so the save can be retried without a new read.
TEST_F(SavestateFileTest, AFailedRestoreIsReportedAndTheRetryStillWorks) {
    const std::string path = MakeFile("stuck.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    const Savestate document = Differing(path);
    Faults faults;
    faults.failWrite = 13;
    faults.writesStayFailed = true;

    const IoResult result = WriteSavestate(path, document, opened, faults.Seam());
    EXPECT_EQ(result.kind, IoError::WriteFailed);
    EXPECT_FALSE(result.restored);
    EXPECT_FALSE(result.earlierFailure);
    const Bytes after = ReadFile(path);
    const Bytes wanted = Overlaid(before, document);
    const std::vector<Range> runs = Runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        for (std::size_t k = runs[i].offset; k < runs[i].offset + runs[i].width; ++k) {
            ASSERT_EQ(after[k], i < 13 ? wanted[k] : before[k]) << k;
        }
    }
    EXPECT_EQ(opened.held, DocumentFrom(after));
    EXPECT_TRUE(opened.mixed);

    // A later failure that puts back what it wrote leaves the file as the earlier one left it,
    // not as it was opened, and says so.
    Faults once;
    once.failWrite = 0;
    const IoResult second = WriteSavestate(path, document, opened, once.Seam());
    EXPECT_EQ(second.kind, IoError::WriteFailed);
    EXPECT_TRUE(second.restored);
    EXPECT_TRUE(second.earlierFailure);
    EXPECT_EQ(ReadFile(path), after);

    ASSERT_TRUE(WriteSavestate(path, document, opened));
    EXPECT_EQ(ReadFile(path), wanted);
    EXPECT_FALSE(opened.mixed);
    Savestate again = document;
    again.character(1)[CharacterBuffer::LevelCode][0] ^= 1;
    once = Faults{};
    once.failWrite = 0;
    const IoResult third = WriteSavestate(path, again, opened, once.Seam());
    EXPECT_TRUE(third.restored);
    EXPECT_FALSE(third.earlierFailure);
}

TEST_F(SavestateFileTest, ShortAndInterruptedWritesAreCarriedOn) {
    const std::string path = MakeFile("slow.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    const Savestate document = DocumentFrom(RandomBytes(1008, rng));
    bool interrupt = true;
    // Every other call is interrupted; the others take a single byte.
    SaveSeam trickle;
    trickle.write = [&](std::span<const std::uint8_t> bytes, std::size_t offset,
                        const WriteStep& real) -> long {
        interrupt = !interrupt;
        if (!interrupt) {
            errno = EINTR;
            return -1;
        }
        return real(bytes.first(1), offset);
    };
    const IoResult result = WriteSavestate(path, document, opened, trickle);
    ASSERT_TRUE(result) << static_cast<int>(result.kind);
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

TEST_F(SavestateFileTest, AWriteThatTakesNothingFailsWithoutAnErrorNumber) {
    const std::string path = MakeFile("stalled.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    for (const long claimed : {0L, 1000L}) {
        SCOPED_TRACE(claimed);
        int calls = 0;
        SaveSeam seam;
        seam.write = [&](std::span<const std::uint8_t>, std::size_t, const WriteStep&) {
            return ++calls > 100 ? -1L : claimed;
        };
        const IoResult result =
            WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)), opened, seam);
        EXPECT_EQ(result.kind, IoError::WriteFailed);
        EXPECT_EQ(result.error, 0);
        EXPECT_TRUE(result.restored);
        EXPECT_EQ(calls, 1) << "writing went on after the failure";
        EXPECT_EQ(ReadFile(path), before);
    }
}

// A save writes only the ranges that changed, touching ranges as one write.
TEST_F(SavestateFileTest, ASaveWritesEachChangedRunOnce) {
    struct Case {
        const char* label;
        std::function<void(Savestate&)> edit;
        int writes;
    } const cases[] = {
        {"nothing changed", [](Savestate&) {}, 0},
        {"one field", [](Savestate& d) { d.character(2)[CharacterBuffer::StatBytes][0] ^= 1; }, 1},
        {"class, condition and name, side by side",
         [](Savestate& d) {
             d.character(1)[CharacterBuffer::ClassCode][0] ^= 1;
             d.character(1)[CharacterBuffer::ConditionCode][0] ^= 1;
             d.character(1)[CharacterBuffer::NameBytes][3] ^= 1;
         },
         1},
        {"spells and magic points, side by side",
         [](Savestate& d) {
             d.character(4)[CharacterBuffer::SpellBytes][0] ^= 1;
             d.character(4)[CharacterBuffer::MagicPointBytes][15] ^= 1;
         },
         1},
        {"two fields with a gap between",
         [](Savestate& d) {
             d.character(3)[CharacterBuffer::StatBytes][0] ^= 1;
             d.character(3)[CharacterBuffer::LevelCode][0] ^= 1;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = MakeFile("count.sav", 1008);
        OpenedFile opened = Opened(path);
        const Bytes before = ReadFile(path);
        Savestate document = opened.held;
        c.edit(document);
        Faults faults;
        ASSERT_TRUE(WriteSavestate(path, document, opened, faults.Seam()));
        EXPECT_EQ(faults.writes, c.writes);
        EXPECT_EQ(ReadFile(path), Overlaid(before, document));
    }
}

// Steps another program takes while a save is between its writes.
class DuringASaveTest : public SavestateFileTest {
protected:
    // Saves a document that differs in every range, running `meanwhile` once, just before write
    // `at` (or, with at == -1, just before the sync).
    IoResult SaveWith(const std::string& path, OpenedFile& opened, const Savestate& document,
                      int at, const std::function<void()>& meanwhile) {
        Faults faults;
        SaveSeam seam = faults.Seam();
        int calls = 0;
        const auto write = seam.write;
        seam.write = [&, write](std::span<const std::uint8_t> bytes, std::size_t offset,
                                const WriteStep& real) {
            if (calls++ == at) {
                meanwhile();
            }
            return write(bytes, offset, real);
        };
        const auto sync = seam.sync;
        seam.sync = [&, sync](const FileStep& real) {
            if (at == -1 && calls >= 0) {
                calls = -100;
                meanwhile();
            }
            return sync(real);
        };
        return WriteSavestate(path, document, opened, seam);
    }
};

// Each row ends in a message that says what is known, and the file holds what the other program
// left there, byte for byte; the file never grows back.
TEST_F(DuringASaveTest, AnotherProgramMeanwhileIsNeverOverwrittenSilently) {
    const std::size_t inRun20 = Runs()[20].offset;
    const std::size_t inRun0 = Runs()[0].offset;
    struct Case {
        const char* label;
        int at;
        // Acts on the file; returns what the path must hold afterwards, given what it held
        // and what the save means to write.
        std::function<Bytes(const std::string& path, const Bytes& before, const Bytes& wanted)> act;
        IoError kind;
        bool restored = false;
    };
    const std::string other = PathOf("other.sav");
    const Case cases[] = {
        {"renamed over the path", 5,
         [&](const std::string& p, const Bytes&, const Bytes&) {
             const Bytes theirs = RandomBytes(1008, rng);
             WriteFile(other, theirs);
             fs::rename(other, p);
             return theirs;
         },
         IoError::NoLongerThere},
        {"removed", -1,
         [&](const std::string& p, const Bytes&, const Bytes&) {
             fs::remove(p);
             return Bytes{};
         },
         IoError::NoLongerThere},
        {"truncated before the first write", 0,
         [&](const std::string& p, const Bytes& before, const Bytes&) {
             fs::resize_file(p, 1000);
             return Bytes(before.begin(), before.begin() + 1000);
         },
         IoError::CutShort, true},
        {"truncated between writes", 10,
         [&](const std::string& p, const Bytes& before, const Bytes&) {
             fs::resize_file(p, 500);
             // What was written below 500 is put back; nothing is written beyond.
             return Bytes(before.begin(), before.begin() + 500);
         },
         IoError::CutShort, true},
        {"truncated after the last write", -1,
         [&](const std::string& p, const Bytes&, const Bytes& wanted) {
             fs::resize_file(p, 1000);
             return Bytes(wanted.begin(), wanted.begin() + 1000);
         },
         IoError::ChangedWhileSaving},
        {"a range still to be written changes", 3,
         [&](const std::string& p, const Bytes& before, const Bytes& wanted) {
             Bytes now = ReadFile(p);
             now[inRun20] ^= 0x10;
             WriteFile(p, now);
             // Writing goes on up to the changed range, and stops there.
             Bytes expected = wanted;
             for (std::size_t i = inRun20; i < expected.size(); ++i) {
                 expected[i] = before[i];
             }
             expected[inRun20] = now[inRun20];
             return expected;
         },
         IoError::ChangedWhileSaving},
        {"a written range changes", -1,
         [&](const std::string& p, const Bytes&, const Bytes& wanted) {
             Bytes now = ReadFile(p);
             now[inRun0] ^= 0x10;
             WriteFile(p, now);
             Bytes expected = wanted;
             expected[inRun0] = now[inRun0];
             return expected;
         },
         IoError::ChangedWhileSaving},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = MakeFile("during" + std::to_string(number++) + ".sav", 1008);
        OpenedFile opened = Opened(path);
        const Bytes before = ReadFile(path);
        const Savestate document = Differing(path);
        const Bytes wanted = Overlaid(before, document);
        Bytes expected;
        const IoResult result =
            SaveWith(path, opened, document, c.at, [&] { expected = c.act(path, before, wanted); });
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.restored, c.restored);
        std::error_code ignored;
        if (expected.empty()) {
            EXPECT_FALSE(fs::exists(path, ignored));
        } else {
            EXPECT_EQ(ReadFile(path), expected);
        }
        // The next save's message must not call this file as it was opened.
        EXPECT_EQ(opened.mixed, !c.restored);
    }
}

// A second editor saving the same file while the first is between writes is refused and writes
// nothing, in the same process (its own open of the file) and in another one; the first save
// completes.
TEST_F(DuringASaveTest, ASecondSaveMeanwhileIsRefused) {
    for (const bool otherProcess : {false, true}) {
        SCOPED_TRACE(otherProcess ? "another process" : "the same process");
        const std::string path = MakeFile(otherProcess ? "two.sav" : "one.sav", 1008);
        OpenedFile opened = Opened(path);
        OpenedFile secondOpened = opened;
        const Bytes before = ReadFile(path);
        const Savestate first = Differing(path);
        const Savestate second = Differing(path);
        SaveSeam impatient;
        impatient.lockPatience = std::chrono::milliseconds(50);
        int secondKind = -1;
        Bytes midway;
        const IoResult result = SaveWith(path, opened, first, 4, [&] {
            midway = ReadFile(path);
            if (!otherProcess) {
                secondKind =
                    static_cast<int>(WriteSavestate(path, second, secondOpened, impatient).kind);
                return;
            }
            const pid_t child = ::fork();
            if (child == 0) {
                _exit(static_cast<int>(WriteSavestate(path, second, secondOpened, impatient).kind));
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            secondKind = WEXITSTATUS(status);
        });
        EXPECT_EQ(secondKind, static_cast<int>(IoError::Locked));
        EXPECT_TRUE(result) << static_cast<int>(result.kind);
        EXPECT_NE(midway, before);
        EXPECT_EQ(ReadFile(path), Overlaid(before, first));
        // Afterwards the second editor finds the first one's bytes.
        EXPECT_EQ(WriteSavestate(path, second, secondOpened).kind, IoError::ChangedUnderneath);
    }
}

// A save that finds the file locked waits a while; once the other editor is done it goes on
// and finds what that one wrote, and while the lock stays it gives up with nothing written.
TEST_F(SavestateFileTest, ASaveWaitsForAnotherEditorsLockButNotForEver) {
    const std::string path = MakeFile("locked.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    const Savestate document = Differing(path);
    const auto hold = [&](PlatformFile& file) {
        ASSERT_EQ(PlatformFile::Inspect(path, file), 0);
        ASSERT_EQ(file.open(true), 0);
        ASSERT_EQ(file.lock(0, 1008, std::chrono::milliseconds(0)), 0);
    };
    {
        PlatformFile other;
        hold(other);
        SaveSeam impatient;
        impatient.lockPatience = std::chrono::milliseconds(60);
        Faults faults;
        const IoResult result = WriteSavestate(path, document, opened, impatient);
        EXPECT_EQ(result.kind, IoError::Locked);
        EXPECT_EQ(ReadFile(path), before);
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PlatformFile other;
        hold(other);
        Bytes changed = before;
        changed[Runs()[7].offset] ^= 0x01;
        std::size_t taken = 0;
        other.writeAt(Runs()[7].offset, std::span(changed).subspan(Runs()[7].offset, 1), taken);
        const char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const IoResult result = WriteSavestate(path, document, opened);
    EXPECT_EQ(result.kind, IoError::ChangedUnderneath);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    Bytes theirs = before;
    theirs[Runs()[7].offset] ^= 0x01;
    EXPECT_EQ(ReadFile(path), theirs);
}

// A save killed at any point between its writes leaves every run of touching ranges either
// wholly old or wholly new: the runs before the kill new, the others old.
TEST_F(SavestateFileTest, ASaveKilledAtEachWriteLeavesEveryRunOldOrNew) {
    const std::vector<Range> runs = Runs();
    for (int kill = 0; kill <= static_cast<int>(runs.size()); ++kill) {
        SCOPED_TRACE(kill);
        const std::string path = MakeFile("killed" + std::to_string(kill) + ".sav", 1100);
        OpenedFile opened = Opened(path);
        const Bytes before = ReadFile(path);
        const Savestate document = Differing(path);
        const pid_t child = ::fork();
        if (child == 0) {
            int calls = 0;
            SaveSeam seam;
            seam.write = [&](std::span<const std::uint8_t> bytes, std::size_t offset,
                             const WriteStep& real) {
                if (calls++ == kill) {
                    ::raise(SIGKILL);
                }
                return real(bytes, offset);
            };
            seam.sync = [&](const FileStep&) {
                ::raise(SIGKILL);
                return 0;
            };
            WriteSavestate(path, document, opened, seam);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const Bytes after = ReadFile(path);
        const Bytes wanted = Overlaid(before, document);
        ASSERT_EQ(after.size(), before.size());
        const std::vector<bool> mask = FieldMask(after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!mask[i]) {
                ASSERT_EQ(after[i], before[i]) << i;
            }
        }
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto from = static_cast<std::ptrdiff_t>(runs[r].offset);
            const auto to = from + static_cast<std::ptrdiff_t>(runs[r].width);
            const Bytes& source = static_cast<int>(r) < kill ? wanted : before;
            EXPECT_TRUE(std::equal(after.begin() + from, after.begin() + to, source.begin() + from))
                << "run " << r;
        }
    }
}

// Devices, pipes and the kernel's files are refused without being opened for reading or
// writing (tests/codec/kernel-files.sh watches this under strace); a save refuses them the same
// way, as root too.
TEST(KernelFiles, AreRefusedWithoutBeingOpened) {
    struct Case {
        const char* path;
        IoError kind;
    } const cases[] = {
        {"/dev/null", IoError::NotRegular},
        {"/dev/zero", IoError::NotRegular},
        {"/proc/kmsg", IoError::SystemFile},
        {"/proc/self/status", IoError::SystemFile},
        {"/sys/kernel/address_bits", IoError::SystemFile},
        {"/sys/bus/pci/devices/0000:00:00.0/config", IoError::SystemFile},
    };
    int tried = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::error_code ignored;
        if (!fs::exists(c.path, ignored)) {
            continue;
        }
        ++tried;
        Savestate document = Sentinel();
        OpenedFile opened;
        EXPECT_EQ(ReadSavestate(c.path, document, opened).kind, c.kind);
        EXPECT_EQ(document, Sentinel());
        struct stat info {};
        ASSERT_EQ(::stat(c.path, &info), 0);
        opened.identity = {info.st_dev, info.st_ino};
        EXPECT_EQ(WriteSavestate(c.path, document, opened).kind, c.kind);
    }
    EXPECT_GE(tried, 3);
}

} // namespace
} // namespace codec::test

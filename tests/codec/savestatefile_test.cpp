// The savestate reader and writer on every platform; savestatefile_test_posix.cpp holds what
// needs POSIX (links, fifos, modes, other processes, the kernel's files).

#include "savestatefile_fixture.h"

#include <chrono>
#include <future>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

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
    const ReadRefusal cases[] = {
        {"empty path", [] { return std::string(); }, IoError::NoPath},
        {"missing", [&] { return PathOf("none.sav"); }, IoError::Missing},
        {"missing folder", [&] { return PathOf("nowhere/x.sav"); }, IoError::Missing},
        {"path through a file", [&] { return MakeFile("plain.sav", 1008) + "/x"; },
         IoError::Missing},
        {"folder",
         [&] {
             fs::create_directory(PathOf("folder.sav"));
             return PathOf("folder.sav");
         },
         IoError::Folder},
        {"500 bytes", [&] { return MakeFile("short.sav", 500); }, IoError::TooShort, 0, 500},
        {"1007 bytes", [&] { return MakeFile("almost.sav", 1007); }, IoError::TooShort, 0, 1007},
        {"empty file", [&] { return MakeFile("empty.sav", 0); }, IoError::TooShort, 0, 0},
    };
    ExpectReadsRefused(cases);
    EXPECT_FALSE(fs::exists(PathOf("none.sav")));
    EXPECT_EQ(fs::file_size(PathOf("short.sav")), 500u);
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

TEST_F(SavestateFileTest, WriteRefusesAFileThatChangedSinceItWasRead) {
    const ChangeBeforeSave cases[] = {
        {"removed", [](const std::string& p) { fs::remove(p); }, IoError::Missing},
        {"replaced by a folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         IoError::Folder},
        {"truncated to 1000 bytes", [](const std::string& p) { fs::resize_file(p, 1000); },
         IoError::TooShort, 0, 1000},
    };
    ExpectChangedFilesRefused(cases, "changed");
}

// Runs as root and, through codec.permissions-unprivileged, as another user: the mode decides.
// On Windows the read-only attribute decides.
TEST_F(SavestateFileTest, WriteRefusesAReadOnlyFile) {
    const std::string path = MakeFile("readonly.sav", 1008);
    OpenedFile opened = Opened(path);
    MakeReadOnly(path);
    const Bytes before = ReadFile(path);
    const IoResult result = WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)), opened);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.kind, IoError::ReadOnly);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(SavestateFileTest, StepsOfASaveRunInOrderThroughTheSeam) {
    auto [path, opened, before, document] = Prepare("steps.sav", 1008);
    Faults faults;
    const std::size_t handles = OpenHandles();
    ASSERT_TRUE(WriteSavestate(path, document, opened, faults.Seam()));
    EXPECT_EQ(OpenHandles(), handles) << "a handle outlived the save";
    // Every range changed: one write for each run of ranges that touch one another.
    ASSERT_EQ(Runs().size(), 26u);
    std::vector<char> expected(Runs().size(), 'w');
    expected.push_back('s');
    expected.push_back('c');
    EXPECT_EQ(faults.steps, expected);
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

// Every way a save can go wrong once the file has been read.
TEST_F(SavestateFileTest, SaveFaultsLeaveTheFileAsItWas) {
    const std::string other = PathOf("other.sav");
    const auto makeOther = [&] { WriteFile(other, RandomBytes(1300, rng)); };
    const SaveFault cases[] = {
        {"first write fails", [](const std::string&, Faults& f) { f.failWrite = 0; },
         IoError::WriteFailed, EIO, true, Unmended},
        {"middle write fails",
         [](const std::string&, Faults& f) {
             f.failWrite = 13;
             f.writeError = ENOSPC;
         },
         IoError::WriteFailed, ENOSPC, true, Unmended},
        {"last write fails", [](const std::string&, Faults& f) { f.failWrite = 25; },
         IoError::WriteFailed, EIO, true, Unmended},
        {"a run lands in part, then fails",
         [](const std::string&, Faults& f) {
             f.failWrite = 25; // character 4's spells and magic points, 48 bytes
             f.partBefore = 5;
         },
         IoError::WriteFailed, EIO, true, Unmended},
        // A signal that keeps cutting every write off is reported, not waited out.
        {"every write is interrupted",
         [](const std::string&, Faults& f) {
             f.failWrite = 0;
             f.writesStayFailed = true;
             f.writeError = EINTR;
         },
         IoError::WriteFailed, EINTR, true, Unmended},
        {"fsync fails", [](const std::string&, Faults& f) { f.failSync = 0; }, IoError::SyncFailed,
         EIO, true, Unmended},
        {"close fails", [](const std::string&, Faults& f) { f.failClose = 0; },
         IoError::CloseFailed, EIO, true, Unmended},
        {"the lock fails", [](const std::string&, Faults& f) { f.lockError = ENOLCK; },
         IoError::LockFailed, ENOLCK, false, Unmended},
        {"examining the locked file fails",
         [](const std::string&, Faults& f) { f.statusError = EIO; }, IoError::ExamineFailed, EIO,
         false, Unmended},
        {"reading the ranges back fails", [](const std::string&, Faults& f) { f.readError = EIO; },
         IoError::ReadFailed, EIO, false, Unmended},
        {"changed underneath inside a range",
         [](const std::string& p, Faults&) {
             Bytes now = ReadFile(p);
             now[Ranges()[40].offset] ^= 0x01; // character 2's strength and the like
             WriteFile(p, now);
         },
         IoError::ChangedUnderneath, 0, false, ReadAgain},
        {"changed in the last byte of the last range",
         [](const std::string& p, Faults&) {
             Bytes now = ReadFile(p);
             now[1007] ^= 0x80;
             WriteFile(p, now);
         },
         IoError::ChangedUnderneath, 0, false, ReadAgain},
        {"replaced by another file",
         [&](const std::string& p, Faults&) {
             makeOther();
             fs::rename(other, p);
         },
         IoError::AnotherFile, 0, false, ReadAgain},
        // Only which file it is tells this from a change underneath: every byte is the same.
        {"replaced by a copy of itself",
         [&](const std::string& p, Faults&) {
             WriteFile(other, ReadFile(p));
             fs::rename(other, p);
         },
         IoError::AnotherFile, 0, false, ReadAgain},
        {"read-only", [](const std::string& p, Faults&) { MakeReadOnly(p); }, IoError::ReadOnly, 0,
         false,
         [](const std::string& p) {
             MakeWritable(p);
             return false;
         }},
    };
    ExpectFaultsLeaveTheFile(cases, "fault");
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
    auto [path, opened, before, document] = Prepare("stuck.sav", 1008);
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

// What another program does between two of a save's steps is seen. What it writes into a run in
// the microseconds between that run's check and its write is not (no lock binds a program that
// takes none): the last row shows it overwritten.
TEST_F(DuringASaveTest, AnotherProgramBetweenTheWritesIsSeen) {
    const std::size_t inRun20 = Runs()[20].offset;
    const std::size_t inRun0 = Runs()[0].offset;
    const Range run5 = Runs()[5]; // what the "others" row's program writes again
    ASSERT_EQ(Runs()[22].offset, 768u);
    ASSERT_EQ(Runs()[25].offset, 960u);
    // The first byte from `cut` on that was not zero: where the zeros of a file cut there and
    // grown back by a write further on start to show.
    const auto firstNonZero = [](const Bytes& bytes, std::size_t cut) {
        while (bytes[cut] == 0) {
            ++cut;
        }
        return cut;
    };
    // A file cut to `cut` bytes whose write at `grownAt` grew it back to `size`: the put-back
    // left the earlier bytes below the cut and in that write's run, zeros between.
    const auto grownBack = [](const Bytes& before, std::size_t cut, std::size_t grownAt,
                              std::size_t size) {
        Bytes expected(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(size));
        std::fill(expected.begin() + static_cast<std::ptrdiff_t>(cut),
                  expected.begin() + static_cast<std::ptrdiff_t>(grownAt), 0);
        return expected;
    };
    struct Case {
        const char* label;
        int at;
        // Acts on the file; returns what the path must hold afterwards, given what it held
        // and what the save means to write.
        std::function<Bytes(const std::string& path, const Bytes& before, const Bytes& wanted)> act;
        IoError kind;
        bool restored = false;
        long long size = 0;             // for CutShort and GrewBack: the size reported
        int failAt = -1;                // a write that fails after the act
        std::optional<bool> mixed = {}; // the file is not as opened (else: !restored)
        // For GrewBack: the bytes that are zeros now, given what the file held.
        std::function<ByteRange(const Bytes& before)> zeroed = {};
        int othersRun = -1; // the run left with the other program's bytes, if any
    };
    const std::string other = PathOf("other.sav");
    // Windows may refuse to rename over a file that is open; the save then completes.
    bool renameRefused = false;
    const Case cases[] = {
        {"renamed over the path", 5,
         [&](const std::string& p, const Bytes&, [[maybe_unused]] const Bytes& wanted) {
             const Bytes theirs = RandomBytes(1008, rng);
             WriteFile(other, theirs);
#ifdef _WIN32
             std::error_code refused;
             fs::rename(other, p, refused);
             if (refused) {
                 renameRefused = true;
                 return wanted;
             }
#else
             fs::rename(other, p);
#endif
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
         IoError::CutShort, true, 1000},
        {"truncated between writes", 10,
         [&](const std::string& p, const Bytes& before, const Bytes&) {
             fs::resize_file(p, 500);
             // What was written below 500 is put back; nothing is written beyond.
             return Bytes(before.begin(), before.begin() + 500);
         },
         IoError::CutShort, true, 500},
        // The write after the check grows the file back to its old size: the zeros it left
        // are named, and nothing claims the file is as it was.
        {"truncated between the last check and the last write", 25,
         [&](const std::string& p, const Bytes& before, const Bytes&) {
             fs::resize_file(p, 500);
             return grownBack(before, 500, 960, 1008);
         },
         IoError::GrewBack, true, 1008, -1, true,
         [&](const Bytes& before) {
             const std::size_t from = firstNonZero(before, 500);
             return ByteRange{from, 960 - from};
         }},
        {"truncated between a check and a write in the middle", 22,
         [&](const std::string& p, const Bytes& before, const Bytes&) {
             fs::resize_file(p, 500);
             return grownBack(before, 500, 768, 816);
         },
         IoError::GrewBack, true, 816, -1, true,
         [&](const Bytes& before) {
             const std::size_t from = firstNonZero(before, 500);
             return ByteRange{from, 768 - from};
         }},
        // Put back only where the file still holds what the save wrote.
        {"a written run is written again, then a write fails", 13,
         [&](const std::string& p, const Bytes& before, const Bytes&) {
             Bytes now = ReadFile(p);
             Bytes expected = before;
             for (std::size_t i = run5.offset; i < run5.offset + run5.width; ++i) {
                 now[i] = expected[i] = static_cast<std::uint8_t>(before[i] ^ 0x42);
             }
             WriteFile(p, now);
             return expected;
         },
         IoError::WriteFailed, true, 0, 13, true, nullptr, 5},
        {"the file grows", -1,
         [&](const std::string& p, const Bytes&, const Bytes& wanted) {
             Bytes now = ReadFile(p);
             const Bytes tail = RandomBytes(100, rng);
             now.insert(now.end(), tail.begin(), tail.end());
             WriteFile(p, now);
             Bytes expected = wanted;
             expected.insert(expected.end(), tail.begin(), tail.end());
             return expected;
         },
         IoError::None, false, 0, -1, false},
        {"bytes outside the ranges change", 5,
         [&](const std::string& p, const Bytes&, const Bytes& wanted) {
             Bytes now = ReadFile(p);
             Bytes expected = wanted;
             for (const std::size_t offset : {0, 27, 31, 60, 255, 262, 950}) {
                 now[offset] ^= 0x5A;
                 expected[offset] = now[offset];
             }
             WriteFile(p, now);
             return expected;
         },
         IoError::None, false, 0, -1, false},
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
        // Within microseconds of the write, after the run's check: not seen, overwritten.
        {"the run about to be written changes", 7,
         [&](const std::string& p, const Bytes&, const Bytes& wanted) {
             Bytes now = ReadFile(p);
             now[Runs()[7].offset] ^= 0x10;
             WriteFile(p, now);
             return wanted;
         },
         IoError::None, false, 0, -1, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.at == -1 && std::string_view(c.label) == "removed" && UnderWine()) {
            // Windows marks a file removed while open as pending deletion, which the save sees;
            // Wine keeps its name until the last handle closes and reports nothing.
            std::cout << "[   NOTE   ] \"removed\" left out under Wine\n";
            continue;
        }
        auto [path, opened, before, document] =
            Prepare("during" + std::to_string(number++) + ".sav", 1008);
        const Bytes wanted = Overlaid(before, document);
        Bytes expected;
        const IoResult result = SaveWith(
            path, opened, document, c.at, [&] { expected = c.act(path, before, wanted); },
            c.failAt);
        if (std::exchange(renameRefused, false)) {
            EXPECT_TRUE(result) << static_cast<int>(result.kind);
            EXPECT_EQ(ReadFile(path), expected);
            continue;
        }
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.restored, c.restored);
        std::error_code ignored;
        if (expected.empty()) {
            EXPECT_FALSE(fs::exists(path, ignored));
        } else {
            EXPECT_EQ(ReadFile(path), expected);
        }
        std::vector<ByteRange> others;
        if (c.othersRun >= 0) {
            const Range run = Runs()[static_cast<std::size_t>(c.othersRun)];
            others.push_back({run.offset, run.width});
        }
        EXPECT_EQ(result.others, others);
        EXPECT_TRUE(result.stillNew.empty());
        if (c.kind == IoError::CutShort || c.kind == IoError::GrewBack) {
            EXPECT_EQ(result.size, c.size);
        }
        EXPECT_EQ(result.zeroed, c.zeroed ? c.zeroed(before) : ByteRange{});
        // The next save's message must not call this file as it was opened.
        EXPECT_EQ(opened.mixed, c.mixed.value_or(!c.restored));
    }
}

// The second editor is another open of the file in the same process (DuringASavePosix has it
// in another process).
TEST_F(DuringASaveTest, ASecondSaveMeanwhileIsRefused) {
    ExpectSecondSaveRefused(
        "one.sav", [](const std::function<IoError()>& save) { return static_cast<int>(save()); });
}

// A save that finds the file locked waits a while; once the other editor is done it goes on
// and finds what that one wrote, and while the lock stays it gives up with nothing written.
TEST_F(SavestateFileTest, ASaveWaitsForAnotherEditorsLockButNotForEver) {
    auto [path, opened, before, document] = Prepare("locked.sav", 1008);
    {
        PlatformFile other;
        HoldLock(path, other);
        SaveSeam impatient;
        impatient.lockPatience = std::chrono::milliseconds(60);
        const IoResult result = WriteSavestate(path, document, opened, impatient);
        EXPECT_EQ(result.kind, IoError::Locked);
        EXPECT_EQ(ReadFile(path), before);
    }
    // Another editor in this process holds the lock, changes a byte and lets go a little later.
    const std::size_t changed = Runs()[7].offset;
    std::promise<void> locked;
    std::thread holder([&] {
        PlatformFile other;
        HoldLock(path, other);
        const std::uint8_t byte = before[changed] ^ 0x01;
        std::size_t taken = 0;
        EXPECT_EQ(other.writeAt(changed, std::span(&byte, 1), taken), 0);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    });
    locked.get_future().wait();
    const IoResult result = WriteSavestate(path, document, opened);
    holder.join();
    EXPECT_EQ(result.kind, IoError::ChangedUnderneath);
    Bytes theirs = before;
    theirs[changed] ^= 0x01;
    EXPECT_EQ(ReadFile(path), theirs);
}

} // namespace
} // namespace codec::test

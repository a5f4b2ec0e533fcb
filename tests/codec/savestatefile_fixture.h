#pragma once

// What the tests of the savestate reader and writer share: the fixture (savefaults.h has the seam
// that makes single steps fail), and the runners of the case tables whose rows are split between
// the portable tests (savestatefile_test.cpp) and those that need POSIX
// (savestatefile_test_posix.cpp).

#include "codec/savestatefile.h"
#include "savefaults.h"
#include "testsupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace codec::test {

// A document no read or failed call would produce, to see that a refusal leaves it alone.
inline Savestate Sentinel() {
    Savestate document;
    std::uint8_t next = 0x5A;
    ForEachBuffer(document, [&](std::size_t, std::span<std::uint8_t> bytes) {
        for (auto& b : bytes) {
            b = next++;
        }
    });
    return document;
}

// The runs of ranges that touch one another, in file order: one write each.
inline std::vector<Range> Runs() {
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

// The file as a write of `document` must leave it: every field range holds the document's
// bytes, every other byte what was there.
inline Bytes Overlaid(Bytes file, const Savestate& document) {
    const std::vector<Range> ranges = FieldRanges();
    std::size_t next = 0;
    ForEachBuffer(document, [&](std::size_t, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(),
                  file.begin() + static_cast<long>(ranges[next++].offset));
    });
    return file;
}

// Locks the whole savestate through an open of its own, as another editor's save does.
inline void HoldLock(const std::string& path, PlatformFile& file) {
    ASSERT_EQ(PlatformFile::Inspect(path, file), 0);
    ASSERT_EQ(file.open(true), 0);
    ASSERT_EQ(file.lock(0, 1008, std::chrono::milliseconds(0)), 0);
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

    // A new savestate as a save test starts from it: opened as the editor opens it, its bytes as
    // they were, and a document that differs from them in every field byte.
    struct Prepared {
        std::string path;
        OpenedFile opened;
        Bytes before;
        Savestate document;
    };
    Prepared Prepare(const std::string& name, std::size_t size) {
        Prepared prepared;
        prepared.path = MakeFile(name, size);
        prepared.opened = Opened(prepared.path);
        prepared.before = ReadFile(prepared.path);
        prepared.document = Differing(prepared.path);
        return prepared;
    }

    // A path that must be refused at Open, how it is made and what the refusal says.
    struct ReadRefusal {
        const char* label;
        std::function<std::string()> make; // returns the path to read
        IoError kind;
        int error = 0;
        long long size = 0;
    };

    // Each path refused, the document and what the next save checks against left alone.
    static void ExpectReadsRefused(std::span<const ReadRefusal> cases) {
        for (const ReadRefusal& c : cases) {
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
    }

    // What happens to a read file before it is saved, and how the save refuses it.
    struct ChangeBeforeSave {
        const char* label;
        std::function<void(const std::string&)> change;
        IoError kind;
        int error = 0;
        long long size = 0;
    };

    // Each save refused, writing nothing and creating no file.
    void ExpectChangedFilesRefused(std::span<const ChangeBeforeSave> cases, const char* prefix) {
        namespace fs = std::filesystem;
        int number = 0;
        for (const ChangeBeforeSave& c : cases) {
            SCOPED_TRACE(c.label);
            const std::string path = MakeFile(prefix + std::to_string(number++) + ".sav", 1500);
            OpenedFile opened = Opened(path);
            c.change(path);
            std::error_code ignored;
            const bool regular = fs::is_regular_file(path, ignored);
            const Bytes before = regular ? ReadFile(path) : Bytes{};

            const IoResult result =
                WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)), opened);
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

    // A way a save can go wrong once the file has been read, and how it comes out.
    struct SaveFault {
        const char* label;
        // Sets the fault up on the read file at `path`; may fill `faults`.
        std::function<void(const std::string& path, Faults& faults)> fault;
        IoError kind;
        int error;
        bool restored;
        // Takes the fault away; returns true when the file must be read again first.
        std::function<bool(const std::string& path)> mend;
    };

    // Each row leaves the file byte for byte as it was before the save (or as another program
    // left it), says so, and a save after the fault is gone (and, where the file is another one
    // now, after reading it again) writes the whole document.
    void ExpectFaultsLeaveTheFile(std::span<const SaveFault> cases, const char* prefix) {
        int number = 0;
        for (const SaveFault& c : cases) {
            SCOPED_TRACE(c.label);
            const std::string path = MakeFile(prefix + std::to_string(number++) + ".sav", 1200);
            OpenedFile opened = Opened(path);
            const OpenedFile asRead = opened;
            const Savestate document = Differing(path);
            Faults faults;
            c.fault(path, faults);
            const Bytes before = ReadFile(path);

            const std::size_t handles = OpenHandles();
            const IoResult result = WriteSavestate(path, document, opened, faults.Seam());
            EXPECT_EQ(OpenHandles(), handles) << "a handle outlived the save";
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

    static bool Unmended(const std::string&) { return false; }
    static bool ReadAgain(const std::string&) { return true; }

    std::mt19937 rng{1008};
};

// Steps another program takes while a save is between its writes.
class DuringASaveTest : public SavestateFileTest {
protected:
    // Saves a document that differs in every range, running `meanwhile` once, just before write
    // `at` (or, with at == -1, just before the sync), after that write's checks; write `failAt`,
    // if any, then fails with ENOSPC.
    IoResult SaveWith(const std::string& path, OpenedFile& opened, const Savestate& document,
                      int at, const std::function<void()>& meanwhile, int failAt = -1) {
        Faults faults;
        faults.failWrite = failAt;
        faults.writeError = ENOSPC;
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

    // A second editor saving the same file while the first is between writes is refused and
    // writes nothing; the first save completes, and afterwards the second editor finds its
    // bytes. `runSecond` runs the second editor's save, handed to it, and returns its IoError
    // as a number (-1 when it could not tell).
    void ExpectSecondSaveRefused(
        const std::string& name,
        const std::function<int(const std::function<IoError()>& save)>& runSecond) {
        const std::string path = MakeFile(name, 1008);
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
            // Others that take no lock (the emulator) still read the file meanwhile.
            midway = ReadFile(path);
            secondKind = runSecond(
                [&] { return WriteSavestate(path, second, secondOpened, impatient).kind; });
        });
        EXPECT_EQ(secondKind, static_cast<int>(IoError::Locked));
        EXPECT_TRUE(result) << static_cast<int>(result.kind);
        EXPECT_EQ(midway.size(), before.size());
        EXPECT_NE(midway, before);
        EXPECT_EQ(ReadFile(path), Overlaid(before, first));
        EXPECT_EQ(WriteSavestate(path, second, secondOpened).kind, IoError::ChangedUnderneath);
    }
};

} // namespace codec::test

#include "codec/savestatefile.h"
#include "testsupport.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace codec::test {
namespace {

namespace fs = std::filesystem;

TEST(Layout, BuffersSitAtTheirDocumentedRanges) {
    Savestate document;
    std::vector<Range> walked;
    ForEachBuffer(document, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
        walked.push_back({offset, bytes.size()});
    });
    EXPECT_EQ(walked, DocumentedRanges());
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

    std::mt19937 rng{1008};
};

TEST_F(SavestateFileTest, ReadsEveryBufferFromItsOffsetAndLeavesTheFileAlone) {
    const std::string path = MakeFile("exact.sav", 1008);
    const Bytes before = ReadFile(path);

    Savestate document = Sentinel();
    const IoResult result = ReadSavestate(path, document);
    ASSERT_TRUE(result) << result.message;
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
        std::vector<std::string> says;
    } const cases[] = {
        {"empty path", [] { return std::string(); }, {"No savestate file was chosen."}},
        {"missing", [&] { return PathOf("none.sav"); }, {"does not exist."}},
        {"missing folder", [&] { return PathOf("nowhere/x.sav"); }, {"does not exist."}},
        {"path through a file",
         [&] { return MakeFile("plain.sav", 1008) + "/x"; },
         {"does not exist."}},
        {"dangling link",
         [&] {
             fs::create_symlink(PathOf("gone.sav"), PathOf("link.sav"));
             return PathOf("link.sav");
         },
         {"does not exist."}},
        {"folder",
         [&] {
             fs::create_directory(PathOf("folder.sav"));
             return PathOf("folder.sav");
         },
         {"is a folder, not a savestate file."}},
        {"fifo",
         [&] {
             EXPECT_EQ(::mkfifo(PathOf("pipe.sav").c_str(), 0600), 0);
             return PathOf("pipe.sav");
         },
         {"is not a regular file"}},
        {"link loop",
         [&] {
             fs::create_symlink(PathOf("loop.sav"), PathOf("loop.sav"));
             return PathOf("loop.sav");
         },
         {"\" could not be opened for reading: Too many levels of symbolic links."}},
        {"500 bytes",
         [&] { return MakeFile("short.sav", 500); },
         {"is 500 bytes long", "at least 1008 bytes", "not a savestate this editor can read"}},
        {"1007 bytes", [&] { return MakeFile("almost.sav", 1007); }, {"is 1007 bytes long"}},
        {"empty file", [&] { return MakeFile("empty.sav", 0); }, {"is 0 bytes long"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = c.make();
        Savestate document = Sentinel();
        const IoResult result = ReadSavestate(path, document);
        EXPECT_FALSE(result);
        if (!path.empty()) {
            EXPECT_NE(result.message.find("\"" + path + "\""), std::string::npos) << result.message;
        }
        for (const std::string& phrase : c.says) {
            EXPECT_NE(result.message.find(phrase), std::string::npos) << result.message;
        }
        EXPECT_EQ(document, Sentinel());
    }
    EXPECT_FALSE(fs::exists(PathOf("none.sav")));
    EXPECT_EQ(fs::file_size(PathOf("short.sav")), 500u);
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
    EXPECT_EQ(result.message,
              "The file \"" + path + "\" could not be opened for reading: Permission denied.");
    EXPECT_EQ(document, Sentinel());
}

// The file as a write of `document` must leave it: every documented range holds the document's
// bytes, every other byte what was there.
Bytes Overlaid(Bytes file, const Savestate& document) {
    const std::vector<Range> ranges = DocumentedRanges();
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
        const Savestate document = DocumentFrom(RandomBytes(1008, rng));

        const IoResult result = WriteSavestate(path, document);
        ASSERT_TRUE(result) << result.message;
        const Bytes after = ReadFile(path);
        EXPECT_EQ(after, Overlaid(before, document));

        // The documented gaps, spelled out: inventory 0-27, 31-32, 60-255, then in each record.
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
    const Savestate document = DocumentFrom(RandomBytes(1008, rng));
    ASSERT_TRUE(WriteSavestate(link, document));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), Overlaid(before, document));
}

TEST_F(SavestateFileTest, WriteRefusesAFileThatChangedSinceItWasRead) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> change;
        std::string says;
    } const cases[] = {
        {"removed", [](const std::string& p) { fs::remove(p); }, "does not exist."},
        {"replaced by a folder",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "is a folder, not a savestate file."},
        {"replaced by a fifo",
         [](const std::string& p) {
             fs::remove(p);
             EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         "is not a regular file"},
        {"replaced by a link loop",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_symlink(p, p);
         },
         "could not be opened for writing: Too many levels of symbolic links."},
        {"truncated to 1000 bytes", [](const std::string& p) { fs::resize_file(p, 1000); },
         "is 1000 bytes long; a savestate has at least 1008 bytes, so nothing was saved."},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = MakeFile("changed" + std::to_string(number++) + ".sav", 1500);
        Savestate document;
        ASSERT_TRUE(ReadSavestate(path, document));
        c.change(path);
        std::error_code ignored;
        const bool regular = fs::is_regular_file(path, ignored);
        const Bytes before = regular ? ReadFile(path) : Bytes{};

        const IoResult result = WriteSavestate(path, document);
        EXPECT_FALSE(result);
        EXPECT_NE(result.message.find("\"" + path + "\""), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        if (regular) {
            EXPECT_EQ(ReadFile(path), before);
        } else {
            EXPECT_FALSE(fs::is_regular_file(path, ignored)) << "a file was created";
        }
    }
}

TEST_F(SavestateFileTest, WriteRefusesAReadOnlyFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    const std::string path = MakeFile("readonly.sav", 1008);
    fs::permissions(path, fs::perms::owner_read);
    const Bytes before = ReadFile(path);
    const IoResult result = WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message,
              "The file \"" + path + "\" could not be opened for writing: Permission denied.");
    EXPECT_EQ(ReadFile(path), before);
}

// Ranges through a seam that passes the first `good` writes to pwrite, then behaves as `bad`.
// A writer that keeps calling is stopped with an error after a while, so the test fails on the
// call count instead of hanging.
RangeWrite FailingAfter(int good, std::function<long()> bad, int* calls) {
    return [=](int fd, std::span<const std::uint8_t> bytes, std::size_t offset) -> long {
        const int call = (*calls)++;
        if (call < good) {
            return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        }
        if (call > good + 100) {
            errno = EIO;
            return -1;
        }
        return bad();
    };
}

TEST_F(SavestateFileTest, AFailingWritePartWayIsReportedAndTheDocumentKept) {
    struct Case {
        const char* label;
        std::function<long()> bad;
        std::string says;
    } const cases[] = {
        {"I/O error",
         [] {
             errno = EIO;
             return -1L;
         },
         "could not be written: Input/output error."},
        {"disk full",
         [] {
             errno = ENOSPC;
             return -1L;
         },
         "No space left on device"},
        {"no progress", [] { return 0L; }, "could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = MakeFile("partial.sav", 1200);
        const Bytes before = ReadFile(path);
        const Savestate document = DocumentFrom(RandomBytes(1008, rng));
        const Savestate copy = document;
        int calls = 0;

        const IoResult result = WriteSavestate(path, document, FailingAfter(30, c.bad, &calls));
        EXPECT_FALSE(result);
        EXPECT_EQ(calls, 31) << "writing went on after the failure";
        EXPECT_NE(result.message.find("\"" + path + "\""), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        EXPECT_EQ(document, copy);
        const Bytes after = ReadFile(path);
        ASSERT_EQ(after.size(), before.size());
        const std::vector<bool> mask = FieldMask(after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!mask[i]) {
                ASSERT_EQ(after[i], before[i]) << i;
            }
        }
    }
}

TEST_F(SavestateFileTest, ShortAndInterruptedWritesAreCarriedOn) {
    const std::string path = MakeFile("slow.sav", 1008);
    const Bytes before = ReadFile(path);
    const Savestate document = DocumentFrom(RandomBytes(1008, rng));
    bool interrupt = true;
    // Every other call is interrupted; the others take a single byte.
    const RangeWrite trickle = [&](int fd, std::span<const std::uint8_t> bytes,
                                   std::size_t offset) -> long {
        interrupt = !interrupt;
        if (!interrupt) {
            errno = EINTR;
            return -1;
        }
        return ::pwrite(fd, bytes.data(), 1, static_cast<off_t>(offset));
    };
    const IoResult result = WriteSavestate(path, document, trickle);
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

} // namespace
} // namespace codec::test

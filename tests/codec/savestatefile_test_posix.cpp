// The savestate reader and writer where only POSIX shows them: links, fifos, file modes and
// permissions, saves in other processes and killed ones, the kernel's own files. Every group
// here ends in Posix, which the Windows run leaves out.

#include "savestatefile_fixture.h"

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace codec::test {
namespace {

namespace fs = std::filesystem;

class SavestateFilePosix : public SavestateFileTest {
protected:
    int nameless = -1; // the descriptor that keeps a removed file for a row
};
class DuringASavePosix : public DuringASaveTest {};

TEST_F(SavestateFilePosix, ReadRefusesWhatIsNoSavestate) {
    const ReadRefusal cases[] = {
        {"dangling link",
         [&] {
             fs::create_symlink(PathOf("gone.sav"), PathOf("link.sav"));
             return PathOf("link.sav");
         },
         IoError::Missing},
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
        // Whatever its size, a file of the kernel is never taken for a savestate.
        {"kernel file", [] { return std::string("/proc/self/maps"); }, IoError::SystemFile},
        {"not UTF-8", [&] { return MakeFile("caf\xE9.sav", 1008); }, IoError::NameNotText},
        // Another process's removed file, reached through its descriptor.
        {"a file with no name",
         [&] {
             const std::string path = MakeFile("removed.sav", 1008);
             nameless = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
             fs::remove(path);
             return "/proc/self/fd/" + std::to_string(nameless);
         },
         IoError::Nameless},
    };
    ExpectReadsRefused(cases);
    ::close(nameless);
}

// A save finds a file that no folder holds any more before it writes a byte.
TEST_F(SavestateFilePosix, SaveRefusesAFileWithNoName) {
    const std::string path = MakeFile("removed.sav", 1008);
    const Bytes before = ReadFile(path);
    OpenedFile opened = Opened(path);
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    fs::remove(path);
    Faults faults;
    const IoResult result =
        WriteSavestate("/proc/self/fd/" + std::to_string(held),
                       DocumentFrom(RandomBytes(1008, rng)), opened, faults.Seam());
    EXPECT_EQ(result.kind, IoError::Nameless);
    EXPECT_EQ(faults.writes, 0);
    Bytes after(before.size());
    EXPECT_EQ(::pread(held, after.data(), after.size(), 0), static_cast<ssize_t>(after.size()));
    EXPECT_EQ(after, before);
    ::close(held);
}

// Without /proc (a mount namespace of its own, where it is unmounted) the file that was looked at
// cannot be reached again; Open and Save say so instead of calling the file missing.
TEST_F(SavestateFilePosix, WithoutProcOpenAndSaveSayWhy) {
    const std::string path = MakeFile("noproc.sav", 1008);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0) {
            _exit(100);
        }
        Savestate document;
        OpenedFile fresh;
        const IoResult read = ReadSavestate(path, document, fresh);
        const IoResult saved = WriteSavestate(path, DocumentFrom(RandomBytes(1008, rng)), opened);
        _exit(read.kind == IoError::CannotReopen && saved.kind == IoError::CannotReopen ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) {
        GTEST_SKIP() << "no mount namespace of its own here (needs root or user namespaces)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(SavestateFilePosix, ReadRecordsWhichFileItReadAndWhatItHeld) {
    const std::string target = MakeFile("target.sav", 1100);
    const std::string link = PathOf("link.sav");
    fs::create_symlink(target, link);
    Savestate document;
    OpenedFile opened;
    ASSERT_TRUE(ReadSavestate(link, document, opened));
    struct stat info {};
    // stat follows links, so this is the target's device and inode. The identity recorded by a
    // read through the link has to be that of the file behind it, not of the link.
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(opened.identity, (FileIdentity{info.st_dev, info.st_ino}));
    EXPECT_EQ(opened.held, document);
    EXPECT_EQ(document, DocumentFrom(ReadFile(target)));
}

TEST_F(SavestateFilePosix, ReadRefusesAFileItMayNotRead) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    const std::string path = MakeFile("locked.sav", 1008);
    fs::permissions(path, fs::perms::none);
    // Filled with known values beforehand, so that the last check shows a refused read leaves the
    // caller's document untouched.
    Savestate document = Sentinel();
    const IoResult result = ReadSavestate(path, document);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.kind, IoError::OpenFailed);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(document, Sentinel());
}

TEST_F(SavestateFilePosix, WriteFollowsALinkToTheSavestate) {
    const std::string target = MakeFile("target.sav", 1100);
    const std::string link = PathOf("link.sav");
    fs::create_symlink(target, link);
    const Bytes before = ReadFile(target);
    OpenedFile opened = Opened(link);
    const Savestate document = DocumentFrom(RandomBytes(1008, rng));
    ASSERT_TRUE(WriteSavestate(link, document, opened));
    // Renaming a new file over the path would have replaced the link with a regular file. The link
    // survives only because the save writes into the file it leads to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), Overlaid(before, document));
}

TEST_F(SavestateFilePosix, WriteRefusesAFileThatChangedSinceItWasRead) {
    const ChangeBeforeSave cases[] = {
        {"replaced by a fifo",
         [](const std::string& p) {
             fs::remove(p);
             EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         },
         IoError::NotRegular},
        {"replaced by a link loop",
         [](const std::string& p) {
             // A symlink cannot be created over an existing name, so the savestate has to go
             // first.
             fs::remove(p);
             fs::create_symlink(p, p);
         },
         IoError::OpenFailed, ELOOP},
    };
    ExpectChangedFilesRefused(cases, "changed");
}

TEST_F(SavestateFilePosix, SaveFaultsLeaveTheFileAsItWas) {
    const std::string other = PathOf("other.sav");
    const SaveFault cases[] = {
        {"replaced by a link to another file",
         [&](const std::string& p, Faults&) {
             // At 1300 bytes the other file is long enough to be a savestate, so the refusal has
             // to come from its identity and not from its size.
             WriteFile(other, RandomBytes(1300, rng));
             fs::remove(p);
             fs::create_symlink(other, p);
         },
         IoError::AnotherFile, 0, false, ReadAgain},
    };
    ExpectFaultsLeaveTheFile(cases, "fault");
}

// The second editor saves from another process.
TEST_F(DuringASavePosix, ASecondSaveMeanwhileIsRefused) {
    ExpectSecondSaveRefused("two.sav", [](const std::function<IoError()>& save) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The error kind travels to the parent as the exit status, which carries only values
            // from 0 to 255. _exit also keeps the child from running the test program's exit
            // handlers and flushing output buffers copied from the parent.
            _exit(static_cast<int>(save()));
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        // An exit status is never negative, so -1 cannot be mistaken for an error kind the child
        // returned.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
}

// A save that finds the file locked by an editor in another process waits; once that one is
// done it goes on and finds what that one wrote.
TEST_F(SavestateFilePosix, ASaveWaitsForAnotherProcessLock) {
    auto [path, opened, before, document] = Prepare("locked.sav", 1008);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PlatformFile other;
        HoldLock(path, other);
        // After the fork this is the child's own copy; the parent sees the change only through the
        // file.
        Bytes changed = before;
        changed[Runs()[7].offset] ^= 0x01;
        std::size_t taken = 0;
        other.writeAt(Runs()[7].offset, std::span(changed).subspan(Runs()[7].offset, 1), taken);
        const char byte = 1;
        (void)!::write(ready[1], &byte, 1);
        // The lock is kept for a while after the signal, so the parent's save meets it. Ending the
        // process closes the file, and the lock goes with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child holds the lock and has changed its byte. Without this the parent's
    // save could get in first and succeed.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const IoResult result = WriteSavestate(path, document, opened);
    // This result rather than Locked shows that the save outlasted the child's hold and compared
    // the file's bytes after that.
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
TEST_F(SavestateFilePosix, ASaveKilledAtEachWriteLeavesEveryRunOldOrNew) {
    const std::vector<Range> runs = Runs();
    // The last round, with kill equal to the number of runs, has no write left to die at: every
    // run is written and the sync step kills the child instead.
    for (int kill = 0; kill <= static_cast<int>(runs.size()); ++kill) {
        SCOPED_TRACE(kill);
        auto [path, opened, before, document] =
            Prepare("killed" + std::to_string(kill) + ".sav", 1100);
        const pid_t child = ::fork();
        if (child == 0) {
            int calls = 0;
            SaveSeam seam;
            seam.write = [&](std::span<const std::uint8_t> bytes, std::size_t offset,
                             const WriteStep& real) {
                // The signal comes before the real write, so with kill at 3 the calls 0, 1 and 2
                // reach the file and the fourth does not.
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
            // Reached only if no step killed the child; the parent's WIFSIGNALED check then fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Bytes handed to the kernel outlive the process that wrote them, so the parent sees every
        // completed write even though no sync took place.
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
TEST(KernelFilesPosix, AreRefusedWithoutBeingOpened) {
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
        // Not every machine or container has all of these paths; absent ones are passed over and
        // not counted.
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
        // The identity is set to the real one, so the save cannot refuse merely because the path
        // leads to another file than the one opened.
        opened.identity = {info.st_dev, info.st_ino};
        EXPECT_EQ(WriteSavestate(c.path, document, opened).kind, c.kind);
    }
    // Keeps the test from passing when nearly every path was skipped.
    EXPECT_GE(tried, 3);
}

} // namespace
} // namespace codec::test

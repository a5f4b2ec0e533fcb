// The savestate reader and writer where only Windows shows them: devices and pipes by name,
// share modes, another program's exclusive open, hard links as identity, names as UTF-16.

#include "savestatefile_fixture.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace codec::test {
namespace {

namespace fs = std::filesystem;

class SavestateFileWin32 : public SavestateFileTest {
protected:
    // An open of `path` as another program makes it, with its own access and share modes.
    static HANDLE OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD share) {
        return CreateFileW(NativePath(path).wstring().c_str(), access, share, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }
};

// Consoles, the null device and pipes have no file behind them: refused at Open and at Save.
TEST_F(SavestateFileWin32, DevicesAndPipesAreRefused) {
    const std::wstring pipeName =
        L"\\\\.\\pipe\\orvedit-test-" + std::to_wstring(GetCurrentProcessId());
    // Every look at a pipe by name connects to one of its instances, which stays taken: one
    // instance for the read and one for the save.
    HANDLE instances[2];
    for (HANDLE& instance : instances) {
        instance = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                    PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
        ASSERT_NE(instance, INVALID_HANDLE_VALUE);
    }
    const std::string pipePath = Utf8(fs::path(pipeName));
    for (const std::string& path : {std::string("NUL"), std::string("\\\\.\\NUL"), pipePath}) {
        SCOPED_TRACE(path);
        Savestate document = Sentinel();
        OpenedFile opened{{7, 7}, Sentinel()};
        EXPECT_EQ(ReadSavestate(path, document, opened).kind, IoError::NotRegular);
        EXPECT_EQ(document, Sentinel());
        EXPECT_EQ(WriteSavestate(path, document, opened).kind, IoError::NotRegular);
    }
    // Nothing was written into the pipe.
    DWORD waiting = 0;
    for (const HANDLE instance : instances) {
        EXPECT_TRUE(PeekNamedPipe(instance, nullptr, 0, nullptr, &waiting, nullptr) ||
                    GetLastError() == ERROR_BROKEN_PIPE);
        EXPECT_EQ(waiting, 0u);
        CloseHandle(instance);
    }
}

// A name that has no UTF-16 form is refused before any file is looked for, by the layer too.
TEST_F(SavestateFileWin32, ANameThatIsNotUtf8IsRefused) {
    const std::string path = PathOf("caf") + "\xE9.sav";
    PlatformFile file;
    EXPECT_EQ(PlatformFile::Inspect(path, file), EILSEQ);
    EXPECT_FALSE(file.isOpen());
    Savestate document = Sentinel();
    EXPECT_EQ(ReadSavestate(path, document).kind, IoError::NameNotText);
    EXPECT_EQ(document, Sentinel());
}

// Names beyond ASCII reach the file by their UTF-16 form.
TEST_F(SavestateFileWin32, NamesBeyondAsciiNameTheirFile) {
    const std::string path = MakeFile("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.sav", 1008);
    ASSERT_TRUE(fs::exists(NativePath(path)));
    const Bytes before = ReadFile(path);
    OpenedFile opened = Opened(path);
    const Savestate document = Differing(path);
    ASSERT_TRUE(WriteSavestate(path, document, opened));
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

// Volume serial number and file index are the identity: a hard link is the same file, a copy
// is another one.
TEST_F(SavestateFileWin32, AHardLinkIsTheSameFileACopyIsNot) {
    const std::string path = MakeFile("first.sav", 1008);
    const std::string link = PathOf("link.sav");
    const std::string copy = PathOf("copy.sav");
    fs::create_hard_link(NativePath(path), NativePath(link));
    fs::copy_file(NativePath(path), NativePath(copy));
    const OpenedFile viaPath = Opened(path);
    EXPECT_EQ(Opened(link).identity, viaPath.identity);
    EXPECT_NE(Opened(copy).identity, viaPath.identity);

    OpenedFile opened = viaPath;
    const Bytes before = ReadFile(path);
    const Savestate document = Differing(path);
    ASSERT_TRUE(WriteSavestate(link, document, opened));
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
    EXPECT_EQ(WriteSavestate(copy, document, opened).kind, IoError::AnotherFile);
}

// A read-only file still opens, and what the save refuses it leaves exactly as it was.
TEST_F(SavestateFileWin32, AReadOnlyFileOpensButIsNotWritten) {
    const std::string path = MakeFile("readonly.sav", 1008);
    MakeReadOnly(path);
    OpenedFile opened = Opened(path);
    const Bytes before = ReadFile(path);
    EXPECT_EQ(WriteSavestate(path, Differing(path), opened).kind, IoError::ReadOnly);
    EXPECT_EQ(ReadFile(path), before);
}

// Another program that holds the savestate open without sharing it keeps the editor out; the
// Win32 error comes back as the C library's number.
TEST_F(SavestateFileWin32, AFileAnotherProgramHoldsAloneIsRefused) {
    auto [path, opened, before, document] = Prepare("held.sav", 1008);
    const HANDLE held = OpenAsAnotherProgram(path, GENERIC_READ | GENERIC_WRITE, 0);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Savestate read = Sentinel();
    IoResult result = ReadSavestate(path, read);
    EXPECT_EQ(result.kind, IoError::OpenFailed);
    EXPECT_EQ(result.error, EBUSY);
    EXPECT_EQ(read, Sentinel());
    result = WriteSavestate(path, document, opened);
    EXPECT_EQ(result.kind, IoError::OpenFailed);
    EXPECT_EQ(result.error, EBUSY);
    CloseHandle(held);
    EXPECT_EQ(ReadFile(path), before);
}

// While a save holds the file open and locked, an emulator that shares only reading and
// writing still opens it, reads every byte (the lock lies beyond the end of the file) and writes
// outside the fields; the save keeps that byte.
TEST_F(DuringASaveTest, AnEmulatorKeepsReadingAndWritingWhileTheEditorSaves) {
    auto [path, opened, before, document] = Prepare("emulated.sav", 1500);
    constexpr std::size_t kOutside = 100; // between the inventory and the first record
    Bytes seen(before.size());
    DWORD got = 0;
    BOOL wrote = FALSE;
    const IoResult result = SaveWith(path, opened, document, 3, [&] {
        const HANDLE emulator =
            CreateFileW(NativePath(path).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(emulator, INVALID_HANDLE_VALUE) << GetLastError();
        EXPECT_TRUE(
            ::ReadFile(emulator, seen.data(), static_cast<DWORD>(seen.size()), &got, nullptr))
            << GetLastError();
        OVERLAPPED at{};
        at.Offset = kOutside;
        const std::uint8_t byte = before[kOutside] ^ 0xFF;
        DWORD put = 0;
        wrote = ::WriteFile(emulator, &byte, 1, &put, &at);
        CloseHandle(emulator);
    });
    ASSERT_TRUE(result) << static_cast<int>(result.kind);
    EXPECT_EQ(got, before.size());
    EXPECT_TRUE(wrote);
    Bytes expected = Overlaid(before, document);
    expected[kOutside] = before[kOutside] ^ 0xFF;
    EXPECT_EQ(ReadFile(path), expected);
}

// The editor's handles share deleting as well: while a save holds the file, another program may
// still rename it away (as an emulator moving its savestate aside does), and the save, which
// goes on writing into the file under its new name, says it may not have reached the savestate.
TEST_F(DuringASaveTest, AnotherProgramMayRenameTheFileAwayWhileTheEditorSaves) {
    auto [path, opened, before, document] = Prepare("renamed.sav", 1008);
    const std::string moved = PathOf("moved-aside.sav");
    BOOL renamed = FALSE;
    DWORD why = 0;
    const IoResult result = SaveWith(path, opened, document, 1, [&] {
        renamed =
            MoveFileExW(NativePath(path).wstring().c_str(), NativePath(moved).wstring().c_str(), 0);
        why = GetLastError();
    });
    ASSERT_TRUE(renamed) << "the editor's handle kept the file from being renamed: " << why;
    EXPECT_EQ(result.kind, IoError::NoLongerThere);
    EXPECT_FALSE(fs::exists(NativePath(path)));
    EXPECT_EQ(ReadFile(moved), Overlaid(before, document));
}

} // namespace
} // namespace codec::test

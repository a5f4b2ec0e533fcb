// Two saves whose syncs tests/codec/sync-trace.sh counts from outside the program, under strace:
// a save that writes reaches the disk through one sync of the savestate, a save with nothing to
// write syncs nothing. Under Wine FlushFileBuffers is an fsync of the file, so the same count
// covers the Win32 file layer. Run on their own they check what each save left in the file.

#include "savestatefile_fixture.h"

namespace codec::test {
namespace {

using SyncTrace = SavestateFileTest;

TEST_F(SyncTrace, ASaveThatWritesSyncsOnce) {
    auto [path, opened, before, document] = Prepare("sync-trace-written.sav", 1008);
    const IoResult result = WriteSavestate(path, document, opened);
    ASSERT_TRUE(result) << static_cast<int>(result.kind);
    EXPECT_EQ(ReadFile(path), Overlaid(before, document));
}

TEST_F(SyncTrace, ASaveWithNothingToWriteSyncsNothing) {
    const std::string path = MakeFile("sync-trace-unchanged.sav", 1008);
    const Bytes before = ReadFile(path);
    Savestate document;
    OpenedFile opened;
    ASSERT_TRUE(ReadSavestate(path, document, opened));
    const IoResult result = WriteSavestate(path, document, opened);
    ASSERT_TRUE(result) << static_cast<int>(result.kind);
    EXPECT_EQ(ReadFile(path), before);
}

} // namespace
} // namespace codec::test

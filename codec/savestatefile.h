#pragma once

// Reading and writing the savestate file in place. Only the 76 buffer ranges are ever written;
// the file is never created, truncated, extended or copied, and no handle outlives a call.
// What happened comes back as a value; the window words it for the user.

#include "codec/document.h"
#include "codec/fileaccess.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace codec {

enum class IoError : std::uint8_t {
    None,
    NoPath,             // the path is empty: nothing was chosen, or no file is open
    NameNotText,        // the path is not valid UTF-8, so it may not name the file chosen
    Missing,            // no file at the path (or a folder on the way is missing)
    Folder,             // the path names a folder
    NotRegular,         // a fifo, a device or the like
    SystemFile,         // a file of the kernel's own file systems (/proc, /sys, ...)
    OpenFailed,         // open(2) failed with `error`
    ExamineFailed,      // fstat(2) failed with `error`
    TooShort,           // `size` bytes long, fewer than kMinimumFileSize
    SizeNotReported,    // the system reports `size` bytes, yet more can be read (files under /proc)
    EndedEarly,         // the file ended after `size` bytes while it was being read
    ChangedSize,        // the file's size changed while it was being read
    ReadFailed,         // reading failed with `error`
    ReadOnly,           // the file's mode gives nobody write permission
    AnotherFile,        // the path now names another file than the one that was read
    Locked,             // another editor kept the file locked for its own save
    LockFailed,         // locking failed with `error`
    ChangedUnderneath,  // a field range no longer holds what the editor last read or wrote there
    WriteFailed,        // a write failed (`error`, 0 when the system took no bytes)
    SyncFailed,         // fsync(2) failed with `error`
    CloseFailed,        // close(2) failed with `error`
    CutShort,           // the file became `size` bytes long, too short, while it was being saved
    NoLongerThere,      // after writing: the path no longer names the written file, or it has no
                        // name left at all; the save may not have reached the savestate
    ChangedWhileSaving, // after writing: the ranges are not what was written, or the file is
                        // shorter than before
    Nameless,           // the file has been removed from every folder (reached through a
                        // handle's name such as /proc/PID/fd/N): refused before it is read or
                        // written
    CannotReopen,       // the system offers no way to open the file that was looked at (on
                        // Linux, /proc is not mounted)
    GrewBack,           // the file was cut short between a write's check and the write, which
                        // made it `size` bytes long again with zeros in `zeroed`
};

// A stretch of the file, for what a failed save left where.
struct ByteRange {
    std::size_t offset = 0;
    std::size_t width = 0;
    std::size_t end() const { return offset + width; }
    bool operator==(const ByteRange&) const = default;
};

struct IoResult {
    IoError kind = IoError::None;
    int error = 0; // the system's error number, 0 when it gave none
    std::string path;
    long long size = 0; // for TooShort, SizeNotReported, EndedEarly, CutShort and GrewBack
    // After WriteFailed, SyncFailed, CloseFailed, CutShort or GrewBack: no range holds a new byte
    // of this save any more (each got its earlier bytes back, or another program's, or was cut
    // off), and that is on disk.
    bool restored = false;
    // Field bytes that still hold this save's new values because putting them back failed.
    std::vector<ByteRange> stillNew;
    // Field bytes another program wrote after this save wrote them; they were not put back.
    std::vector<ByteRange> others;
    // GrewBack: bytes that read as zeros now and did not before, up to the write that grew it.
    ByteRange zeroed;
    // The file held part of an earlier failed save already when this save began, so "as it was
    // before" is not as it was when it was opened or last saved.
    bool earlierFailure = false;

    explicit operator bool() const { return kind == IoError::None; }
};

// What the editor knows of the file it has open: which file it is and what its 76 ranges held
// when the editor last read them or wrote them. The writer keeps it up to date.
struct OpenedFile {
    FileIdentity identity;
    Savestate held;
    // A failed save left part of its bytes in the file, or the file changed while it was saved:
    // it is no longer as it was when it was opened or last saved.
    bool mixed = false;
};

// 1 when the file chooser returned no path (the open was cancelled), else 0.
int CheckFileName(const std::string& path);

// Fills every buffer from the file, and `opened` with what a later save checks against; on
// failure both are left exactly as they were.
IoResult ReadSavestate(const std::string& path, Savestate& document, OpenedFile& opened);
IoResult ReadSavestate(const std::string& path, Savestate& document);

// The steps of a save that reach the open file. Each hook is handed the real step and returns
// what that returns (a write: the bytes taken, or -1 with errno set; sync and close: 0, or -1
// with errno set); an empty hook is the real step. Tests make single steps fail through them.
using WriteStep = std::function<long(std::span<const std::uint8_t> bytes, std::size_t offset)>;
using FileStep = std::function<int()>;
struct SaveSeam {
    std::function<long(std::span<const std::uint8_t> bytes, std::size_t offset,
                       const WriteStep& real)>
        write;
    std::function<int(const FileStep& real)> sync;
    std::function<int(const FileStep& real)> close;
    // The lock on the ranges, the look at the locked file's size, and the read of the ranges
    // before the first write: 0, or -1 with errno set.
    std::function<int(const FileStep& real)> lock;
    std::function<int(const FileStep& real)> status;
    std::function<int(const FileStep& real)> read;
    // How long a save waits for another editor's lock before it gives up.
    std::chrono::milliseconds lockPatience{2000};
};

// Puts every buffer at its offset into the file `opened` describes, syncs and closes it. It
// locks the ranges against other editors, reads them, and writes nothing when one of them
// differs from `opened.held`; then it writes only the ranges that differ from the document, each
// run of ranges that touch one another as one write, and never when the file has become shorter
// than a savestate; after each write it looks at the size, so a write that grew a file cut short
// meanwhile is reported. When a write, the sync or the close fails, the ranges written so far
// that still hold the new bytes get their earlier bytes back; another program's bytes are left.
// After the sync it checks that the path still names the file, which is no shorter and still
// holds what was written. The document is never changed, so a failed save can be retried;
// `opened.held` follows what the file holds.
IoResult WriteSavestate(const std::string& path, const Savestate& document, OpenedFile& opened,
                        const SaveSeam& seam = {});

} // namespace codec

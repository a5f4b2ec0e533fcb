#pragma once

// Reading and writing the savestate file in place. Only the 76 buffer ranges are ever written;
// the file is never created, truncated, extended or copied, and no handle outlives a call.
// What happened comes back as a value; the window words it for the user.

#include "codec/document.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace codec {

enum class IoError : std::uint8_t {
    None,
    NoPath,            // the path is empty: nothing was chosen, or no file is open
    Missing,           // no file at the path (or a folder on the way is missing)
    Folder,            // the path names a folder
    NotRegular,        // a fifo, a device or the like
    OpenFailed,        // open(2) failed with `error`
    ExamineFailed,     // fstat(2) failed with `error`
    TooShort,          // `size` bytes long, fewer than kMinimumFileSize
    SizeNotReported,   // the system reports `size` bytes, yet more can be read (files under /proc)
    EndedEarly,        // the file ended after `size` bytes while it was being read
    ReadFailed,        // reading failed with `error`
    ReadOnly,          // the file's mode gives nobody write permission
    AnotherFile,       // the path now names another file than the one that was read
    ChangedUnderneath, // a field range no longer holds what the editor last read or wrote there
    WriteFailed,       // a write failed (`error`, 0 when the system took no bytes)
    SyncFailed,        // fsync(2) failed with `error`
    CloseFailed,       // close(2) failed with `error`
};

struct IoResult {
    IoError kind = IoError::None;
    int error = 0; // the system's error number, 0 when it gave none
    std::string path;
    long long size = 0; // for TooShort, SizeNotReported and EndedEarly
    // After WriteFailed, SyncFailed or CloseFailed: every range the save had written holds its
    // earlier bytes again, and that is on disk.
    bool restored = false;

    explicit operator bool() const { return kind == IoError::None; }
};

// Which file was read, after following links.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What the editor knows of the file it has open: which file it is and what its 76 ranges held
// when the editor last read them or wrote them. The writer keeps it up to date.
struct OpenedFile {
    FileIdentity identity;
    Savestate held;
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
};

// Writes every buffer at its offset into the file `opened` describes, syncs and closes it.
// Before the first write it reads the 76 ranges and writes nothing when one of them differs
// from `opened.held`. When a write, the sync or the close fails, the ranges written so far get
// their earlier bytes back. The document is never changed, so a failed save can be retried;
// `opened.held` follows what the file holds.
IoResult WriteSavestate(const std::string& path, const Savestate& document, OpenedFile& opened,
                        const SaveSeam& seam = {});

} // namespace codec

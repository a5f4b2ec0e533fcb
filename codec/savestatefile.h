#pragma once

// Reading and writing the savestate file in place. Only the 76 buffer ranges are ever written;
// the file is never created, truncated, extended or copied, and no handle outlives a call.

#include "codec/document.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

namespace codec {

struct IoResult {
    bool ok = true;
    std::string message; // why it failed, fit to show to the user as it stands

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// 1 when the file chooser returned no path (the open was cancelled), else 0.
int CheckFileName(const std::string& path);

// Fills every buffer from the file; on failure `document` is left exactly as it was.
IoResult ReadSavestate(const std::string& path, Savestate& document);

// Writes one range at an offset of an open descriptor; returns the bytes written or -1 (errno
// set). The production writer is pwrite(2); tests pass one that fails part way.
using RangeWrite =
    std::function<long(int fd, std::span<const std::uint8_t> bytes, std::size_t offset)>;

// Writes every buffer at its offset into the existing file and flushes it to disk. The document
// is never changed, so a failed save can be retried.
IoResult WriteSavestate(const std::string& path, const Savestate& document,
                        const RangeWrite& write = {});

} // namespace codec

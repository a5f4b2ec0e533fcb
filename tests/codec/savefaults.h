#pragma once

// The fake below the save that makes single steps of it fail, shared by the codec's fault tables
// and the window's (tests/ui/tst_faults.cpp). Free of GoogleTest and Qt.

#include "codec/savestatefile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace codec::test {

// A seam that lets each step through to the real one, except those picked here: the write
// with that call number, or every call from one on, the sync or the close with that call
// number, the lock, the look at the locked file, the read before the writes.
struct Faults {
    int failWrite = -1;            // the call number of the write that fails
    bool writesStayFailed = false; // every write from failWrite on fails
    std::size_t partBefore = 0;    // bytes of the failing write that do reach the file first
    int writeError = EIO;
    int failSync = -1; // the call number of the sync that fails
    int failClose = -1;
    // The error number the lock, the look at the locked file or the read of its ranges fails
    // with; 0 lets it through.
    int lockError = 0, statusError = 0, readError = 0;
    // Another program's step, just before the write with that call number (after its checks).
    int meanwhileAt = -1;
    std::function<void()> meanwhile;

    int writes = 0, syncs = 0, closes = 0;
    std::vector<char> steps; // 'w', 's', 'c' in the order the writer took them

    SaveSeam Seam() {
        SaveSeam seam;
        seam.write = [this](std::span<const std::uint8_t> bytes, std::size_t offset,
                            const WriteStep& real) -> long {
            steps.push_back('w');
            if (writes == meanwhileAt && meanwhile) {
                meanwhile();
            }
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
        const auto failingWith = [](int error) {
            return [error](const FileStep& real) {
                if (error != 0) {
                    errno = error;
                    return -1;
                }
                return real();
            };
        };
        seam.lock = failingWith(lockError);
        seam.status = failingWith(statusError);
        seam.read = failingWith(readError);
        return seam;
    }
};

} // namespace codec::test

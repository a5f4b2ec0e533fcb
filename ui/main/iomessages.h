#pragma once

// What the user is told when a savestate cannot be opened or saved: one row for each outcome of
// the reader and the writer, with its wording at Open and at Save. The manual page lists the
// same texts under DIAGNOSTICS, and a test holds the two together.

#include "codec/savestatefile.h"

#include <QString>
#include <cstdint>
#include <span>

namespace ui {

enum class IoStep : std::uint8_t { Open, Save };

// What %2 of a row's texts stands for. %1 is always the path, %3 the least size of a savestate,
// or with SizeAndZeros the bytes that read as zeros now.
enum class IoDetail : std::uint8_t { None, Reason, Size, SizeAndZeros };

struct IoText {
    codec::IoError kind = codec::IoError::None;
    IoDetail detail = IoDetail::None;
    const char* open = nullptr; // nullptr: an open never ends this way
    const char* save = nullptr; // nullptr: a save never ends this way
    // The save's text when the system gave no error number (a write that took no bytes).
    const char* saveWithoutReason = nullptr;
    // The save may have written part of its bytes: the text goes on to say what the file holds.
    bool tellsWhatIsLeft = false;
};

// Every outcome but None, in the order of codec::IoError.
std::span<const IoText> IoTexts();

// The message for a failed open or save; empty for a result that is no failure. A step that
// never meets an outcome words it as the other step does.
QString IoMessage(const codec::IoResult& result, IoStep step);

} // namespace ui

// Drives the codec the way Open, editing and Save do, with a fuzzed file image, fuzzed field
// texts, fuzzed save steps and another program's change to the file, and traps as soon as the
// file changes length, a byte outside the 76 field ranges changes, a field range ends up
// holding anything but the old or the new bytes, or a save that says it put the old bytes back
// did not. The same input also feeds TextToNumber and the name codec as raw text.

#include "codec/character.h"
#include "codec/inventory.h"
#include "codec/namecodec.h"
#include "codec/number.h"
#include "codec/savestatefile.h"
#include "codec/tables.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using codec::CharacterText;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_savestate: %s\n", what);
        std::fflush(stderr);
        __builtin_trap();
    }
}

using Bytes = std::vector<std::uint8_t>;

// Every offset some buffer covers, taken from the same walk the reader and the writer use.
struct FieldMap {
    std::array<bool, codec::kMinimumFileSize> inField{};
    std::size_t buffers = 0;
};

const FieldMap& Fields() {
    static const FieldMap map = [] {
        FieldMap m;
        codec::Savestate probe;
        codec::ForEachBuffer(probe, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
            ++m.buffers;
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                Check(offset + i < m.inField.size(), "a buffer lies past byte 1007");
                Check(!m.inField[offset + i], "two buffers overlap");
                m.inField[offset + i] = true;
            }
        });
        Check(m.buffers == 76, "the document does not have 76 buffers");
        return m;
    }();
    return map;
}

bool InField(std::size_t offset) {
    return offset < codec::kMinimumFileSize && Fields().inField[offset];
}

// One scratch file per process, on a RAM disk when there is one: every run rewrites it and the
// writer syncs it.
const std::string& ScratchPath() {
    static const std::string path = [] {
        std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "";
        if (dir.empty()) {
            const char* tmp = std::getenv("TMPDIR");
            dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        }
        std::string name = dir + "/orvedit-fuzz-XXXXXX";
        const int fd = mkstemp(name.data());
        Check(fd >= 0, "cannot create the scratch file");
        // It keeps its name: a save checks that the file it wrote still has one. Removed when
        // the run ends normally; a run that traps may leave it behind.
        close(fd);
        static const std::string removed = name;
        std::atexit([] { unlink(removed.c_str()); });
        return name;
    }();
    return path;
}

void WriteImage(const std::string& path, const Bytes& image) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    Check(fd >= 0, "cannot open the scratch file");
    Check(write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size()),
          "cannot write the scratch file");
    close(fd);
}

Bytes ReadImage(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0, "cannot reopen the scratch file");
    struct stat info {};
    Check(fstat(fd, &info) == 0, "cannot examine the scratch file");
    Bytes bytes(static_cast<std::size_t>(info.st_size));
    Check(pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
          "cannot read the scratch file back");
    close(fd);
    return bytes;
}

// The file as the document says it should be: `image` with every buffer at its offset.
Bytes Overlay(Bytes image, const codec::Savestate& document) {
    codec::ForEachBuffer(document, [&](std::size_t offset, std::span<const std::uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
    });
    return image;
}

// Either the whole image comes from the input, or a position-dependent pattern (so that a write
// at the wrong offset shows) carries input bytes in the field ranges only, which keeps the
// interesting bytes dense.
Bytes MakeImage(FuzzedDataProvider& in) {
    const bool raw = in.ConsumeBool();
    const std::size_t size =
        codec::kMinimumFileSize + in.ConsumeIntegralInRange<std::size_t>(0, 40);
    const auto salt = in.ConsumeIntegral<std::uint8_t>();
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) {
        image[i] = static_cast<std::uint8_t>((i * 7 + 3) ^ salt);
    }
    if (raw) {
        const Bytes given = in.ConsumeBytes<std::uint8_t>(size);
        std::copy(given.begin(), given.end(), image.begin());
    } else {
        codec::Savestate layout;
        codec::ForEachBuffer(layout, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
            const Bytes given = in.ConsumeBytes<std::uint8_t>(bytes.size());
            std::copy(given.begin(), given.end(),
                      image.begin() + static_cast<std::ptrdiff_t>(offset));
        });
    }
    return image;
}

// The table a drop-down of the character view looks its text up in, if it has one.
std::optional<codec::Table> TableOf(CharacterText field) {
    const auto at = static_cast<std::size_t>(field);
    if (field == CharacterText::Class) {
        return codec::ClassTable();
    }
    if (field == CharacterText::Condition) {
        return codec::ConditionTable();
    }
    if (at >= static_cast<std::size_t>(CharacterText::WS1) &&
        at <= static_cast<std::size_t>(CharacterText::WS4)) {
        return codec::WeaponTable();
    }
    if (at >= static_cast<std::size_t>(CharacterText::AS1) &&
        at <= static_cast<std::size_t>(CharacterText::AS4)) {
        return codec::ArmourTable();
    }
    if (at >= static_cast<std::size_t>(CharacterText::S11)) {
        const auto level =
            (at - static_cast<std::size_t>(CharacterText::S11)) / codec::kSpellsPerLevel;
        return codec::SpellTable(static_cast<int>(level + 1));
    }
    return std::nullopt;
}

// A text as a user could leave it in a field: anything at all, a table row's text (also one
// of another level or kind), or a number.
std::string FieldText(FuzzedDataProvider& in, std::optional<codec::Table> table) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return in.ConsumeRandomLengthString(24);
    case 1: {
        const codec::Table rows =
            table ? *table : codec::SpellTable(in.ConsumeIntegralInRange(1, 8));
        return std::string(rows[in.ConsumeIntegralInRange<std::size_t>(0, rows.size() - 1)]);
    }
    default:
        return codec::NumberText(in.ConsumeIntegral<std::uint32_t>());
    }
}

// Code points from raw bytes: an ASCII byte is itself; any other byte starts a code point made
// of it and the next byte, so values far past ASCII, surrogates and values past U+10FFFF come
// up as well.
std::u32string CodePoints(const std::string& bytes) {
    std::u32string points;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80 || i + 1 == bytes.size()) {
            points.push_back(lead);
        } else {
            const auto next = static_cast<unsigned char>(bytes[++i]);
            points.push_back(static_cast<char32_t>((lead & 0x7F) << 16 | next << 8 | lead));
        }
    }
    return points;
}

struct Edits {
    std::array<codec::CharacterFields, codec::kCharacterCount> characters;
    codec::InventoryFields inventory;
};

void ApplyEdits(FuzzedDataProvider& in, Edits& fields) {
    const int count = in.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        const int target = in.ConsumeIntegralInRange(0, codec::kCharacterCount);
        if (target == 0) {
            const auto field = in.ConsumeIntegralInRange<std::size_t>(
                0, codec::kInventoryTextCount + codec::kInventoryItemCount - 1);
            if (field < codec::kInventoryTextCount) {
                fields.inventory.text[field] = FieldText(in, std::nullopt);
            } else {
                bool& mark = fields.inventory.missing[field - codec::kInventoryTextCount];
                mark = !mark;
            }
            continue;
        }
        codec::CharacterFields& character = fields.characters[static_cast<std::size_t>(target - 1)];
        const auto field = in.ConsumeIntegralInRange<std::size_t>(0, codec::kCharacterTextCount +
                                                                         codec::kEquippedMarks - 1);
        if (field == static_cast<std::size_t>(CharacterText::Name)) {
            character.name = CodePoints(FieldText(in, std::nullopt));
        } else if (field < codec::kCharacterTextCount) {
            const auto id = static_cast<CharacterText>(field);
            character[id] = FieldText(in, TableOf(id));
        } else {
            bool& mark = character.equipped[field - codec::kCharacterTextCount];
            mark = !mark;
        }
    }
}

// Decoding and encoding again without an edit gives the same bytes, except that the spell
// level groups' fourth bytes become 0 and an owned item byte becomes 1.
void CheckUneditedRoundTrip(const codec::Savestate& read) {
    for (int n = 1; n <= codec::kCharacterCount; ++n) {
        codec::CharacterBuffers buffers = read.character(n);
        codec::CharacterFields fields = codec::DecodeCharacter(buffers);
        codec::EncodeCharacter(fields, buffers);
        codec::CharacterBuffers expected = read.character(n);
        for (std::size_t level = 1; level <= codec::kSpellLevels; ++level) {
            expected[codec::CharacterBuffer::SpellBytes][codec::SpellFillerByte(level)] = 0;
        }
        Check(buffers == expected,
              "an unedited character does not encode to the bytes it came from");
    }
    codec::InventoryBuffers inventory = read.inventory;
    codec::EncodeInventory(codec::DecodeInventory(inventory), inventory);
    codec::InventoryBuffers expected = read.inventory;
    for (std::size_t i = 0; i < codec::kInventoryItemCount; ++i) {
        auto byte = expected.at(codec::ItemBuffer(static_cast<codec::InventoryItem>(i)));
        byte[0] = byte[0] == 0 ? 0 : 1;
    }
    Check(inventory == expected, "an unedited inventory does not encode to the bytes it came from");
}

// Encoding the same fields twice changes nothing, and leaves the name four characters long.
// (That stored bytes survive decode and encode follows from the unedited round trip, which
// holds for any bytes.)
void CheckEncodedIsStable(const codec::Savestate& document, const Edits& edited) {
    for (int n = 1; n <= codec::kCharacterCount; ++n) {
        const codec::CharacterFields& fields = edited.characters[static_cast<std::size_t>(n - 1)];
        Check(fields.name.size() >= codec::kNameLength,
              "the name field was not blank-filled to four characters");
        codec::CharacterBuffers again = document.character(n);
        Check(codec::EncodeCharacter(fields, again) == fields.name &&
                  again == document.character(n),
              "encoding the same character fields twice differs");
    }
}

// The steps of a save, call by call, after a fuzzed plan: write all, write part, be interrupted,
// fail, claim nothing or claim more than it was given. Past the plan every write goes through.
// The plan may also make the sync or the close fail once.
struct PlannedSave {
    Bytes plan;
    std::size_t next = 0;
    bool failSync = false;
    bool failClose = false;
    bool failed = false; // the plan made a step fail, so the save must fail
    int writes = 0;

    codec::SaveSeam Seam() {
        codec::SaveSeam seam;
        seam.write = [this](std::span<const std::uint8_t> bytes, std::size_t offset,
                            const codec::WriteStep& real) { return write(bytes, offset, real); };
        seam.sync = [this](const codec::FileStep& real) { return once(failSync, real); };
        seam.close = [this](const codec::FileStep& real) { return once(failClose, real); };
        return seam;
    }

    long write(std::span<const std::uint8_t> bytes, std::size_t offset,
               const codec::WriteStep& real) {
        ++writes;
        const std::uint8_t step = next < plan.size() ? plan[next++] : 0;
        switch (step % 6) {
        case 0:
            return real(bytes, offset);
        case 1:
            return real(bytes.first(1 + (step / 6) % bytes.size()), offset);
        case 2:
            errno = EINTR;
            return -1;
        case 3:
            failed = true;
            errno = step / 6 % 2 == 0 ? EIO : ENOSPC;
            return -1;
        case 4:
            failed = true;
            return 0;
        default:
            failed = true;
            return static_cast<long>(bytes.size()) + 1;
        }
    }

    int once(bool& fail, const codec::FileStep& real) {
        if (fail) {
            fail = false;
            failed = true;
            // A failed close has released the descriptor all the same.
            real();
            errno = EIO;
            return -1;
        }
        return real();
    }
};

void CheckSavestateRun(FuzzedDataProvider& in) {
    const std::string& path = ScratchPath();
    Bytes image = MakeImage(in);
    WriteImage(path, image);

    codec::Savestate document;
    codec::OpenedFile opened;
    Check(static_cast<bool>(codec::ReadSavestate(path, document, opened)),
          "a readable savestate was refused");
    Check(Overlay(image, document) == image, "the reader filled a buffer from the wrong bytes");
    Check(opened.held == document, "the reader did not record what it read");
    Check(ReadImage(path) == image, "reading changed the file");

    CheckUneditedRoundTrip(document);

    Edits fields;
    for (int n = 1; n <= codec::kCharacterCount; ++n) {
        fields.characters[static_cast<std::size_t>(n - 1)] =
            codec::DecodeCharacter(document.character(n));
    }
    fields.inventory = codec::DecodeInventory(document.inventory);
    PlannedSave planned;
    planned.plan = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 12));
    ApplyEdits(in, fields);
    for (int n = 1; n <= codec::kCharacterCount; ++n) {
        codec::CharacterFields& character = fields.characters[static_cast<std::size_t>(n - 1)];
        character.name = codec::EncodeCharacter(character, document.character(n));
    }
    codec::EncodeInventory(fields.inventory, document.inventory);
    CheckEncodedIsStable(document, fields);

    // Another program may change one byte of the file before the save.
    const auto ends = in.ConsumeIntegral<std::uint8_t>();
    planned.failSync = (ends & 1) != 0;
    planned.failClose = (ends & 2) != 0;
    bool changedUnderneath = false;
    if ((ends & 12) == 12) {
        const auto at = in.ConsumeIntegralInRange<std::size_t>(0, image.size() - 1);
        image[at] ^= static_cast<std::uint8_t>(1 | in.ConsumeIntegral<std::uint8_t>());
        WriteImage(path, image);
        changedUnderneath = InField(at);
    }

    const codec::Savestate kept = document;
    const codec::OpenedFile before = opened;
    const codec::IoResult saved = codec::WriteSavestate(path, document, opened, planned.Seam());
    Check(document == kept, "the writer changed the document");
    const Bytes after = ReadImage(path);
    Check(after.size() == image.size(), "saving changed the file's length");
    if (changedUnderneath) {
        Check(saved.kind == codec::IoError::ChangedUnderneath,
              "a change inside a range was not noticed");
        Check(planned.writes == 0 && after == image, "a save over a changed range wrote");
        Check(opened.identity == before.identity && opened.held == before.held,
              "a refused save changed what the editor knows of the file");
        Check(static_cast<bool>(codec::ReadSavestate(path, document, opened)),
              "the changed file could not be read again");
        return;
    }
    Check(static_cast<bool>(saved) != planned.failed, "the save did not report what its steps did");

    const Bytes wanted = Overlay(image, document);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (!InField(i)) {
            Check(after[i] == image[i], "saving changed a byte outside the field ranges");
        } else if (saved) {
            Check(after[i] == wanted[i], "a saved field range does not hold the document's bytes");
        } else if (saved.restored) {
            Check(after[i] == image[i], "a failed save said it put back what it did not");
        } else {
            Check(after[i] == wanted[i] || after[i] == image[i],
                  "a failed save left a byte that is neither the old nor the new one");
        }
    }
    codec::Savestate held;
    codec::ForEachBuffer(held, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
        std::copy_n(after.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(),
                    bytes.begin());
    });
    Check(opened.held == held, "the writer lost track of what the file holds");

    // A clean save right after always succeeds and completes what a failed one left.
    if (!saved) {
        Check(static_cast<bool>(codec::WriteSavestate(path, document, opened)),
              "the retried save failed");
        Check(ReadImage(path) == wanted, "the retried save did not write the document");
    }
    codec::Savestate reread;
    Check(codec::ReadSavestate(path, reread) && reread == document,
          "reading the saved file does not give the saved document");
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The number a field text stands for, read another way: the leading blanks, sign, digits, point
// and fraction, blanks dropped, handed to strtod. 0 when the text starts with no number.
double ReferenceNumber(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    std::string number;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        number += text[pos++];
    }
    bool digits = false;
    const auto takeDigits = [&] {
        for (; pos < text.size() && (IsDigit(text[pos]) || IsBlank(text[pos])); ++pos) {
            if (IsDigit(text[pos])) {
                number += text[pos];
                digits = true;
            }
        }
    };
    number += '0';
    takeDigits();
    if (pos < text.size() && text[pos] == '.') {
        number += text[pos++];
        takeDigits();
    }
    return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

// What gets stored is what the number at the start of the text gives, for every byte width.
void CheckNumberText(FuzzedDataProvider& in, const std::string& text) {
    const double value = codec::TextToNumber(text);
    Check(!std::isnan(value), "TextToNumber gave NaN");
    const double reference = ReferenceNumber(text);
    const auto maximum = in.ConsumeIntegral<std::uint32_t>();
    for (std::uint32_t limit : {255u, 65535u, 16777215u, maximum}) {
        Check(codec::StoredValue(value, limit) == codec::StoredValue(reference, limit),
              "a text is stored as another number than the one it starts with");
        Check(codec::StoredValue(value, limit) <= limit, "StoredValue passed its maximum");
    }
    const auto shown = in.ConsumeIntegral<std::uint32_t>();
    Check(codec::TextToNumber(codec::NumberText(shown)) == shown,
          "a shown number reads back differently");
}

void CheckNameText(const std::u32string& text, const Bytes& previousBytes) {
    std::array<std::uint8_t, codec::kNameLength> previous{};
    std::copy_n(previousBytes.begin(), std::min(previousBytes.size(), previous.size()),
                previous.begin());

    const codec::EncodedName encoded = codec::EncodeName(text, previous);
    Check(encoded.text.compare(0, text.size(), text) == 0, "the name field lost what was typed");
    Check(encoded.text.size() == std::max(text.size(), codec::kNameLength),
          "the name field was not blank-filled to exactly four characters");
    for (std::size_t i = text.size(); i < codec::kNameLength; ++i) {
        Check(encoded.bytes[i] == 0xFF, "a blank-filled position is not the blank code");
    }
    for (std::size_t i = 0; i < std::min(text.size(), codec::kNameLength); ++i) {
        if (!codec::LetterCodeOf(text[i])) {
            Check(encoded.bytes[i] == previous[i], "a character without a code lost the old byte");
        }
    }
    // What is stored shows as a name that stores the same bytes.
    const std::u32string shown = codec::DecodeName(encoded.bytes);
    Check(shown.size() == codec::kNameLength, "a decoded name is not four characters");
    Check(codec::EncodeName(shown, encoded.bytes).bytes == encoded.bytes,
          "a stored name does not survive decode and encode");
    // Each typed character with a letter code comes back as itself.
    for (std::size_t i = 0; i < codec::kNameLength; ++i) {
        if (codec::LetterCodeOf(encoded.text[i])) {
            Check(shown[i] == encoded.text[i], "a letter did not come back as itself");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string text = in.ConsumeRandomLengthString(64);
    const Bytes previous = in.ConsumeBytes<std::uint8_t>(codec::kNameLength);
    CheckNumberText(in, text);
    CheckNameText(CodePoints(text), previous);
    CheckSavestateRun(in);
    return 0;
}

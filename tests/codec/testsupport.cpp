/*
 * Gives the codec tests their scratch folder, file helpers that take UTF-8 names on either
 * platform, and a description of where the fields lie in a savestate. The inventory offsets are
 * read from a text file and the character offsets are written out here; FieldRanges joins them
 * into one ordered list. FieldMask and DocumentFrom both work from that list, so its order and
 * offsets decide which bytes a test expects to change and which bytes fill a document.
 */
#include "testsupport.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace codec::test {

void ScratchDirTest::SetUp() {
    // mkdtemp is POSIX only: a random name instead, taken only if nobody has it yet, and kept to
    // its owner as mkdtemp keeps it.
    std::random_device seed;
    std::mt19937_64 rng(seed());
    const std::filesystem::path tmp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
        const std::filesystem::path candidate = tmp / ("orvedit-codec-" + std::to_string(rng()));
        // Returns false when the name is already taken, and the loop then draws another; other
        // failures throw. dir_ is set only once the folder exists, so TearDown never removes a
        // folder this test did not create.
        if (std::filesystem::create_directory(candidate)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all);
            dir_ = candidate;
        }
    }
    ASSERT_FALSE(dir_.empty()) << "no scratch folder in " << tmp;
}

// Runs even when SetUp failed, in which case dir_ is still empty and nothing is removed. Errors go
// to an ignored code so that cleaning up cannot throw out of a finished test.
void ScratchDirTest::TearDown() {
    if (!dir_.empty()) {
        std::error_code ignored;
        // Tests take permissions away; give them back so removal cannot fail.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
#ifdef _WIN32
        // Windows removes no file that has the read-only attribute.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored)) {
            MakeWritable(Utf8(entry.path()));
        }
#endif
        std::filesystem::remove_all(dir_, ignored);
    }
}

std::string ScratchDirTest::PathOf(const std::string& name) const {
    return Utf8(dir_ / NativePath(name));
}

// Going through u8string makes the path read the bytes as UTF-8; on Windows a plain std::string
// would be read in the active code page instead.
std::filesystem::path NativePath(const std::string& utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// A failed ASSERT leaves only this function, so the calling test runs on with the failure
// recorded.
void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as empty, with no failure of its own; compare sizes or
// contents to notice it.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Windows gets the read-only attribute added to those the file has, while elsewhere the whole mode
// is replaced by 0444.
void MakeReadOnly(const std::string& path) {
#ifdef _WIN32
    const std::wstring name = NativePath(path).wstring();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
    ASSERT_TRUE(SetFileAttributesW(name.c_str(), attributes | FILE_ATTRIBUTE_READONLY)) << path;
#else
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#endif
}

void MakeWritable(const std::string& path) {
#ifdef _WIN32
    const std::wstring name = NativePath(path).wstring();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    // A file whose attributes cannot be read is passed over silently here, whereas the other
    // branch throws for a missing file.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(name.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
#else
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
#endif
}

bool UnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function and the one in Windows does not.
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

// Only differences between two calls mean something: the listing of /proc/self/fd itself holds a
// descriptor open and counts it each time.
std::size_t OpenHandles() {
#ifdef _WIN32
    DWORD count = 0;
    EXPECT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &count));
    return count;
#else
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
#endif
}

Bytes RandomBytes(std::size_t size, std::mt19937& rng) {
    // The distribution draws int because the standard does not allow it a byte type. Each call
    // advances the caller's generator, so the order of calls decides the bytes.
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(byte(rng));
    }
    return bytes;
}

namespace {

// A row is kind, name, offset and width separated by blanks, so a name cannot contain one. An
// unreadable row throws, since a skipped one would shift each later range in FieldRanges against
// the buffers of the document.
std::vector<InventorySpot> ReadInventorySpots() {
    std::ifstream in(ORVEDIT_TEST_DATA "/inventory_offsets.txt");
    if (!in) {
        throw std::runtime_error("inventory_offsets.txt is missing");
    }
    std::vector<InventorySpot> fields;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream row(line);
        InventorySpot field;
        if (!(row >> field.kind >> field.name >> field.offset >> field.width)) {
            throw std::runtime_error("inventory_offsets.txt: unreadable row " + line);
        }
        fields.push_back(field);
    }
    return fields;
}

} // namespace

const std::vector<InventorySpot>& InventorySpots() {
    // Read once, on first use. If reading throws, the static stays uninitialised and the next call
    // tries again.
    static const std::vector<InventorySpot> fields = ReadInventorySpots();
    return fields;
}

std::size_t InventoryOffset(const std::string& name) {
    for (const InventorySpot& field : InventorySpots()) {
        if (field.name == name) {
            return field.offset;
        }
    }
    // Returning some default offset would let a misspelt name test the wrong byte.
    throw std::runtime_error("inventory_offsets.txt has no row " + name);
}

// The order is part of the contract, because DocumentFrom pairs the ranges with the document's
// buffers one by one: the inventory first, then for each of four characters ten record ranges and
// two magic ranges. For n = 2 the NameBytes start at 256 + 128 + 2 = 386 and the MagicPointBytes
// at 768 + 128 + 32 = 928. The last character range ends at 768 + 192 + 48 = 1008.
std::vector<Range> FieldRanges() {
    std::vector<Range> ranges;
    for (const InventorySpot& field : InventorySpots()) {
        ranges.push_back({field.offset, field.width});
    }
    // ClassCode, ConditionCode, NameBytes, ExperienceBytes, HitPointBytes, StatBytes,
    // NextLevelBytes, WeaponBytes, ArmourBytes, LevelCode; then SpellBytes, MagicPointBytes.
    const Range record[] = {{0, 1},  {1, 1},  {2, 4},  {7, 3},  {10, 4},
                            {16, 5}, {22, 2}, {24, 4}, {28, 4}, {38, 1}};
    const Range magic[] = {{0, 32}, {32, 16}};
    for (std::size_t n = 0; n < 4; ++n) {
        for (const Range& r : record) {
            ranges.push_back({256 + 64 * n + r.offset, r.width});
        }
        for (const Range& r : magic) {
            ranges.push_back({768 + 64 * n + r.offset, r.width});
        }
    }
    return ranges;
}

std::vector<bool> FieldMask(std::size_t fileSize) {
    std::vector<bool> mask(fileSize, false);
    for (const Range& r : FieldRanges()) {
        for (std::size_t i = 0; i < r.width; ++i) {
            // Throws if the file is too short to hold a field, so a size below 1008 cannot give a
            // partial mask.
            mask.at(r.offset + i) = true;
        }
    }
    return mask;
}

// Each level takes four spell bytes and the fourth is the filler. Characters count from 1:
// character 2 gives 835, 839 and so on up to 863.
std::vector<std::size_t> SpellFillerOffsets(int character) {
    std::vector<std::size_t> offsets;
    for (std::size_t level = 0; level < 8; ++level) {
        offsets.push_back(768 + 64 * static_cast<std::size_t>(character - 1) + 4 * level + 3);
    }
    return offsets;
}

Savestate DocumentFrom(const Bytes& file) {
    Savestate document;
    std::size_t next = 0;
    const std::vector<Range> ranges = FieldRanges();
    ForEachBuffer(document, [&](std::size_t, std::span<std::uint8_t> buffer) {
        // Taken by position, ignoring the offset the callback is given, so the layout typed for
        // the tests decides where the bytes come from. More buffers than ranges, or a file that
        // ends too early, throws.
        const Range& r = ranges.at(next++);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] = file.at(r.offset + i);
        }
    });
    return document;
}

} // namespace codec::test

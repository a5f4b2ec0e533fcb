#pragma once

// Shared by the codec tests: a per-test scratch folder, file helpers, and the byte map written
// typed out a second time from the savestate's known offsets, so the tests do not check
// layout.h against itself.

#include "codec/document.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace codec::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder for each test, removed with everything in it afterwards.
class ScratchDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir() const { return dir_; }
    // The UTF-8 name of `name` in the folder, as the editor hands names to the codec.
    std::string PathOf(const std::string& name) const;

private:
    std::filesystem::path dir_;
};

// Paths are UTF-8 here, as the codec takes them; on Windows that is not the narrow form the
// C++ library assumes.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);

void WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

// Nobody may write the file: no write permission in its mode, or the read-only attribute on
// Windows. MakeWritable gives the owner write permission again.
void MakeReadOnly(const std::string& path);
void MakeWritable(const std::string& path);

// How many files and other handles the process has open.
std::size_t OpenHandles();

// A Windows build running under Wine, whose file system differs from Windows' in known points
// (docs/portability.md); false everywhere else.
bool UnderWine();
Bytes RandomBytes(std::size_t size, std::mt19937& rng);

struct Range {
    std::size_t offset;
    std::size_t width;
    bool operator==(const Range&) const = default;
};

// The 76 field ranges in write order: inventory, then characters 1-4, each character's record
// fields followed by its magic record fields.
std::vector<Range> FieldRanges();

// true for every file offset inside one of the 76 ranges.
std::vector<bool> FieldMask(std::size_t fileSize);

// The offsets of the fourth byte of each spell level group of character n.
std::vector<std::size_t> SpellFillerOffsets(int character);

// One row of tests/data/inventory_offsets.txt: kind is "money", "item" or "count".
struct InventorySpot {
    std::string kind;
    std::string name;
    std::size_t offset;
    std::size_t width;
};

// The inventory's fields as tests/data/inventory_offsets.txt places them, in offset order.
const std::vector<InventorySpot>& InventorySpots();
// The offset of one of them by its name there ("Money", "Lute", "Tent").
std::size_t InventoryOffset(const std::string& name);

// A Savestate whose buffers hold the given file's bytes at the typed offsets.
Savestate DocumentFrom(const Bytes& file);

} // namespace codec::test

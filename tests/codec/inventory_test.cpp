#include "codec/inventory.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace codec::test {
namespace {

using Item = InventoryItem;
using Text = InventoryText;

// Where each item and count lives in the file, typed from the savestate's inventory region, so
// the tests place and find the bytes without the codec's own map.
struct ItemOffset {
    Item item;
    std::size_t offset;
};
constexpr ItemOffset kItemOffsets[] = {
    {Item::Lute, 33},  {Item::Crown, 34}, {Item::Crystal, 35}, {Item::Herb, 36},
    {Item::Key, 37},   {Item::TNT, 38},   {Item::Adamant, 39}, {Item::Slab, 40},
    {Item::Ruby, 41},  {Item::Rod, 42},   {Item::Floater, 43}, {Item::Chime, 44},
    {Item::Tail, 45},  {Item::Cube, 46},  {Item::Bottle, 47},  {Item::Oxyale, 48},
    {Item::Canoe, 49}, {Item::ULOrb, 50}, {Item::UROrb, 51},   {Item::LLOrb, 52},
    {Item::LROrb, 53},
};

struct CountOffset {
    Text field;
    std::size_t offset;
};
constexpr CountOffset kCountOffsets[] = {
    {Text::Tent, 54},    {Text::Cabin, 55},   {Text::House, 56},
    {Text::Healptn, 57}, {Text::Pureptn, 58}, {Text::Softptn, 59},
};
constexpr std::size_t kMoneyOffset = 28;

// A file image whose every byte differs from its neighbours, so a byte read from the wrong place
// shows.
Bytes Image() {
    Bytes file(kMinimumFileSize);
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return file;
}

InventoryBuffers InventoryOf(const Bytes& file) {
    return DocumentFrom(file).inventory;
}

TEST(Inventory, DecodesMoneyAndEachCountFromItsOwnByte) {
    Bytes file = Image();
    file[kMoneyOffset] = 0xD2;
    file[kMoneyOffset + 1] = 0x04;
    file[kMoneyOffset + 2] = 0x00;
    const std::uint8_t counts[] = {0, 1, 99, 100, 255, 7};
    for (std::size_t i = 0; i < std::size(kCountOffsets); ++i) {
        file[kCountOffsets[i].offset] = counts[i];
    }
    const InventoryFields f = DecodeInventory(InventoryOf(file));
    EXPECT_EQ(f[Text::Money], "1234");
    for (std::size_t i = 0; i < std::size(kCountOffsets); ++i) {
        SCOPED_TRACE(kCountOffsets[i].offset);
        EXPECT_EQ(f[kCountOffsets[i].field], std::to_string(counts[i]));
    }

    file[kMoneyOffset] = 0x3F;
    file[kMoneyOffset + 1] = 0x42;
    file[kMoneyOffset + 2] = 0x0F;
    EXPECT_EQ(DecodeInventory(InventoryOf(file))[Text::Money], "999999");
}

// Five files in which item k is owned where bit b of k + 1 is set: every item has a pattern of
// its own over the five, so two items whose bytes are swapped decode differently.
TEST(Inventory, EachMissingMarkComesFromItsOwnItemByte) {
    for (int bit = 0; bit < 5; ++bit) {
        SCOPED_TRACE(bit);
        Bytes file = Image();
        for (std::size_t k = 0; k < std::size(kItemOffsets); ++k) {
            const bool owned = ((k + 1) >> bit & 1) != 0;
            file[kItemOffsets[k].offset] = owned ? static_cast<std::uint8_t>(1 + k * 12) : 0;
        }
        const InventoryFields f = DecodeInventory(InventoryOf(file));
        for (std::size_t k = 0; k < std::size(kItemOffsets); ++k) {
            EXPECT_EQ(f.missingMark(kItemOffsets[k].item), ((k + 1) >> bit & 1) == 0)
                << "offset " << kItemOffsets[k].offset;
        }
    }
}

TEST(Inventory, EncodesMoneyAndCountsIntoTheirOwnBytes) {
    struct Case {
        Text field;
        std::string text;
        Bytes bytes; // at the field's offset
    } const cases[] = {
        {Text::Money, "999935", {0xFF, 0x41, 0x0F}},
        {Text::Money, "256", {0x00, 0x01, 0x00}},
        {Text::Money, "1", {0x01, 0x00, 0x00}},
        {Text::Money, "", {0, 0, 0}},
        {Text::Money, " 12 34", {0xD2, 0x04, 0x00}},
        {Text::Money, "-5", {0, 0, 0}},
        {Text::Money, std::string(40, '9'), {0xFF, 0xFF, 0xFF}},
        {Text::Tent, "99", {0x63}},
        {Text::Cabin, "300", {0xFF}},
        {Text::House, "1.5", {2}},
        {Text::Healptn, "-0.5", {0}},
        {Text::Pureptn, "x", {0}},
        {Text::Softptn, "3 potions", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const Bytes file = Image();
        InventoryBuffers buffers = InventoryOf(file);
        InventoryFields f = DecodeInventory(buffers);
        f[c.field] = c.text;
        EncodeInventory(f, buffers);

        // Only the edited field's bytes change (and the owned items become 1).
        Bytes expected = file;
        std::size_t offset = kMoneyOffset;
        for (const CountOffset& count : kCountOffsets) {
            offset = count.field == c.field ? count.offset : offset;
        }
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + offset);
        for (const ItemOffset& item : kItemOffsets) {
            expected[item.offset] = expected[item.offset] == 0 ? 0 : 1;
        }
        EXPECT_EQ(buffers, InventoryOf(expected));
    }
}

TEST(Inventory, OwnedItemsAreStoredAsOneMissingAsZeroEachInItsOwnByte) {
    Bytes file = Image();
    for (std::size_t k = 0; k < std::size(kItemOffsets); ++k) {
        file[kItemOffsets[k].offset] = static_cast<std::uint8_t>(k * 12);
    }
    // Decoded and stored unchanged, every owned item's byte becomes 1: the game's 2 included.
    InventoryBuffers buffers = InventoryOf(file);
    EncodeInventory(DecodeInventory(buffers), buffers);
    Bytes expected = file;
    for (std::size_t k = 0; k < std::size(kItemOffsets); ++k) {
        expected[kItemOffsets[k].offset] = k == 0 ? 0 : 1;
    }
    EXPECT_EQ(buffers, InventoryOf(expected));

    // Each mark reaches its own byte: the same five patterns as for decoding.
    for (int bit = 0; bit < 5; ++bit) {
        SCOPED_TRACE(bit);
        InventoryFields f = DecodeInventory(buffers);
        for (std::size_t k = 0; k < std::size(kItemOffsets); ++k) {
            const bool owned = ((k + 1) >> bit & 1) != 0;
            f.missingMark(kItemOffsets[k].item) = !owned;
            expected[kItemOffsets[k].offset] = owned ? 1 : 0;
        }
        EncodeInventory(f, buffers);
        EXPECT_EQ(buffers, InventoryOf(expected));
    }
}

} // namespace
} // namespace codec::test

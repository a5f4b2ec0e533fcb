#include "codec/inventory.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace codec::test {
namespace {

using Item = InventoryItem;
using Text = InventoryText;

// Each item and count by its name in tests/data/inventory_offsets.txt, typed from the
// savestate's inventory region, so the tests place and find the bytes without the codec's own map.

struct ItemName {
    Item item;
    const char* name;
};
constexpr ItemName kItemNames[] = {
    {Item::Lute, "Lute"},       {Item::Crown, "Crown"},     {Item::Crystal, "Crystal"},
    {Item::Herb, "Herb"},       {Item::Key, "Key"},         {Item::TNT, "TNT"},
    {Item::Adamant, "Adamant"}, {Item::Slab, "Slab"},       {Item::Ruby, "Ruby"},
    {Item::Rod, "Rod"},         {Item::Floater, "Floater"}, {Item::Chime, "Chime"},
    {Item::Tail, "Tail"},       {Item::Cube, "Cube"},       {Item::Bottle, "Bottle"},
    {Item::Oxyale, "Oxyale"},   {Item::Canoe, "Canoe"},     {Item::ULOrb, "ULOrb"},
    {Item::UROrb, "UROrb"},     {Item::LLOrb, "LLOrb"},     {Item::LROrb, "LROrb"},
};

struct CountName {
    Text field;
    const char* name;
};
constexpr CountName kCountNames[] = {
    {Text::Tent, "Tent"},       {Text::Cabin, "Cabin"},     {Text::House, "House"},
    {Text::Healptn, "Healptn"}, {Text::Pureptn, "Pureptn"}, {Text::Softptn, "Softptn"},
};

std::size_t MoneyOffset() {
    return InventoryOffset("Money");
}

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
    file[MoneyOffset()] = 0xD2;
    file[MoneyOffset() + 1] = 0x04;
    file[MoneyOffset() + 2] = 0x00;
    const std::uint8_t counts[] = {0, 1, 99, 100, 255, 7};
    for (std::size_t i = 0; i < std::size(kCountNames); ++i) {
        file[InventoryOffset(kCountNames[i].name)] = counts[i];
    }
    const InventoryFields f = DecodeInventory(InventoryOf(file));
    EXPECT_EQ(f[Text::Money], "1234");
    for (std::size_t i = 0; i < std::size(kCountNames); ++i) {
        SCOPED_TRACE(InventoryOffset(kCountNames[i].name));
        EXPECT_EQ(f[kCountNames[i].field], std::to_string(counts[i]));
    }

    file[MoneyOffset()] = 0x3F;
    file[MoneyOffset() + 1] = 0x42;
    file[MoneyOffset() + 2] = 0x0F;
    EXPECT_EQ(DecodeInventory(InventoryOf(file))[Text::Money], "999999");
}

// Five files in which item k is owned where bit b of k + 1 is set: every item has a pattern of
// its own over the five, so two items whose bytes are swapped decode differently.
TEST(Inventory, EachMissingMarkComesFromItsOwnItemByte) {
    for (int bit = 0; bit < 5; ++bit) {
        SCOPED_TRACE(bit);
        Bytes file = Image();
        for (std::size_t k = 0; k < std::size(kItemNames); ++k) {
            const bool owned = ((k + 1) >> bit & 1) != 0;
            file[InventoryOffset(kItemNames[k].name)] =
                owned ? static_cast<std::uint8_t>(1 + k * 12) : 0;
        }
        const InventoryFields f = DecodeInventory(InventoryOf(file));
        for (std::size_t k = 0; k < std::size(kItemNames); ++k) {
            EXPECT_EQ(f.missingMark(kItemNames[k].item), ((k + 1) >> bit & 1) == 0)
                << "offset " << InventoryOffset(kItemNames[k].name);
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
        std::size_t offset = MoneyOffset();
        for (const CountName& count : kCountNames) {
            offset = count.field == c.field ? InventoryOffset(count.name) : offset;
        }
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + offset);
        for (const ItemName& item : kItemNames) {
            const std::size_t at = InventoryOffset(item.name);
            expected[at] = expected[at] == 0 ? 0 : 1;
        }
        EXPECT_EQ(buffers, InventoryOf(expected));
    }
}

TEST(Inventory, OwnedItemsAreStoredAsOneMissingAsZeroEachInItsOwnByte) {
    Bytes file = Image();
    for (std::size_t k = 0; k < std::size(kItemNames); ++k) {
        file[InventoryOffset(kItemNames[k].name)] = static_cast<std::uint8_t>(k * 12);
    }
    // Decoded and stored unchanged, every owned item's byte becomes 1: the game's 2 included.
    InventoryBuffers buffers = InventoryOf(file);
    EncodeInventory(DecodeInventory(buffers), buffers);
    Bytes expected = file;
    for (std::size_t k = 0; k < std::size(kItemNames); ++k) {
        expected[InventoryOffset(kItemNames[k].name)] = k == 0 ? 0 : 1;
    }
    EXPECT_EQ(buffers, InventoryOf(expected));

    // Each mark reaches its own byte: the same five patterns as for decoding.
    for (int bit = 0; bit < 5; ++bit) {
        SCOPED_TRACE(bit);
        InventoryFields f = DecodeInventory(buffers);
        for (std::size_t k = 0; k < std::size(kItemNames); ++k) {
            const bool owned = ((k + 1) >> bit & 1) != 0;
            f.missingMark(kItemNames[k].item) = !owned;
            expected[InventoryOffset(kItemNames[k].name)] = owned ? 1 : 0;
        }
        EncodeInventory(f, buffers);
        EXPECT_EQ(buffers, InventoryOf(expected));
    }
}

} // namespace
} // namespace codec::test

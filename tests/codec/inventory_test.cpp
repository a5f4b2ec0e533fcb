#include "codec/inventory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::span<const std::uint8_t> bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

std::uint8_t& ItemByte(InventoryBuffers& buffers, InventoryItem item) {
    return buffers.at(ItemBuffer(item))[0];
}

TEST(Inventory, DecodesMoneyCountsAndMissingMarks) {
    InventoryBuffers buffers;
    const Bytes money{0xD2, 0x04, 0x00};
    std::copy(money.begin(), money.end(), buffers.at(kMoneyBuffer).begin());
    const std::uint8_t items[] = {0, 1, 2, 255};
    for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
        ItemByte(buffers, static_cast<InventoryItem>(i)) = items[i % 4];
    }
    const std::uint8_t counts[] = {0, 1, 99, 100, 255, 7};
    for (std::size_t i = 1; i < kInventoryNumbers.size(); ++i) {
        buffers.at(kInventoryNumbers[i].buffer)[0] = counts[i - 1];
    }

    const InventoryFields f = DecodeInventory(buffers);
    EXPECT_EQ(f[InventoryText::Money], "1234");
    for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.missing[i], items[i % 4] == 0);
    }
    EXPECT_EQ(f[InventoryText::Tent], "0");
    EXPECT_EQ(f[InventoryText::Cabin], "1");
    EXPECT_EQ(f[InventoryText::House], "99");
    EXPECT_EQ(f[InventoryText::Healptn], "100");
    EXPECT_EQ(f[InventoryText::Pureptn], "255");
    EXPECT_EQ(f[InventoryText::Softptn], "7");

    buffers.at(kMoneyBuffer)[0] = 0x3F;
    buffers.at(kMoneyBuffer)[1] = 0x42;
    buffers.at(kMoneyBuffer)[2] = 0x0F;
    EXPECT_EQ(DecodeInventory(buffers)[InventoryText::Money], "999999");
}

TEST(Inventory, EncodesMoneyAndCounts) {
    struct Case {
        InventoryText field;
        std::string text;
        Bytes bytes;
    } const cases[] = {
        {InventoryText::Money, "999935", {0xFF, 0x41, 0x0F}},
        {InventoryText::Money, "256", {0x00, 0x01, 0x00}},
        {InventoryText::Money, "1", {0x01, 0x00, 0x00}},
        {InventoryText::Money, "", {0, 0, 0}},
        {InventoryText::Money, " 12 34", {0xD2, 0x04, 0x00}},
        {InventoryText::Money, "-5", {0, 0, 0}},
        {InventoryText::Money, std::string(40, '9'), {0xFF, 0xFF, 0xFF}},
        {InventoryText::Tent, "99", {0x63}},
        {InventoryText::Cabin, "300", {0xFF}},
        {InventoryText::House, "1.5", {2}},
        {InventoryText::Healptn, "-0.5", {0}},
        {InventoryText::Pureptn, "x", {0}},
        {InventoryText::Softptn, "3 potions", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        InventoryBuffers buffers;
        InventoryFields f = DecodeInventory(buffers);
        f[c.field] = c.text;
        EncodeInventory(f, buffers);
        const auto entry =
            std::find_if(kInventoryNumbers.begin(), kInventoryNumbers.end(),
                         [&](const InventoryNumber& n) { return n.field == c.field; });
        ASSERT_NE(entry, kInventoryNumbers.end());
        EXPECT_EQ(Of(buffers.at(entry->buffer)), c.bytes);
    }
}

TEST(Inventory, OwnedItemsAreStoredAsOneMissingAsZero) {
    InventoryBuffers buffers;
    for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
        ItemByte(buffers, static_cast<InventoryItem>(i)) = static_cast<std::uint8_t>(i * 12);
    }
    // Decoded and stored unchanged, every owned item's byte becomes 1: the game's 2 included.
    EncodeInventory(DecodeInventory(buffers), buffers);
    for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ItemByte(buffers, static_cast<InventoryItem>(i)), i == 0 ? 0 : 1);
    }

    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing);
        InventoryFields f = DecodeInventory(buffers);
        f.missing.fill(missing);
        EncodeInventory(f, buffers);
        for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
            EXPECT_EQ(ItemByte(buffers, static_cast<InventoryItem>(i)), missing ? 0 : 1);
        }
    }
}

} // namespace
} // namespace codec

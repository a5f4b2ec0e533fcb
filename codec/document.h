/*
 * Packs the buffers of a set end to end and hands them out as spans into that storage. A
 * BufferRange serves twice: the widths of the ranges before it place the buffer in memory, while
 * its own region and offset place it in the file. ForEachBuffer joins the two for a whole
 * Savestate, so one walk can serve both filling a document and reading it out.
 */
#pragma once

// The document: the raw field buffers of one savestate. Each set keeps all of its buffers in one
// fixed array, so a buffer's width can never change and no field can spill into the next.

#include "codec/layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace codec {

template <std::size_t N>
constexpr std::size_t TotalWidth(const std::array<BufferRange, N>& ranges) {
    std::size_t total = 0;
    for (const auto& range : ranges) {
        total += range.width;
    }
    return total;
}

// With widths 4, 1 and 1, index 2 gives 5 and index 0 gives 0.
template <std::size_t N>
constexpr std::size_t StorageOffset(const std::array<BufferRange, N>& ranges, std::size_t index) {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index; ++i) {
        offset += ranges[i].width;
    }
    return offset;
}

template <typename Id, std::size_t N, const std::array<BufferRange, N>& Ranges>
class BufferSet {
public:
    static constexpr std::size_t kCount = N;

    // The id's value is the position in Ranges, so enumerators and ranges must keep the same
    // order.
    std::span<std::uint8_t> operator[](Id id) { return at(static_cast<std::size_t>(id)); }
    std::span<const std::uint8_t> operator[](Id id) const {
        return at(static_cast<std::size_t>(id));
    }
    std::span<std::uint8_t> at(std::size_t index) {
        return std::span(bytes_).subspan(StorageOffset(Ranges, index), Ranges[index].width);
    }
    std::span<const std::uint8_t> at(std::size_t index) const {
        return std::span(bytes_).subspan(StorageOffset(Ranges, index), Ranges[index].width);
    }
    static constexpr const BufferRange& range(std::size_t index) { return Ranges[index]; }

    bool operator==(const BufferSet&) const = default;

private:
    // Starts zeroed; the spans point in here, so they must not outlive the set.
    std::array<std::uint8_t, TotalWidth(Ranges)> bytes_{};
};

using CharacterBuffers = BufferSet<CharacterBuffer, kCharacterBuffers.size(), kCharacterBuffers>;
using InventoryBuffers = BufferSet<std::size_t, kInventoryBuffers.size(), kInventoryBuffers>;

struct Savestate {
    InventoryBuffers inventory;
    std::array<CharacterBuffers, kCharacterCount> characters;

    // Character n, 1-4.
    CharacterBuffers& character(int n) { return characters.at(static_cast<std::size_t>(n - 1)); }
    // For n = 0 the cast turns -1 into a huge index, so at() throws instead of reading outside the
    // array.
    const CharacterBuffers& character(int n) const {
        return characters.at(static_cast<std::size_t>(n - 1));
    }

    bool operator==(const Savestate&) const = default;
};

// Calls fn(fileOffset, bytes) for each of the 76 buffers: the inventory's, then characters 1-4.
template <typename Document, typename Fn>
void ForEachBuffer(Document& document, Fn&& fn) {
    for (std::size_t i = 0; i < InventoryBuffers::kCount; ++i) {
        const BufferRange& range = InventoryBuffers::range(i);
        // The inventory exists once, so its region is looked up with the fixed number 1.
        fn(RegionBase(range.region, 1) + range.offset, document.inventory.at(i));
    }
    for (int n = 1; n <= kCharacterCount; ++n) {
        for (std::size_t i = 0; i < CharacterBuffers::kCount; ++i) {
            const BufferRange& range = CharacterBuffers::range(i);
            // The ranges are the same for each character; only n tells their file offsets apart. A
            // const document hands fn read-only spans.
            fn(RegionBase(range.region, n) + range.offset, document.character(n).at(i));
        }
    }
}

} // namespace codec

/*
 * Both directions walk the same kInventoryNumbers table, so decoding and encoding agree on which
 * buffer holds which number, while item bytes are reached by their InventoryItem index. StoredText
 * puts a single text through the same number conversions without touching a buffer.
 */
#include "codec/inventory.h"

#include "codec/number.h"

namespace codec {

InventoryFields DecodeInventory(const InventoryBuffers& buffers) {
    InventoryFields fields;
    for (const InventoryNumber& entry : kInventoryNumbers) {
        fields[entry.field] = NumberText(ReadLittleEndian(buffers.at(entry.buffer)));
    }
    for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
        const auto item = static_cast<InventoryItem>(i);
        fields.missingMark(item) = buffers.at(ItemBuffer(item))[0] == 0;
    }
    return fields;
}

void EncodeInventory(const InventoryFields& fields, InventoryBuffers& buffers) {
    for (const InventoryNumber& entry : kInventoryNumbers) {
        // The buffer's own size sets the limit, so 300 typed for a one-byte count is stored as
        // 255.
        const auto bytes = buffers.at(entry.buffer);
        WriteLittleEndian(bytes, StoredNumber(fields[entry.field], bytes.size()));
    }
    // Owned is always stored as 1, whatever non-zero value the game had left there.
    for (std::size_t i = 0; i < kInventoryItemCount; ++i) {
        const auto item = static_cast<InventoryItem>(i);
        buffers.at(ItemBuffer(item))[0] = fields.missingMark(item) ? 0 : 1;
    }
}

std::string StoredText(InventoryText field, std::string_view text) {
    // The enum value is used as a row number, which needs kInventoryNumbers to stay in
    // InventoryText order.
    const auto& entry = kInventoryNumbers.at(static_cast<std::size_t>(field));
    return NumberText(StoredNumber(text, kInventoryBuffers.at(entry.buffer).width));
}

} // namespace codec

#pragma once

#include "codec/document.h"
#include "codec/fields.h"

#include <string>
#include <string_view>

namespace codec {

// Money and counts as texts; an item byte of 0 sets the item's missing mark, any other clears it.
InventoryFields DecodeInventory(const InventoryBuffers& buffers);

// A missing item is stored as 0, an owned one as 1; numbers as StoredValue makes them.
void EncodeInventory(const InventoryFields& fields, InventoryBuffers& buffers);

// What a money or count field shows once EncodeInventory has stored `text` and DecodeInventory
// has read it back: the stored number as decimal text.
std::string StoredText(InventoryText field, std::string_view text);

} // namespace codec

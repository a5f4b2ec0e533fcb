#pragma once

#include "codec/document.h"
#include "codec/fields.h"

namespace codec {

// Money and counts as texts; an item byte of 0 sets the item's missing mark, any other clears it.
InventoryFields DecodeInventory(const InventoryBuffers& buffers);

// A missing item is stored as 0, an owned one as 1; numbers as StoredValue makes them.
void EncodeInventory(const InventoryFields& fields, InventoryBuffers& buffers);

} // namespace codec

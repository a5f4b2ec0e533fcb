// Prints the savestate byte map as JSON for fuzz/make_seeds.py, so the seeds are laid out from
// the codec's own tables rather than from a copy of them.

#include "codec/document.h"
#include "codec/fields.h"
#include "codec/layout.h"

#include <cstdio>

int main() {
    std::printf("{\n  \"minimum_size\": %zu,\n", codec::kMinimumFileSize);
    std::printf("  \"character_texts\": %zu,\n  \"equipped_marks\": %zu,\n",
                codec::kCharacterTextCount, codec::kEquippedMarks);
    std::printf("  \"inventory_texts\": %zu,\n  \"items\": %zu,\n", codec::kInventoryTextCount,
                codec::kInventoryItemCount);
    // [file offset, width] of each buffer, in the order the document walks them.
    std::printf("  \"buffers\": [");
    const char* separator = "";
    const codec::Savestate document;
    codec::ForEachBuffer(document, [&](std::size_t offset, auto bytes) {
        std::printf("%s[%zu, %zu]", separator, offset, bytes.size());
        separator = ", ";
    });
    std::printf("]\n}\n");
    return 0;
}

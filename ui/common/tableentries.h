#pragma once

#include "codec/tables.h"

#include <QStringList>

namespace ui {

// A code table's texts as drop-down entries, entry k being the text of code k.
inline QStringList TableEntries(codec::Table table) {
    QStringList entries;
    for (std::string_view text : table) {
        entries << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return entries;
}

} // namespace ui

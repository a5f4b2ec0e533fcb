#pragma once

// The savestate's facts as the tests keep them, once, in tests/data: typed from the game, not
// from the program's tables, so a wrong table in the program fails the tests that read these.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace uitest {

// One row of tests/data/field_limits.txt.
struct FieldLimitRow {
    QString field;
    QString bar; // empty for a field without a scroll bar
    int lowest;
    int highest;
    QString aboveMessage;
    QString belowMessage;
};

// Every number field's limits, in the file's order.
const QList<FieldLimitRow>& FieldLimits();
// The row of one field; a field the file lacks ends the test run.
const FieldLimitRow& FieldLimit(const QString& field);

// The texts of one of tests/data/value_tables.txt's tables ("class", "weapon", "spell3"),
// indexed by code.
QStringList ValueTable(const QString& table);

// One row of tests/data/inventory_offsets.txt: kind is "money", "item" or "count".
struct InventorySpot {
    QString kind;
    QString name;
    int offset;
    int width;
};

// The inventory's fields where the savestate keeps them, in offset order.
const QList<InventorySpot>& InventorySpots();
// The offset of one of them by its name there ("Money", "Lute", "Tent").
int InventoryOffset(const QString& name);
// The byte of an item by its label's name ("lblLute", "LblTail").
inline int ItemOffset(const QString& label) {
    return InventoryOffset(label.mid(3));
}

// One row of tests/data/party.txt: the bytes the party holds from a file offset on.
struct PartyBytes {
    int offset;
    QByteArray bytes;
};

// The party the tests open, row by row.
const QList<PartyBytes>& Party();

} // namespace uitest

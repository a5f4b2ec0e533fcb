/*
 * Parses the plain text tables in the ORVEDIT_TEST_FACTS folder and serves their rows to the
 * widget tests. Field limits, inventory spots and party rows are parsed on the first call and kept
 * in function-local statics, so the references handed out stay valid; ValueTable reads its file
 * again on every call. Party rows may start at a named inventory field, so parsing them can load
 * the inventory table first. A missing file, a malformed row or an unknown name ends the run
 * through qFatal.
 */
#include "formatfacts.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QtGlobal>

namespace uitest {

namespace {

// The lines of a facts file that are neither blank nor comments.
QStringList FactLines(const char* name) {
    QFile file(QStringLiteral(ORVEDIT_TEST_FACTS "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qFatal("%s is missing", name);
    }
    QStringList lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // A comment needs its # in the first column. Lines are kept untrimmed, so a stray leading
        // or trailing space makes the anchored row patterns below fail.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            lines << line;
        }
    }
    return lines;
}

QList<FieldLimitRow> ReadFieldLimits() {
    // Columns are parted by exactly one space. The two messages are quoted so that they can hold
    // spaces or be empty, but not a quote mark.
    static const QRegularExpression row(
        QStringLiteral(R"re(^(\S+) (\S+) (\d+) (\d+) "([^"]*)" "([^"]*)"$)re"));
    QList<FieldLimitRow> rows;
    for (const QString& line : FactLines("field_limits.txt")) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) {
            qFatal("field_limits.txt: unreadable row %s", qPrintable(line));
        }
        rows.append({m.captured(1), m.captured(2) == QLatin1String("-") ? QString() : m.captured(2),
                     m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5), m.captured(6)});
    }
    return rows;
}

QList<InventorySpot> ReadInventorySpots() {
    static const QRegularExpression row(QStringLiteral(R"re(^(\S+) (\S+) (\d+) (\d+)$)re"));
    QList<InventorySpot> spots;
    for (const QString& line : FactLines("inventory_offsets.txt")) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) {
            qFatal("inventory_offsets.txt: unreadable row %s", qPrintable(line));
        }
        spots.append({m.captured(1), m.captured(2), m.captured(3).toInt(), m.captured(4).toInt()});
    }
    return spots;
}

QList<PartyBytes> ReadParty() {
    static const QRegularExpression place(QStringLiteral(R"re(^([cm])([1-4])\+(\d+)$)re"));
    QList<PartyBytes> rows;
    for (const QString& line : FactLines("party.txt")) {
        // Only this table allows a comment after the data and several spaces between words.
        const QStringList words =
            line.section(QLatin1Char('#'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() < 2) {
            qFatal("party.txt: unreadable row %s", qPrintable(line));
        }
        int offset = 0;
        const QRegularExpressionMatch m = place.match(words[0]);
        if (m.hasMatch()) {
            // c rows count from 256 and m rows from 768, with 64 bytes per character: c2+5 gives
            // 256 + 64 + 5 = 325, and m4+0 gives 768 + 192 = 960. Savestate::record and
            // Savestate::magic use the same bases.
            const int base = m.captured(1) == QLatin1String("c") ? 256 : 768;
            offset = base + 64 * (m.captured(2).toInt() - 1) + m.captured(3).toInt();
        } else {
            offset = InventoryOffset(words[0]);
        }
        QByteArray bytes;
        for (qsizetype i = 1; i < words.size(); ++i) {
            bool ok = false;
            bytes.append(static_cast<char>(words[i].toInt(&ok, 16)));
            if (!ok) {
                qFatal("party.txt: unreadable byte in %s", qPrintable(line));
            }
        }
        rows.append({offset, bytes});
    }
    return rows;
}

} // namespace

const QList<PartyBytes>& Party() {
    static const QList<PartyBytes> rows = ReadParty();
    return rows;
}

const QList<InventorySpot>& InventorySpots() {
    static const QList<InventorySpot> spots = ReadInventorySpots();
    return spots;
}

int InventoryOffset(const QString& name) {
    for (const InventorySpot& spot : InventorySpots()) {
        if (spot.name == name) {
            return spot.offset;
        }
    }
    // qFatal does not return, so no value is needed here. The name must match in case too.
    qFatal("inventory_offsets.txt has no row %s", qPrintable(name));
}

const QList<FieldLimitRow>& FieldLimits() {
    static const QList<FieldLimitRow> rows = ReadFieldLimits();
    return rows;
}

const FieldLimitRow& FieldLimit(const QString& field) {
    for (const FieldLimitRow& row : FieldLimits()) {
        if (row.field == field) {
            return row;
        }
    }
    qFatal("field_limits.txt has no row for %s", qPrintable(field));
}

QStringList ValueTable(const QString& table) {
    static const QRegularExpression row(QStringLiteral(R"re(^(\S+) (\d+) "([^"]*)"$)re"));
    QStringList texts;
    for (const QString& line : FactLines("value_tables.txt")) {
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch()) {
            qFatal("value_tables.txt: unreadable row %s", qPrintable(line));
        }
        if (m.captured(1) != table) {
            continue;
        }
        // The list index serves as the code, so the third row of a table must carry code 2. Rows
        // of other tables may stand in between, yet they must fit the pattern as well.
        if (m.captured(2).toInt() != texts.size()) {
            qFatal("value_tables.txt: %s's codes are not in order from 0", qPrintable(table));
        }
        texts << m.captured(3);
    }
    if (texts.isEmpty()) {
        qFatal("value_tables.txt has no table %s", qPrintable(table));
    }
    return texts;
}

} // namespace uitest

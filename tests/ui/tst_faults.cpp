// Save when the file went wrong between Open and Save: made read-only, removed, cut short,
// replaced by a folder, or a write that fails part way. Each time the editor says so once,
// creates nothing, changes no byte it did not mean to, keeps every edit, and saves it all once
// things are put right.

#include "codec/document.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <unistd.h>
#include <vector>

using uitest::Savestate;
using uitest::Session;

namespace {

struct Range {
    int offset;
    int width;
};

// The writer's ranges in the order it writes them.
std::vector<Range> WriteOrder() {
    std::vector<Range> ranges;
    codec::Savestate layout;
    codec::ForEachBuffer(layout, [&](std::size_t offset, std::span<std::uint8_t> bytes) {
        ranges.push_back({static_cast<int>(offset), static_cast<int>(bytes.size())});
    });
    return ranges;
}

// Writes the first `ranges` ranges as the real writer does, then fails once with EIO. Calls after
// that would write again, so a save that went on past the failure would show in the file.
codec::RangeWrite FailingAfter(int ranges) {
    return [calls = 0, ranges](int fd, std::span<const std::uint8_t> bytes,
                               std::size_t offset) mutable -> long {
        if (calls++ == ranges) {
            errno = EIO;
            return -1;
        }
        return ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    };
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void saveFaultKeepsEveryEdit_data();
    void saveFaultKeepsEveryEdit();
};

void FaultsTest::saveFaultKeepsEveryEdit_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("rangesWritten"); // for "midway": ranges written before the failure
    QTest::newRow("readonly") << "readonly" << 0;
    QTest::newRow("removed") << "removed" << 0;
    QTest::newRow("truncated") << "truncated" << 0;
    QTest::newRow("directory") << "directory" << 0;
    // Write order: 28 inventory ranges, then twelve per character. The first range fails; the
    // failure comes after character 1's statistics (the strength edit) but before its spells
    // and before character 2; only the last of the 76 ranges fails.
    QTest::newRow("midway-first") << "midway" << 0;
    QTest::newRow("midway-after-strength") << "midway" << 34;
    QTest::newRow("midway-last") << "midway" << 75;
}

void FaultsTest::saveFaultKeepsEveryEdit() {
    QFETCH(QString, fault);
    QFETCH(int, rangesWritten);
    if (fault == QLatin1String("readonly") && ::geteuid() == 0) {
        QSKIP("root writes read-only files; the test tst_faults.readonly-unprivileged runs this "
              "row as an unprivileged user");
    }

    // Luck of character 2 is stored when character 1 is shown; strength of character 1 by
    // Save. Both characters lose their spell filler bytes then.
    Session s(Savestate(1100).bytes);
    QVERIFY(s.open());
    QVERIFY(s.view(2));
    s.type("txtLuck", QStringLiteral("3"));
    QVERIFY(s.view(1));
    s.type("txtStrength", QStringLiteral("42"));
    QByteArray saved = s.original;
    saved[Savestate::record(2) + 20] = 3;
    saved[Savestate::record(1) + 16] = 42;
    for (int character : {1, 2}) {
        for (int level = 0; level < 8; ++level) {
            saved[Savestate::magic(character) + 4 * level + 3] = 0;
        }
    }

    const QString name = QStringLiteral("party.sav");
    QByteArray expected; // what the file holds after the failed save; empty: no file
    if (fault == QLatin1String("readonly")) {
        QVERIFY(
            QFile::setPermissions(s.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        expected = s.original;
    } else if (fault == QLatin1String("removed")) {
        QVERIFY(QFile::remove(s.path));
    } else if (fault == QLatin1String("truncated")) {
        QVERIFY(QFile::resize(s.path, 1000));
        expected = s.original.left(1000);
    } else if (fault == QLatin1String("directory")) {
        QVERIFY(QFile::remove(s.path));
        QVERIFY(QDir(s.dir.path()).mkdir(name));
    } else {
        s.editor.setRangeWrite(FailingAfter(rangesWritten));
        expected = s.original;
        const std::vector<Range> order = WriteOrder();
        for (int i = 0; i < rangesWritten; ++i) {
            expected.replace(order[i].offset, order[i].width,
                             saved.mid(order[i].offset, order[i].width));
        }
    }
    const QStringList before = Entries(s.dir.path());

    QVERIFY(s.save());
    const QStringList shown = s.messages.take();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(name), qPrintable(shown.first()));
    QCOMPARE(Entries(s.dir.path()), before);
    if (fault == QLatin1String("directory")) {
        QVERIFY(QFileInfo(s.path).isDir());
        QVERIFY(Entries(s.path).isEmpty());
    } else {
        QCOMPARE(QFile::exists(s.path), !expected.isEmpty());
        QCOMPARE(s.file(), expected);
    }
    QCOMPARE(s.editor.currentFileName(), s.path);
    QCOMPARE(s.markedView(), 1);
    QCOMPARE(s.text("txtStrength")->text(), QStringLiteral("42"));

    // Put right, the same Save writes every kept edit and nothing else.
    if (fault == QLatin1String("readonly")) {
        QVERIFY(QFile::setPermissions(s.path, QFile::ReadOwner | QFile::WriteOwner));
    } else if (fault == QLatin1String("midway")) {
        s.editor.setRangeWrite({});
    } else {
        if (fault == QLatin1String("directory")) {
            QVERIFY(QDir(s.dir.path()).rmdir(name));
        }
        uitest::WriteFile(s.dir, name, s.original);
    }
    QVERIFY(s.save());
    QCOMPARE(s.messages.take(), QStringList());
    QCOMPARE(s.file(), saved);
}

QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"

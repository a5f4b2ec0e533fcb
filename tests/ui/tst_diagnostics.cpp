// The manual page's DIAGNOSTICS against the messages the editor gives at Open and at Save: every
// message the table words is listed in the page under its step, with the page's placeholders
// where the file, the number of bytes and the system's reason stand, and every message the page
// lists is one the editor gives. The page is read from its roff source, as it is installed.

#include "ui/common/buildconfig.h"
#include "ui/main/iomessages.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

// What the page's DIAGNOSTICS section says, its roff turned into plain text with the italic
// placeholders written {file}, {n} and {reason}.
struct Diagnostics {
    QString intro;        // the paragraphs before the first list
    QStringList open;     // the list under "At Open"
    QStringList save;     // the list under "At Save"
    QString afterwards;   // the paragraph after the Save list
    QStringList problems; // what the reading could not make sense of
};

// One line of roff text as plain text.
QString PlainText(const QString& line, QStringList& problems) {
    static const QHash<QString, QString> kEscapes{
        {QStringLiteral("\\fI"), QStringLiteral("{")},
        {QStringLiteral("\\fP"), QStringLiteral("}")},
        {QStringLiteral("\\-"), QStringLiteral("-")},
        {QStringLiteral("\\~"), QStringLiteral(" ")},
        {QStringLiteral("\\(mu"), QStringLiteral("\u00d7")},
        {QStringLiteral("\\e"), QStringLiteral("\\")},
        {QStringLiteral("\\&"), QString()},
    };
    QString text;
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] != QLatin1Char('\\')) {
            text += line[i++];
            continue;
        }
        bool known = false;
        for (auto escape = kEscapes.cbegin(); escape != kEscapes.cend(); ++escape) {
            if (QStringView(line).mid(i).startsWith(escape.key())) {
                text += escape.value();
                i += escape.key().size();
                known = true;
                break;
            }
        }
        if (!known) {
            problems << QStringLiteral("an escape this test does not read: ") + line.mid(i);
            return text;
        }
    }
    return text;
}

Diagnostics ReadDiagnostics(const QString& page) {
    Diagnostics read;
    QFile file(page);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        read.problems << QStringLiteral("cannot read ") + page;
        return read;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    enum class Part { Before, Intro, Open, Save, Afterwards } part = Part::Before;
    bool inList = false;
    QStringList* list = nullptr;
    QString paragraph;
    const auto endParagraph = [&] {
        if (list && !paragraph.isEmpty()) {
            list->append(paragraph);
        }
        paragraph.clear();
    };
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String(".SH "))) {
            endParagraph();
            if (part != Part::Before) {
                break; // the section after DIAGNOSTICS
            }
            if (line == QLatin1String(".SH DIAGNOSTICS")) {
                part = Part::Intro;
            }
            continue;
        }
        if (part == Part::Before) {
            continue;
        }
        if (line.startsWith(QLatin1String(".SS "))) {
            const QString title = line.mid(4);
            part = title == QLatin1String("At Open")   ? Part::Open
                   : title == QLatin1String("At Save") ? Part::Save
                                                       : Part::Afterwards;
            if (part == Part::Afterwards) {
                read.problems << QStringLiteral("an unknown subsection: ") + title;
            }
            continue;
        }
        if (line == QLatin1String(".RS")) {
            inList = true;
            list = part == Part::Open ? &read.open : part == Part::Save ? &read.save : nullptr;
            if (!list) {
                read.problems << QStringLiteral("a list outside At Open and At Save");
            }
            continue;
        }
        if (line == QLatin1String(".RE")) {
            endParagraph();
            inList = false;
            list = nullptr;
            if (part == Part::Save) {
                part = Part::Afterwards;
            }
            continue;
        }
        if (line == QLatin1String(".PP")) {
            endParagraph();
            if (!inList && part == Part::Afterwards && !read.afterwards.isEmpty()) {
                read.problems << QStringLiteral("more than one paragraph after the Save list");
            }
            continue;
        }
        QString text;
        if (line.startsWith(QLatin1String(".I "))) {
            text = QLatin1Char('{') + PlainText(line.mid(3), read.problems) + QLatin1Char('}');
        } else if (line.startsWith(QLatin1String(".B "))) {
            text = PlainText(line.mid(3), read.problems);
        } else if (line.startsWith(QLatin1Char('.'))) {
            read.problems << QStringLiteral("a request this test does not read: ") + line;
            continue;
        } else {
            text = PlainText(line, read.problems);
        }
        if (inList) {
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        } else {
            QString& into = part == Part::Afterwards ? read.afterwards : read.intro;
            into += (into.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
    }
    if (part == Part::Before) {
        read.problems << QStringLiteral("no DIAGNOSTICS section");
    }
    return read;
}

// The placeholders' stand-ins in the messages the editor words.
constexpr long long kSampleSize = 4242;
constexpr int kSampleError = EIO;
constexpr codec::ByteRange kSampleRange{111, 12};

// The editor's message with the page's placeholders where the sample file, size, byte ranges
// and reason are.
QString AsThePageShowsIt(const QString& message) {
    QString shown = message;
    shown.replace(QString::fromStdString(std::generic_category().message(kSampleError)),
                  QStringLiteral("{reason}"));
    shown.replace(QString::number(kSampleSize), QStringLiteral("{n}"));
    shown.replace(QStringLiteral("111 to 122"), QStringLiteral("{ranges}"));
    return shown;
}

// What a failed save can have left, as far as the message tells it.
struct Left {
    bool restored;
    bool earlier;
    bool stillNew;
    bool others;
    bool zeroed;
};

struct Worded {
    QString message;
    bool tellsWhatIsLeft;
};

// Every message the table words for one step, each result it can be worded for once.
QList<Worded> EveryMessage(ui::IoStep step) {
    QList<Worded> all;
    for (const ui::IoText& row : ui::IoTexts()) {
        if (!(step == ui::IoStep::Open ? row.open : row.save)) {
            continue;
        }
        codec::IoResult result;
        result.kind = row.kind;
        result.path = "{file}";
        result.size = kSampleSize;
        result.zeroed = kSampleRange;
        QList<int> errors{row.detail == ui::IoDetail::Reason ? kSampleError : 0};
        if (step == ui::IoStep::Save && row.saveWithoutReason) {
            errors << 0;
        }
        // After a failed write: put back; put back after an earlier failure; put back with
        // another program's bytes left, or with zeros a cut left; not put back, in part or as
        // far as anyone knows.
        const QList<Left> left =
            row.tellsWhatIsLeft
                ? QList<Left>{{true, false, false, false, false}, {true, true, false, false, false},
                              {true, false, false, true, false},  {true, false, false, false, true},
                              {false, false, true, false, false}, {false, false, true, true, false},
                              {false, false, false, false, false}}
                : QList<Left>{{false, false, false, false, false}};
        for (int error : errors) {
            for (const Left& l : left) {
                result.error = error;
                result.restored = l.restored;
                result.earlierFailure = l.earlier;
                result.stillNew.assign(l.stillNew ? 1 : 0, kSampleRange);
                result.others.assign(l.others ? 1 : 0, kSampleRange);
                if (row.kind != codec::IoError::GrewBack) {
                    result.zeroed = l.zeroed ? kSampleRange : codec::ByteRange{};
                }
                all.append({AsThePageShowsIt(ui::IoMessage(result, step)), row.tellsWhatIsLeft});
            }
        }
    }
    return all;
}

int NumberWord(const QString& word) {
    const QStringList words{"one", "two",   "three", "four", "five",
                            "six", "seven", "eight", "nine", "ten"};
    return static_cast<int>(words.indexOf(word.toLower())) + 1;
}

} // namespace

class DiagnosticsTest : public QObject {
    Q_OBJECT

private:
    Diagnostics page_ = ReadDiagnostics(QStringLiteral(ORVEDIT_MANUAL_PAGE));

private slots:
    void pageReads() {
        QVERIFY2(page_.problems.isEmpty(), qPrintable(page_.problems.join(QLatin1Char('\n'))));
        QVERIFY(!page_.open.isEmpty());
        QVERIFY(!page_.save.isEmpty());
    }

    // The title the page gives the message boxes is the one they have.
    void titleIsTheProgramsName() {
        QVERIFY2(page_.intro.contains(QStringLiteral("with a message box titled %1.")
                                          .arg(QString::fromLatin1(ui::kAppName))),
                 qPrintable(page_.intro));
    }

    // Every message at Open is listed under At Open, and every message listed there is given.
    void openMessagesAreListed() {
        QStringList unlisted;
        QSet<QString> given;
        for (const Worded& worded : EveryMessage(ui::IoStep::Open)) {
            QVERIFY(!worded.tellsWhatIsLeft);
            given.insert(worded.message);
            if (!page_.open.contains(worded.message)) {
                unlisted << worded.message;
            }
        }
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not in the page:\n") +
                                                unlisted.join(QLatin1Char('\n'))));
        QStringList notGiven;
        for (const QString& listed : page_.open) {
            if (!given.contains(listed)) {
                notGiven << listed;
            }
        }
        QVERIFY2(notGiven.isEmpty(), qPrintable(QStringLiteral("not a message of the editor:\n") +
                                                notGiven.join(QLatin1Char('\n'))));
        QCOMPARE(page_.open.size(), given.size()); // none listed twice
    }

    // The same at Save. The page lists the messages of a failed write last, without what follows
    // them, and quotes the sentences that can follow, one or two of them, in the paragraph after
    // the list.
    void saveMessagesAreListed() {
        static const QRegularExpression kLast(QStringLiteral("^The last (\\w+) are followed by "));
        const QRegularExpressionMatch last = kLast.match(page_.afterwards);
        QVERIFY2(last.hasMatch(), qPrintable(page_.afterwards));
        const int followed = NumberWord(last.captured(1));
        QVERIFY(followed > 0 && followed <= page_.save.size());
        const QStringList plain = page_.save.mid(0, page_.save.size() - followed);
        const QStringList failedWrites = page_.save.mid(page_.save.size() - followed);
        QStringList following;
        static const QRegularExpression kQuoted(QStringLiteral("\"([^\"]+)\""));
        for (const QRegularExpressionMatch& quoted : kQuoted.globalMatch(page_.afterwards)) {
            following << quoted.captured(1);
        }
        QVERIFY(!following.isEmpty());
        // The sentences `rest` is made of, one after another, or nothing when it is not.
        const auto sentences = [&](QString rest) {
            QStringList found;
            while (!rest.isEmpty()) {
                const auto then =
                    std::find_if(following.cbegin(), following.cend(), [&](const QString& f) {
                        return rest == f || rest.startsWith(f + QLatin1Char(' '));
                    });
                if (then == following.cend()) {
                    return QStringList();
                }
                found << *then;
                rest = rest.mid(then->size() + 1);
            }
            return found;
        };

        QStringList unlisted;
        QSet<QString> given;
        QSet<QString> followingGiven;
        for (const Worded& worded : EveryMessage(ui::IoStep::Save)) {
            if (!worded.tellsWhatIsLeft) {
                given.insert(worded.message);
                if (!plain.contains(worded.message)) {
                    unlisted << worded.message;
                }
                continue;
            }
            bool found = false;
            for (const QString& failed : failedWrites) {
                if (!worded.message.startsWith(failed + QLatin1Char(' '))) {
                    continue;
                }
                const QStringList then = sentences(worded.message.mid(failed.size() + 1));
                if (!then.isEmpty()) {
                    given.insert(failed);
                    for (const QString& each : then) {
                        followingGiven.insert(each);
                    }
                    found = true;
                }
            }
            if (!found) {
                unlisted << worded.message;
            }
        }
        QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("not in the page:\n") +
                                                unlisted.join(QLatin1Char('\n'))));
        QStringList notGiven;
        for (const QString& listed : page_.save + following) {
            if (!given.contains(listed) && !followingGiven.contains(listed)) {
                notGiven << listed;
            }
        }
        QVERIFY2(notGiven.isEmpty(), qPrintable(QStringLiteral("not a message of the editor:\n") +
                                                notGiven.join(QLatin1Char('\n'))));
        QCOMPARE(page_.save.size(), given.size()); // none listed twice
    }
};

QTEST_GUILESS_MAIN(DiagnosticsTest)
#include "tst_diagnostics.moc"

// Every text the windows show is asked of Qt's translation, under the context of the class that
// shows it; the game's names are not. A translator that marks each text it is asked for stands in
// for a translation, and the windows are walked for any text that reached the screen unmarked.
// The contexts the sources mark their table texts with (QT_TRANSLATE_NOOP) are held to the
// contexts the program asks under, so a table cannot drift from the class that shows it.

#include "support/testsupport.h"
#include "ui/common/controls.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/dialogs/frmSure.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <memory>

namespace {

const QString kMark = QStringLiteral("\u00bb");

using Message = std::pair<QByteArray, QByteArray>; // context, source text

// Marks every text of the program's own contexts; Qt's own (QLineEdit's menu ...) stay as Qt has
// them.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (!context || !source || context[0] == 'Q') {
            return {};
        }
        asked.insert({QByteArray(context), QByteArray(source)});
        return kMark + QString::fromUtf8(source);
    }

    mutable QSet<Message> asked;
};

// The texts a widget shows or gives assistive tools, with what each is.
QStringList TextsOf(const QWidget* widget) {
    QStringList texts;
    auto add = [&](const QString& what, const QString& text) {
        if (!text.isEmpty()) {
            texts << what + QStringLiteral(": ") + text;
        }
    };
    if (widget->isWindow()) {
        add(QStringLiteral("title"), widget->windowTitle());
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        add(QStringLiteral("text"), label->text());
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        add(QStringLiteral("title"), frame->title());
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        add(QStringLiteral("text"), button->text());
    }
    add(QStringLiteral("name"), widget->accessibleName());
    add(QStringLiteral("description"), widget->accessibleDescription());
    return texts;
}

// Every text under `window` that did not pass through the translator, named by its widget.
QStringList Unmarked(const QWidget* window) {
    QStringList unmarked;
    QList<const QWidget*> widgets{window};
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        widgets << child;
    }
    for (const QWidget* widget : widgets) {
        const bool gameName = qobject_cast<const ui::ItemLabel*>(widget) != nullptr;
        for (const QString& text : TextsOf(widget)) {
            // An item label's own text is the game's name; its description is the editor's.
            if (gameName && text.startsWith(QStringLiteral("text: "))) {
                continue;
            }
            if (!text.section(QStringLiteral(": "), 1).startsWith(kMark)) {
                unmarked << widget->objectName() + QLatin1Char(' ') + text;
            }
        }
    }
    return unmarked;
}

// Every QT_TRANSLATE_NOOP(context, text) in the program's sources.
QSet<Message> MarkedInSources() {
    static const QRegularExpression kNoop(
        QStringLiteral(R"re(QT_TRANSLATE_NOOP\("([^"]+)",\s*"((?:[^"\\]|\\.)*)"\))re"));
    QSet<Message> marked;
    QDirIterator files(QStringLiteral(ORVEDIT_SOURCE_DIR "/ui"), {QStringLiteral("*.cpp")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            qFatal("cannot read %s", qPrintable(file.fileName()));
        }
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = kNoop.globalMatch(source); match.hasNext();) {
            const auto found = match.next();
            marked.insert(
                {found.captured(1).toUtf8(),
                 found.captured(2).replace(QStringLiteral("\\\""), QStringLiteral("\"")).toUtf8()});
        }
    }
    return marked;
}

} // namespace

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        translator_ = std::make_unique<MarkingTranslator>();
        QVERIFY(QCoreApplication::installTranslator(translator_.get()));
    }
    void cleanup() {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }

    void everyShownTextIsTranslated() {
        uitest::Session s;
        QVERIFY(s.open());
        QVERIFY(s.view(1));
        ui::frmSpellsandEquipment* equipment = uitest::EditorAccess::spellsAndEquipment(s.editor);
        equipment->present(); // its controls are built when it is first shown
        ui::frmSure* prompt = uitest::EditorAccess::savePrompt(s.editor);
        ui::frmAbout about(&s.editor);

        QStringList unmarked;
        for (const QWidget* window :
             {static_cast<QWidget*>(&s.editor), static_cast<QWidget*>(equipment),
              static_cast<QWidget*>(prompt), static_cast<QWidget*>(&about)}) {
            unmarked << Unmarked(window);
        }
        for (QAction* title : s.editor.menuBar()->actions()) {
            QList<QAction*> items = title->menu()->actions();
            items.prepend(title);
            for (const QAction* item : items) {
                if (!item->isSeparator() && !item->text().startsWith(kMark)) {
                    unmarked << item->objectName() + QStringLiteral(" menu: ") + item->text();
                }
            }
        }
        QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QLatin1Char('\n'))));
        QVERIFY2(s.chooser.title.startsWith(kMark), qPrintable(s.chooser.title));
        QVERIFY2(s.chooser.filter.startsWith(kMark), qPrintable(s.chooser.filter));
    }

    void gameNamesAreNotTranslated() {
        uitest::Session s;
        QVERIFY(s.open());
        QVERIFY(s.view(1));
        const auto* lute = s.editor.findChild<ui::ItemLabel*>(QStringLiteral("lblLute"));
        QVERIFY(lute);
        QCOMPARE(lute->text(), QStringLiteral("LUTE"));
        ui::ComboBox* weapon = s.equipment("cmbWS1");
        QVERIFY(weapon);
        QVERIFY(weapon->count() > 1);
        for (int i = 0; i < weapon->count(); ++i) {
            QVERIFY2(!weapon->itemText(i).startsWith(kMark), qPrintable(weapon->itemText(i)));
        }
        const auto* classes = qobject_cast<ui::ComboBox*>(s.panel("cmbClass"));
        QVERIFY(classes);
        QVERIFY(!classes->text().isEmpty());
        QVERIFY2(!classes->text().startsWith(kMark), qPrintable(classes->text()));
    }

    // A text marked under a context other than the one it is asked under is left out of its
    // class's translation. Every table text of the windows is asked for under the context it is
    // marked with, and every context the sources mark texts under is one the program asks under
    // (the windows', the field checks' and the open and save messages').
    void tablesAreMarkedUnderTheirClass() {
        {
            uitest::Session s;
            QVERIFY(s.open(s.dir.filePath(QStringLiteral("missing.sav"))));
            QVERIFY(s.open());
            QVERIFY(s.view(1));
            uitest::EditorAccess::spellsAndEquipment(s.editor)->present();
            ui::frmAbout about(&s.editor);
            s.type("txtLevel", QStringLiteral("51"));
            const QStringList shown = s.messages.take();
            QCOMPARE(shown.size(), 2);
            for (const QString& message : shown) {
                QVERIFY2(message.startsWith(kMark), qPrintable(message));
            }
        }
        const QSet<Message> marked = MarkedInSources();
        QVERIFY(marked.size() > 50);
        QSet<QByteArray> askedContexts;
        for (const Message& message : translator_->asked) {
            askedContexts.insert(message.first);
        }
        QStringList wrong;
        for (const Message& message : marked) {
            if (!askedContexts.contains(message.first)) {
                wrong << QString::fromUtf8("nothing asks under " + message.first + " for \"" +
                                           message.second + '"');
            } else if (message.first.startsWith("ui::frm") &&
                       !translator_->asked.contains(message)) {
                wrong << QString::fromUtf8(message.first + " never asked for \"" + message.second +
                                           '"');
            }
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QVERIFY(translator_->asked.contains(
            Message("ui::FieldChecks", "The highest possible level is 50")));
    }

private:
    std::unique_ptr<MarkingTranslator> translator_;
};

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"

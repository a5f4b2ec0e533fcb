// The editor's windows as they are drawn, on a light and on a dark desktop: every text stands
// out from what it is drawn on (WCAG AA), frames and labels are the window's grey inside, frame
// captions stand in the frame's top line with no control over the line, an equipped box reads
// plainly ticked or clear, the control with the focus carries the same mark under every style,
// menus drop down in the menu bar's font, the open-file dialog shows its columns in full, and
// the window icon comes in every size of the icon set.

#include "testsupport.h"
#include "ui/common/appearance.h"
#include "ui/common/application.h"
#include "ui/common/buildconfig.h"
#include "ui/common/controls.h"
#include "ui/common/usermessages.h"
#include "ui/dialogs/frmAbout.h"
#include "ui/dialogs/frmSpellsandEquipment.h"
#include "ui/dialogs/frmSure.h"
#include "ui/main/frmEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <cmath>
#include <memory>

namespace {

// The relative luminance that WCAG defines: each channel is made linear and then weighted by how
// bright it looks. White gives 1 and black 0; the grey 192,192,192 gives about 0.527, as 192/255
// is 0.753 and becomes 0.527 once linear.
double Luminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

// The lighter colour always goes on top of the fraction, so the order of the arguments does not
// matter and the result is never below 1. Black on the grey 192,192,192 gives (0.527 + 0.05) /
// 0.05, about 11.5; white on that grey gives only about 1.8.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Breeze Dark, the colours KDE's dark scheme gives a Qt program.
QPalette DarkDesktop() {
    // This constructor takes the button colour first and the window colour second, and works out
    // the other roles from them. The calls below replace those that matter here.
    QPalette dark(QColor(49, 54, 59), QColor(42, 46, 50));
    const QColor light(252, 252, 252);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text,
                            QPalette::HighlightedText, QPalette::ToolTipText}) {
        dark.setColor(role, light);
    }
    dark.setColor(QPalette::Base, QColor(27, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(35, 38, 41));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    // These have to come after the loop above: setColor without a colour group writes the active,
    // inactive and disabled groups alike, and would wipe out the disabled grey.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        dark.setColor(QPalette::Disabled, role, QColor(101, 101, 101));
    }
    return dark;
}

enum class Shown { Character, Inventory, Equipment, Prompt, About };

// One window of the editor with a savestate open and every field filled, on the desktop
// palette that was set before it was made.
class Scene {
public:
    // Colours and style have to be set on the application before this runs, as the windows are
    // built here. A savestate that does not open ends the program, since a window with empty
    // fields would leave little to measure.
    explicit Scene(Shown shown) {
        session_.editor.show();
        if (!session_.open()) {
            qFatal("the savestate did not open");
        }
        // All scenes but the inventory show character 1, so the fields of the spells and equipment
        // window are filled too.
        session_.view(shown == Shown::Inventory ? ui::frmEditor::kInventoryView : 1);
        switch (shown) {
        case Shown::Character:
        case Shown::Inventory:
            window_ = &session_.editor;
            break;
        case Shown::Equipment:
            uitest::EditorAccess::spellsAndEquipment(session_.editor)->present();
            window_ = uitest::EditorAccess::spellsAndEquipment(session_.editor);
            break;
        case Shown::Prompt:
            uitest::EditorAccess::savePrompt(session_.editor)->present();
            window_ = uitest::EditorAccess::savePrompt(session_.editor);
            break;
        case Shown::About:
            about_ = std::make_unique<ui::frmAbout>(&session_.editor);
            about_->show();
            window_ = about_.get();
            break;
        }
        // Lets the event loop run for a moment, so that pending layout, polish and paint events
        // are dealt with before a test takes its first picture.
        QTest::qWait(20);
    }

    QWidget* window() const { return window_; }

private:
    uitest::Session session_;
    // Declared after the session and so destroyed before it. The editor is this window's parent
    // and would otherwise delete it first, leaving the pointer to delete it again.
    std::unique_ptr<ui::frmAbout> about_;
    QWidget* window_ = nullptr;
};

// Where a text is drawn: the widget that draws it, and the part of that widget it lies in.
struct TextSpot {
    QWidget* host;
    // In the coordinates of `host`. A frame's picture holds its controls too, so without the area
    // their texts would be taken for the caption's.
    QRect area;
    QString what;
};

// Where the style puts a frame's caption and its line.
QStyleOptionGroupBox FrameOption(const QGroupBox* box) {
    // Filled in by hand because a group box does not give out its own option. Caption, alignment
    // and parts all have a say in where the style puts things, so they have to match what the box
    // really draws.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box->alignment();
    return option;
}

// The rectangle is in the box's own coordinates, which are also those of a picture taken with
// box->grab().
QRect FramePart(const QGroupBox* box, QStyle::SubControl part) {
    const QStyleOptionGroupBox option = FrameOption(box);
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box);
}

QList<TextSpot> TextsOf(QWidget* window) {
    QList<TextSpot> spots;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo leaves out the parts of the view that is not shown. The second test leaves
        // out children that are windows of their own, which are not drawn in this one.
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        const QString what = widget->objectName();
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            spots.append({label, label->rect(), what});
        } else if (auto* box = qobject_cast<QGroupBox*>(widget); box && !box->title().isEmpty()) {
            spots.append({box, FramePart(box, QStyle::SC_GroupBoxLabel), what});
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            spots.append({button, button->rect(), what});
        } else if (auto* combo = qobject_cast<ui::ComboBox*>(widget)) {
            if (!combo->text().isEmpty()) {
                // The drop-down is the host and not its edit field, so that the picture includes
                // what the drop-down draws around and beneath the text. The branch below therefore
                // skips edit fields whose parent is a drop-down, or each would be measured twice.
                spots.append({combo, combo->lineEdit()->geometry(), what});
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget);
                   edit && !qobject_cast<ui::ComboBox*>(edit->parentWidget()) &&
                   !edit->text().isEmpty()) {
            spots.append({edit, edit->rect(), what});
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            spots.append({bar, bar->rect(), QStringLiteral("menu bar")});
        }
    }
    return spots;
}

// The contrast of a text with its background, measured in the drawing: the text's pixels are
// those that change when its colours change, the background is the commonest colour around
// them, and the text's colour the one of its pixels that stands out most.
double MeasuredContrast(const TextSpot& spot, QString* report) {
    // The picture is taken before any colour is touched. `report` must not be null, as it is
    // written on every path.
    const QImage drawn = spot.host->grab().toImage();
    const QPalette kept = spot.host->palette();
    // The widget's own palette is kept and put back after the second picture, so the measurement
    // leaves the widget as it was for the next one.
    QPalette probe = kept;
    for (const auto role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::HighlightedText}) {
        probe.setColor(role, QColor(255, 0, 255));
    }
    spot.host->setPalette(probe);
    const QImage marked = spot.host->grab().toImage();
    spot.host->setPalette(kept);

    // The smallest rectangle around all changed pixels. The background is then looked for close to
    // the letters and not in far corners of the area, which may have another colour.
    QRect box;
    for (int y = spot.area.top(); y <= spot.area.bottom(); ++y) {
        for (int x = spot.area.left(); x <= spot.area.right(); ++x) {
            if (drawn.pixel(x, y) != marked.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    // Nothing changed, so no text was drawn in a palette colour. The 0 lies below every threshold
    // the tests use, so the caller fails with this report.
    if (box.isEmpty()) {
        *report = QStringLiteral("no text drawn");
        return 0;
    }
    QHash<QRgb, int> around;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (drawn.pixel(x, y) == marked.pixel(x, y)) {
                ++around[drawn.pixel(x, y)];
            }
        }
    }
    // The starting value need not be among the colours counted, so the first one found replaces
    // it. After that only a higher count does.
    QRgb background = 0;
    for (auto it = around.cbegin(); it != around.cend(); ++it) {
        if (!around.contains(background) || it.value() > around.value(background)) {
            background = it.key();
        }
    }
    // Letters have soft edges whose pixels are mixed with the background, so the pixel that stands
    // out most comes closest to the real colour of the text. Text the same as its background never
    // beats the starting 1 and so fails the caller's limit.
    double best = 1;
    QColor text;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (drawn.pixel(x, y) != marked.pixel(x, y) &&
                Contrast(drawn.pixelColor(x, y), QColor(background)) > best) {
                best = Contrast(drawn.pixelColor(x, y), QColor(background));
                text = drawn.pixelColor(x, y);
            }
        }
    }
    *report = QStringLiteral("%1 on %2: %3").arg(text.name(), QColor(background).name()).arg(best);
    return best;
}

// Five windows on two desktops make ten rows, named like "dark equipment". The column names have
// to stay "dark" and "shown", as ShownOnRowDesktop fetches them by name.
void AddSceneRows() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Shown>("shown");
    const struct {
        const char* name;
        Shown shown;
    } scenes[] = {{"character", Shown::Character},
                  {"inventory", Shown::Inventory},
                  {"equipment", Shown::Equipment},
                  {"prompt", Shown::Prompt},
                  {"about", Shown::About}};
    for (const bool dark : {false, true}) {
        for (const auto& scene : scenes) {
            QTest::addRow("%s %s", dark ? "dark" : "light", scene.name) << dark << scene.shown;
        }
    }
}

} // namespace

// The macro specialises a Qt template and so has to stand at global scope; the unnamed namespace
// is closed for it and opened again below.
Q_DECLARE_METATYPE(Shown)

namespace {

// The window a row of AddSceneRows names, on the desktop palette it names.
Shown ShownOnRowDesktop() {
    // QFETCH reads the row of the test that is running, so it works from this helper too. Passed
    // straight to Scene's constructor, the call is finished, and the palette set, before a window
    // is made. Light rows change nothing and rely on cleanup() having undone the dark row before
    // them.
    QFETCH(bool, dark);
    QFETCH(Shown, shown);
    if (dark) {
        QApplication::setPalette(DarkDesktop());
    }
    return shown;
}

} // namespace

class AppearanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // As in the program: the open dialog starts from no layout an earlier run left.
        ui::SetUpApplication();
        // Taken after the set-up, so that whatever it does to the palette is part of what
        // cleanup() goes back to.
        light_ = QApplication::palette();
    }
    void cleanup() {
        // Runs after every row, failed ones included. Palette and style belong to the whole
        // application, so a dark row or one in the "Windows" style would otherwise carry over into
        // the next.
        QApplication::setPalette(light_);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void everyTextStandsOut_data() { AddSceneRows(); }
    void everyTextStandsOut();
    void selectedTextStandsOut_data() { AddSceneRows(); }
    void selectedTextStandsOut();
    void disabledTextStandsOut_data() { AddSceneRows(); }
    void disabledTextStandsOut();
    void framesAndLabelsAreGreyInside_data() { AddSceneRows(); }
    void framesAndLabelsAreGreyInside();
    void captionsStandInTheFrameLine_data();
    void captionsStandInTheFrameLine();
    void equippedBoxesReadTickedOrClear_data();
    void equippedBoxesReadTickedOrClear();
    void disabledEquipmentTurnsGrey_data();
    void disabledEquipmentTurnsGrey();
    void menusDropDownInTheMenuBarFont();
    void openDialogShowsEveryColumnInFull_data();
    void openDialogShowsEveryColumnInFull();
    void focusIsMarkedUnderEveryStyle_data();
    void focusIsMarkedUnderEveryStyle();
    void windowIconComesInEverySize();

private:
    QPalette light_;
};

void AppearanceTest::everyTextStandsOut() {
    Scene scene(ShownOnRowDesktop());
    const QList<TextSpot> spots = TextsOf(scene.window());
    // Without a lower bound the loop below would pass on a window in which no text was found at
    // all.
    QVERIFY(spots.size() >= 5);
    for (const TextSpot& spot : spots) {
        QString report;
        const double contrast = MeasuredContrast(spot, &report);
        // 4.5 to 1 is the least contrast WCAG AA allows for text of ordinary size.
        QVERIFY2(contrast >= 4.5, qPrintable(spot.what + QStringLiteral(": ") + report));
    }
}

void AppearanceTest::selectedTextStandsOut() {
    const Shown shown = ShownOnRowDesktop();
    Scene scene(shown);
    int selected = 0;
    for (QLineEdit* edit : scene.window()->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(scene.window()) || edit->text().isEmpty()) {
            continue;
        }
        // The field gets the focus as well as the selection, so that it is measured in the state a
        // user sees while marking its text.
        edit->setFocus();
        edit->selectAll();
        auto* combo = qobject_cast<ui::ComboBox*>(edit->parentWidget());
        const TextSpot spot = combo ? TextSpot{combo, edit->geometry(), combo->objectName()}
                                    : TextSpot{edit, edit->rect(), edit->objectName()};
        QString report;
        const double contrast = MeasuredContrast(spot, &report);
        QVERIFY2(contrast >= 4.5, qPrintable(spot.what + QStringLiteral(": ") + report));
        ++selected;
    }
    // The prompt and the about window have no filled edit field, so nothing may be counted there.
    // In the other three scenes at least one field must have been measured, or the test would have
    // shown nothing.
    if (shown == Shown::Prompt || shown == Shown::About) {
        QCOMPARE(selected, 0);
    } else {
        QVERIFY(selected > 0);
    }
}

void AppearanceTest::disabledTextStandsOut() {
    Scene scene(ShownOnRowDesktop());
    // Disabling the window disables everything in it, so each widget is now drawn with the
    // disabled colours of its palette.
    scene.window()->setEnabled(false);
    int measured = 0;
    for (const TextSpot& spot : TextsOf(scene.window())) {
        // The fields other than the two white ones keep the desktop's own colours.
        if (qobject_cast<QLineEdit*>(spot.host) || qobject_cast<ui::ComboBox*>(spot.host)) {
            if (spot.host->palette().color(QPalette::Base) != QColor(Qt::white)) {
                continue;
            }
        }
        QString report;
        const double contrast = MeasuredContrast(spot, &report);
        QVERIFY2(contrast >= 4.5, qPrintable(spot.what + QStringLiteral(": ") + report));
        ++measured;
    }
    // Many fields may be skipped above; this makes sure that enough captions and other texts were
    // left to measure.
    QVERIFY(measured >= 3);
}

void AppearanceTest::framesAndLabelsAreGreyInside() {
    Scene scene(ShownOnRowDesktop());
    QWidget* window = scene.window();
    const QImage image = window->grab().toImage();
    const QColor grey(192, 192,
                      192); // the grey of a frame or label, whatever the desktop's colours
    int frames = 0;
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!box->isVisibleTo(window)) {
            continue;
        }
        // The inside below the caption, clear of the frame's line and of the controls in it.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // Three pixels are taken off each side to keep clear of the frame's line, which
        // captionsStandInTheFrameLine takes to be two pixels wide.
        QRect inside =
            box->style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box)
                .adjusted(3, 3, -3, -3);
        // One picture of the whole window serves all frames, so this offset turns a point in the
        // box into one in the picture. It also gives the picture's bounds as seen from the box:
        // with the box at 10,300 in a picture 400 high, rows up to 99 of the box can be read.
        const QPoint at = box->mapTo(window, QPoint(0, 0));
        QRegion clear(inside & QRect(-at, image.size())); // a panel may reach past the window
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            clear -= child->geometry();
        }
        int checked = 0;
        // Every pixel left is compared, not a sample. What remains after the controls are cut out
        // is a set of rectangles, and the region hands them over one at a time.
        for (const QRect& part : clear) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    const QColor seen = image.pixelColor(at + QPoint(x, y));
                    QVERIFY2(seen == grey, qPrintable(QStringLiteral("%1 at %2,%3 is %4")
                                                          .arg(box->objectName())
                                                          .arg(x)
                                                          .arg(y)
                                                          .arg(seen.name())));
                    ++checked;
                }
            }
        }
        // A frame fully covered by its controls would have no pixel to compare and would pass
        // untested.
        QVERIFY2(checked > 0, qPrintable(box->objectName()));
        ++frames;
    }
    int labels = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window)) {
            continue;
        }
        // The top and bottom rows of a label hold no part of its caption; a field may lie
        // over its end.
        QRegion uncovered(label->rect());
        // A sibling's geometry is given in the parent's coordinates, so it is moved by the label's
        // position before being cut from the label's own rectangle.
        for (QWidget* sibling :
             label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != label) {
                uncovered -= sibling->geometry().translated(-label->pos());
            }
        }
        const QPoint at = label->mapTo(window, QPoint(0, 0));
        for (const int y : {0, label->height() - 1}) {
            for (int x = 0; x < label->width(); ++x) {
                const QColor seen = image.pixelColor(at + QPoint(x, y));
                // Pixels that lie under a sibling are let through, as their colour is the
                // sibling's and says nothing about the label.
                QVERIFY2(!uncovered.contains(QPoint(x, y)) || seen == grey,
                         qPrintable(QStringLiteral("%1 at %2,%3 is %4")
                                        .arg(label->objectName())
                                        .arg(x)
                                        .arg(y)
                                        .arg(seen.name())));
            }
        }
        ++labels;
    }
    // Some windows have frames, some have only labels. Either is enough, but a window in which
    // neither was found must not pass.
    QVERIFY(frames + labels > 0);
}

void AppearanceTest::captionsStandInTheFrameLine_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<Shown>("shown");
    for (const bool dark : {false, true}) {
        const char* scheme = dark ? "dark" : "light";
        QTest::addRow("%s character", scheme) << dark << Shown::Character;
        QTest::addRow("%s inventory", scheme) << dark << Shown::Inventory;
        QTest::addRow("%s equipment", scheme) << dark << Shown::Equipment;
    }
}

void AppearanceTest::captionsStandInTheFrameLine() {
    Scene scene(ShownOnRowDesktop());
    const QColor grey = ui::kPanelGrey;
    int captions = 0;
    for (QGroupBox* box : scene.window()->findChildren<QGroupBox*>()) {
        if (!box->isVisibleTo(scene.window())) {
            continue;
        }
        // Asked of the style and not worked out from the box's size, as the style moves the frame
        // down to make room for the caption.
        const QRect frame = FramePart(box, QStyle::SC_GroupBoxFrame);
        const QString what = box->objectName();
        // No control lies over the frame's line (two pixels, the etched line and its light).
        const QRegion line = QRegion(frame) - frame.adjusted(2, 2, -2, -2);
        // Only direct children are compared: their geometry is in the box's coordinates, like the
        // line's, whereas a deeper child's would not be.
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(
                !line.intersects(child->geometry()),
                qPrintable(child->objectName() + QStringLiteral(" covers the line of ") + what));
        }
        // A frame without a caption is held to the rule about its line only, and does not count
        // towards `captions`.
        if (box->title().isEmpty()) {
            continue;
        }
        // The line runs through the caption, which stands in from the corner, clear of every
        // control; the line is drawn on both sides of it and broken where it stands.
        const QRect caption = FramePart(box, QStyle::SC_GroupBoxLabel);
        // The caption has to reach above the line and below it. One that only touches the line
        // with its edge is not standing in it.
        QVERIFY2(caption.top() < frame.top() && frame.top() < caption.bottom(), qPrintable(what));
        QVERIFY2(caption.left() > frame.left() + 2 && caption.right() < frame.right() - 2,
                 qPrintable(what));
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!child->geometry().intersects(caption),
                     qPrintable(child->objectName() + QStringLiteral(" covers ") + what));
        }
        const QImage image = box->grab().toImage();
        const int y = frame.top();
        // Three pixels in the row of the frame's top edge tell the story: near the left corner and
        // a little past the caption the line must be there, so the colour is not the grey; just
        // before the caption it must be broken, so the colour is the grey.
        QVERIFY2(image.pixelColor(frame.left() + 2, y) != grey, qPrintable(what + " left"));
        QVERIFY2(image.pixelColor(caption.right() + 4, y) != grey, qPrintable(what + " right"));
        QVERIFY2(image.pixelColor(caption.left() - 1, y) == grey, qPrintable(what + " gap"));
        ++captions;
    }
    QVERIFY(captions > 0);
}

void AppearanceTest::equippedBoxesReadTickedOrClear_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("style");
    for (const bool dark : {false, true}) {
        for (const char* style : {"Fusion", "Windows"}) {
            QTest::addRow("%s %s", dark ? "dark" : "light", style)
                << dark << QString::fromLatin1(style);
        }
    }
}

void AppearanceTest::equippedBoxesReadTickedOrClear() {
    QFETCH(bool, dark);
    QFETCH(QString, style);
    // The style is changed before the scene is built, so the window is made, laid out and drawn in
    // it from the start.
    QApplication::setStyle(QStyleFactory::create(style));
    if (dark) {
        QApplication::setPalette(DarkDesktop());
    }
    Scene scene(Shown::Equipment);
    QWidget* window = scene.window();
    window->activateWindow();
    // A widget reports the keyboard focus only while its window is the active one, and activation
    // comes through the event loop, so the test waits for it.
    QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    const QList<QCheckBox*> boxes = window->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 8);
    for (QCheckBox* box : boxes) {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        box->setChecked(false);
        // Both states are pictured before this box is given the focus, and serve as the pattern
        // for the pictures taken with it.
        const QImage clear = box->grab().toImage();
        box->setChecked(true);
        const QImage ticked = box->grab().toImage();
        // With the keyboard focus, the box and its tick stay whole: the mark lies around them.
        box->setFocus();
        // Checked first, because a box that never got the focus would match the earlier picture
        // and prove nothing.
        QVERIFY2(box->hasFocus(), qPrintable(box->objectName()));
        QVERIFY2(box->grab().toImage() == ticked,
                 qPrintable(box->objectName() + QStringLiteral(": the focus mark covers the box")));
        box->setChecked(false);
        QVERIFY2(box->grab().toImage() == clear,
                 qPrintable(box->objectName() + QStringLiteral(": the focus mark covers the box")));
        box->setChecked(true);
        // The clear box: an edge that stands out from the grey (3:1, as for any control's
        // outline), around an inside of one colour.
        double edge = 1;
        QHash<QRgb, int> inside;
        // Two pixels in from the edge, to leave out the outline. An indicator of 13 by 13 leaves 9
        // by 9 inside, 81 pixels.
        const QRect within = indicator.adjusted(2, 2, -2, -2);
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x) {
                // The strongest pixel of the whole indicator counts, so one clear pixel is enough
                // here; a soft or rounded corner does no harm.
                edge = std::max(edge, Contrast(clear.pixelColor(x, y), ui::kPanelGrey));
                if (within.contains(x, y)) {
                    ++inside[clear.pixel(x, y)];
                }
            }
        }
        QVERIFY2(edge >= 3, qPrintable(box->objectName() + QStringLiteral(": edge %1").arg(edge)));
        QVERIFY2(inside.size() == 1, qPrintable(box->objectName() + QStringLiteral(": clear box "
                                                                                   "not clear")));
        // Clear reads as empty, not as a filled square: the inside is no darker than the grey.
        const QColor fill(inside.constBegin().key());
        // Taking the first key as the fill is sound because the check above has made sure there is
        // exactly one colour.
        QVERIFY2(Luminance(fill) >= Luminance(ui::kPanelGrey),
                 qPrintable(box->objectName() + QStringLiteral(": a clear box is filled with ") +
                            fill.name()));
        // The tick: a good part of the box, and as plain against its inside as a caption is.
        int marked = 0;
        double tick = 1;
        for (int y = within.top(); y <= within.bottom(); ++y) {
            for (int x = within.left(); x <= within.right(); ++x) {
                if (ticked.pixel(x, y) != clear.pixel(x, y)) {
                    ++marked;
                    tick = std::max(tick, Contrast(ticked.pixelColor(x, y), fill));
                }
            }
        }
        // The tick is whatever differs inside between the two pictures. Of 81 inside pixels at
        // least 25 have to change to reach 0.3, and the strongest of them has to reach the 4.5
        // asked of text.
        const double share = double(marked) / (within.width() * within.height());
        QVERIFY2(share >= 0.3 && tick >= 4.5,
                 qPrintable(box->objectName() +
                            QStringLiteral(": the tick covers %1 of the box at %2:1 on %3")
                                .arg(share)
                                .arg(tick)
                                .arg(fill.name())));
    }
}

// While no character is shown the spells window's fields are disabled: the equipped boxes and
// the white first weapon slot then lose their white, as the desktop's disabled fields beside
// them do, so none of them looks as if it still took input.
void AppearanceTest::disabledEquipmentTurnsGrey_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void AppearanceTest::disabledEquipmentTurnsGrey() {
    QFETCH(bool, dark);
    if (dark) {
        QApplication::setPalette(DarkDesktop());
    }
    Scene scene(Shown::Equipment);
    // Counts pixels of pure white only, so any shade of grey, however light, counts as the white
    // being gone.
    const auto whiteIn = [](QWidget* widget, const QRect& area) {
        const QImage image = widget->grab().toImage();
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                white += image.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        return white;
    };
    QList<QPair<QWidget*, QRect>> fields;
    for (QCheckBox* box : scene.window()->findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        // The area leaves out the outline, so a white edge cannot pass for a white inside. It is
        // worked out once, while the box is enabled, and used again after it is disabled.
        fields.append({box, box->style()
                                ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                .adjusted(2, 2, -2, -2)});
    }
    auto* first = scene.window()->findChild<ui::ComboBox*>(QStringLiteral("cmbWS1"));
    QVERIFY(first);
    fields.append({first, first->lineEdit()->geometry()});
    // Eight boxes and the first weapon slot. A field that went missing from the window would
    // otherwise go unnoticed.
    QCOMPARE(fields.size(), 9);
    for (const auto& [field, area] : fields) {
        // Seen white first, so that finding no white later really means it was lost.
        QVERIFY2(whiteIn(field, area) > 0,
                 qPrintable(field->objectName() + QStringLiteral(": not white while enabled")));
    }
    // Disabling a frame disables what lies in it. The loop below checks that each field was in
    // fact reached, as a field outside the frames would stay enabled.
    for (QGroupBox* frame : scene.window()->findChildren<QGroupBox*>()) {
        frame->setEnabled(false);
    }
    for (const auto& [field, area] : fields) {
        QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
        QVERIFY2(whiteIn(field, area) == 0,
                 qPrintable(field->objectName() + QStringLiteral(": still white while disabled")));
    }
}

void AppearanceTest::menusDropDownInTheMenuBarFont() {
    Scene scene(Shown::Character);
    // The cast holds because the window of this scene is the session's editor itself.
    auto* editor = static_cast<ui::frmEditor*>(scene.window());
    QCOMPARE(editor->menuBar()->font().pointSizeF(), ui::kFontPoints);
    const QFontInfo bar(editor->menuBar()->font()); // what the font fallback resolves it to
    for (const char* name : {"mnuFile", "mnuView", "mnuHelp"}) {
        auto* menu = editor->findChild<QMenu*>(QString::fromLatin1(name));
        QVERIFY(menu);
        // Opens the menu from the bar, as a user would, and looks at its font only once it is
        // visible, so it is the font the menu is really shown with. The resolved family and size
        // are compared along with the line height, as fonts asked for alike may still turn out
        // differently.
        editor->menuBar()->setActiveAction(menu->menuAction());
        QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        const QFontInfo dropped(menu->font());
        QCOMPARE(dropped.family(), bar.family());
        QCOMPARE(dropped.pointSizeF(), bar.pointSizeF());
        QCOMPARE(menu->fontMetrics().height(), editor->menuBar()->fontMetrics().height());
        menu->hide();
    }
}

void AppearanceTest::openDialogShowsEveryColumnInFull_data() {
    QTest::addColumn<bool>("allFiles");
    QTest::addColumn<int>("listed");
    QTest::newRow("savestates") << false << 2;
    // Chosen after the folder was listed: the longest name shows only then, and its columns need
    // more than the 800-pixel screen leaves beside the list of places.
    QTest::newRow("all files") << true << 4;
}

void AppearanceTest::openDialogShowsEveryColumnInFull() {
    QFETCH(bool, allFiles);
    QFETCH(int, listed);
    QTemporaryDir dir;
    // Two of the four names match "*.s*", the .sav and the .s01; the other two show only under
    // "All Files". That is where the 2 and 4 of the rows come from.
    for (const char* name : {"party.sav", "party-backup-of-the-last-dungeon.s01", "notes.txt",
                             "party-backup-of-the-last-dungeon-and-the-tower-task1-v2"}) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(65536, '\0'));
    }
    uitest::RecordingMessages messages;
    uitest::ScriptedChooser chooser;
    ui::frmEditor editor(messages, chooser);
    editor.show();
    // The text is moved on at each stage and emptied once the columns can be measured, so if the
    // dialog gets stuck the last text says how far it came.
    QString failure = QStringLiteral("the dialog did not come up");
    // Set up before the dialog is opened, because openFileName does not return until the dialog is
    // closed; this function is what looks at the dialog in the meantime and closes it.
    const uitest::ModalAnswer answer([&failure, allFiles, listed](QWidget* dialog) {
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        failure = QStringLiteral("no detail view");
        if (view && view->isVisible()) {
            QHeaderView* header = view->header();
            failure = QStringLiteral("the folder was not listed");
            // The two savestates have to be listed first. Changing the filter any earlier would
            // test a list filled in one go, and not one whose columns must be fitted a second
            // time.
            if (allFiles && QTest::qWaitFor([view] {
                    return view->model()->rowCount(view->rootIndex()) == 2;
                })) {
                QTest::qWait(50);
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                types->setFocus();
                // One step down goes from the first filter, the savestates, to the second, all
                // files.
                QTest::keyClick(types, Qt::Key_Down);
            }
            // Listed, and then fitted (one turn of the event loop later).
            if (QTest::qWaitFor([view, listed] {
                    return view->model()->rowCount(view->rootIndex()) == listed;
                })) {
                QTest::qWait(50);
                failure.clear();
                for (int column = 0; column < 4; ++column) {
                    // A column needs the wider of its contents and its heading. The cast is there
                    // because the tree view makes sizeHintForColumn protected while its base class
                    // has it public; being virtual, the call still ends up in the tree view.
                    const int need =
                        std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column),
                                 header->sectionSizeHint(column));
                    if (header->isSectionHidden(column) || header->sectionSize(column) < need) {
                        failure += QStringLiteral("column %1 is %2 of %3; ")
                                       .arg(column)
                                       .arg(header->sectionSize(column))
                                       .arg(need);
                    }
                }
                // Each column may be wide enough while together they run past the view, and then
                // the last ones could be seen only by scrolling.
                if (header->length() > view->viewport()->width()) {
                    failure += QStringLiteral("the columns need %1, the view shows %2")
                                   .arg(header->length())
                                   .arg(view->viewport()->width());
                }
            }
        }
        // Reached on every path, whether the checks passed or not. Without it openFileName would
        // go on waiting and the test would never end.
        dialog->close();
    });
    ui::FileDialog().openFileName(
        &editor, QStringLiteral("Choose a ORV savestate to edit."),
        ui::QtFileFilter(QStringLiteral("Savestate Files (*.s*)|*.s*|All Files (*.*)|*.*")),
        dir.path());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void AppearanceTest::focusIsMarkedUnderEveryStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<Shown>("shown");
    for (const char* style : {"Fusion", "Windows"}) {
        QTest::addRow("%s character", style) << QString::fromLatin1(style) << Shown::Character;
        QTest::addRow("%s inventory", style) << QString::fromLatin1(style) << Shown::Inventory;
        QTest::addRow("%s equipment", style) << QString::fromLatin1(style) << Shown::Equipment;
        QTest::addRow("%s prompt", style) << QString::fromLatin1(style) << Shown::Prompt;
        QTest::addRow("%s about", style) << QString::fromLatin1(style) << Shown::About;
    }
}

void AppearanceTest::focusIsMarkedUnderEveryStyle() {
    QFETCH(QString, style);
    QFETCH(Shown, shown);
    QApplication::setStyle(QStyleFactory::create(style));
    Scene scene(shown);
    QWidget* window = scene.window();
    window->activateWindow();
    QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    // True only if every pixel in the outer border of the control is in the mark's colour; a
    // single gap makes it false. The same test, turned round, shows that a control without the
    // focus does not carry the whole mark.
    const auto marked = [](QWidget* control) {
        const int w = ui::kFocusMarkWidth;
        // A check box carries the mark just outside its edge, clear of its box.
        const int out = w + 1;
        // The mark of a check box lies outside the box's own rectangle, so the picture is taken
        // from the parent with a margin. With a mark 2 pixels wide the margin is 3: the mark fills
        // the outer two and the third is the gap between it and the box.
        const QImage image = qobject_cast<QCheckBox*>(control)
                                 ? control->parentWidget()
                                       ->grab(control->geometry().adjusted(-out, -out, out, out))
                                       .toImage()
                                 : control->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x < w || y < w || x >= image.width() - w || y >= image.height() - w;
                if (edge && image.pixelColor(x, y) != ui::kFocusMark) {
                    return false;
                }
            }
        }
        return true;
    };
    QWidget* previous = nullptr;
    int controls = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Passed over are widgets that are not shown, take no focus, hand it on to another widget
        // or belong to another window, and the menu bar.
        if (!control->isVisibleTo(window) || control->focusPolicy() == Qt::NoFocus ||
            control->focusProxy() || control->window() != window ||
            qobject_cast<QMenuBar*>(control)) {
            continue;
        }
        control->setFocus();
        QVERIFY2(control->hasFocus(), qPrintable(control->objectName()));
        QVERIFY2(marked(control), qPrintable(control->objectName() + QStringLiteral(" unmarked")));
        // The mark has to leave as well as arrive: once the focus has moved on, the control before
        // must no longer carry it.
        if (previous) {
            QVERIFY2(!marked(previous),
                     qPrintable(previous->objectName() + QStringLiteral(" still marked")));
        }
        previous = control;
        ++controls;
    }
    // The loop skips a good deal, so this makes sure it looked at something.
    QVERIFY(controls > 0);
}

void AppearanceTest::windowIconComesInEverySize() {
    const QIcon icon = ui::WindowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // The count rules out extra sizes and the loop below rules out missing ones; together they
    // make the two lists equal.
    QCOMPARE(sizes.size(), qsizetype(ui::kIconSizes.size()));
    for (const int size : ui::kIconSizes) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        // An icon never scales a bitmap up, so a size that is not there would come back smaller
        // and be caught by the size check.
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(shown.size(), QSize(size, size));
        // The installed bitmap of that size itself, not another one scaled.
        const QPixmap installed(QStringLiteral(":/icons/%1x%1/orvedit.png").arg(size));
        QCOMPARE(shown, installed.toImage());
    }
    // The window takes it once it is first painted.
    uitest::RecordingMessages messages;
    uitest::ScriptedChooser chooser;
    ui::frmEditor editor(messages, chooser);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Tried again for a while, as the icon may be set a little after the window is exposed.
    QTRY_COMPARE(editor.windowIcon().availableSizes().size(), sizes.size());
    // The native window is what the desktop takes its icon from, so it has to have received all
    // the sizes too, not just the widget.
    QCOMPARE(editor.windowHandle()->icon().availableSizes().size(), sizes.size());
}

QTEST_MAIN(AppearanceTest)
#include "tst_appearance.moc"

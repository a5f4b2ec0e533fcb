#include "ui/common/appearance.h"

#include "ui/common/buildconfig.h"
#include "ui/common/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusFrame>
#include <QFont>
#include <QFontMetricsF>
#include <QIconEngine>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <qdrawutil.h>
#include <vector>

namespace ui {
namespace {

// The mark is drawn over the control's own edge, inside its rectangle, so it never reaches
// a neighbour and looks alike under every style.
void DrawFocusMark(QPainter* painter, const QRect& rect) {
    const int w = std::min({kFocusMarkWidth, rect.width() / 2, rect.height() / 2});
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), w), kFocusMark);
    painter->fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), kFocusMark);
    painter->fillRect(QRect(rect.left(), rect.top(), w, rect.height()), kFocusMark);
    painter->fillRect(QRect(rect.right() - w + 1, rect.top(), w, rect.height()), kFocusMark);
}

// A check box on the grey: white inside, a dark edge and a heavy dark tick, the same on every
// desktop (a dark desktop's field colour would make a clear box a black square).
void DrawCheckBox(QPainter* painter, const QStyleOption* option) {
    const bool enabled = option->state.testFlag(QStyle::State_Enabled);
    const QColor ink = enabled ? kCaptionText : kDisabledText;
    const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(ink, 1));
    // Disabled, it takes the grey of a disabled field, so it reads as one at a glance.
    painter->setBrush(enabled ? QColor(Qt::white) : kPanelGrey);
    painter->drawRect(box);
    if (option->state.testFlag(QStyle::State_On)) {
        const double w = box.width();
        const double h = box.height();
        const QPointF tick[] = {box.topLeft() + QPointF(w * 0.2, h * 0.5),
                                box.topLeft() + QPointF(w * 0.42, h * 0.75),
                                box.topLeft() + QPointF(w * 0.8, h * 0.22)};
        painter->setPen(
            QPen(ink, std::max(2.0, w / 5), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawPolyline(tick, 3);
    }
    painter->restore();
}

bool HasFocus(const QStyleOption* option) {
    return option->state.testFlag(QStyle::State_HasFocus);
}

class FixedStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The desktop's style, a fresh instance of it (a proxy owns its base).
    FixedStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // A check box shows only its box, drawn whole within the control's own small size (the
        // style's indicator is larger and would be cut off).
        if ((metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) &&
            qobject_cast<const QCheckBox*>(widget)) {
            return std::min({QProxyStyle::pixelMetric(metric, option, widget), widget->width(),
                             widget->height()});
        }
        // The mark around a check box stands one pixel clear of its edge.
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
            return kFocusMarkWidth + 1;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // An item label has no edge of its own: the mark alone shows its focus.
        if (element == PE_FrameFocusRect && qobject_cast<const ItemLabel*>(widget)) {
            DrawFocusMark(painter, widget->rect());
            return;
        }
        if (element == PE_IndicatorCheckBox && qobject_cast<const QCheckBox*>(widget)) {
            DrawCheckBox(painter, option);
            return;
        }
        // The style's own focus rectangle would lie over the box; the mark goes around it.
        if (element == PE_FrameFocusRect && qobject_cast<const QCheckBox*>(widget)) {
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelLineEdit && widget && HasFocus(option)) {
            DrawFocusMark(painter, widget->rect());
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_FocusFrame) {
            // The frame's option is its own; whether to draw the mark is its control's.
            const auto* frame = qobject_cast<const QFocusFrame*>(widget);
            if (frame && frame->widget() && frame->widget()->hasFocus()) {
                DrawFocusMark(painter, frame->rect());
            }
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && widget && HasFocus(option)) {
            DrawFocusMark(painter, widget->rect());
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control == CC_GroupBox && box && !(box->subControls & SC_GroupBoxCheckBox)) {
            drawPlainFrame(box, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if ((control == CC_ScrollBar || control == CC_ComboBox) && widget && HasFocus(option)) {
            DrawFocusMark(painter, widget->rect());
        }
    }

    // A captioned frame has its caption in its top line, a little in from the left corner, and
    // the line runs through the middle of the caption's height, under every style.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box || (box->subControls & SC_GroupBoxCheckBox) ||
            box->text.isEmpty()) {
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
        // Only the label needs the caption's width; measuring it lays the text out, and a frame
        // asks for its contents at every change of its caption.
        const int captionHeight = box->fontMetrics.height();
        const int captionBottom = box->rect.top() + captionHeight - 1;
        QRect frame = box->rect;
        frame.setTop(box->rect.top() + (captionHeight - 1) / 2);
        switch (part) {
        case SC_GroupBoxLabel: {
            const int width = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
            return {box->rect.left() + kCaptionIndent, box->rect.top(),
                    std::min(width + 2, box->rect.width() - 2 * kCaptionIndent), captionHeight};
        }
        case SC_GroupBoxFrame:
            return frame;
        case SC_GroupBoxContents:
            return {frame.left() + 2, captionBottom + 1, frame.width() - 4,
                    frame.bottom() - captionBottom - 2};
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

private:
    static constexpr int kCaptionIndent = 8;

    // A frame is one etched line, broken where its caption stands; its inside is left to the
    // window's grey (styles shade it a little darker, and darker again for a frame in a frame).
    void drawPlainFrame(const QStyleOptionGroupBox* box, QPainter* painter,
                        const QWidget* widget) const {
        const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
        const bool captioned = (box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty();
        const QRect label =
            captioned ? subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget) : QRect();
        if (box->subControls & SC_GroupBoxFrame) {
            painter->save();
            if (captioned) {
                painter->setClipRegion(QRegion(box->rect) - label.adjusted(-2, 0, 2, 0));
            }
            qDrawShadeRect(painter, frame.adjusted(0, 0, -1, -1), box->palette, true, 1, 0);
            painter->restore();
        }
        if (captioned) {
            drawItemText(
                painter, label,
                static_cast<int>(box->textAlignment) | Qt::AlignVCenter | Qt::TextShowMnemonic,
                box->palette, box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
        }
    }
};

// Follows its control's place and visibility as any QFocusFrame does, and is drawn again when
// the control gains or loses the focus. Assistive tools and the Tab key pass it by.
class FocusMarkAround final : public QFocusFrame {
    Q_OBJECT
public:
    explicit FocusMarkAround(QWidget* control) : QFocusFrame(control->parentWidget()) {
        setStyle(EditorStyle());
        setWidget(control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() &&
            (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            update();
        }
        return QFocusFrame::eventFilter(watched, event);
    }
};

} // namespace

void MarkFocusAround(QCheckBox* box) {
    new FocusMarkAround(box);
}

void ApplyWindowAppearance(QWidget* window) {
    // Only the roles the grey needs are fixed: the fields' own background and text stay a
    // pair from the desktop, and menus, message boxes and the file dialog follow it whole.
    QPalette palette = window->palette();
    const QPalette grey(kPanelGrey, kPanelGrey); // the bevel shades that go with the grey
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Light, QPalette::Midlight,
                            QPalette::Mid, QPalette::Dark, QPalette::Shadow}) {
        palette.setColor(role, grey.color(QPalette::Active, role));
    }
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText}) {
        palette.setColor(role, kCaptionText);
        palette.setColor(QPalette::Disabled, role, kDisabledText);
    }
    palette.setColor(QPalette::Highlight, kSelection);
    palette.setColor(QPalette::HighlightedText, kSelectedText);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setStyle(EditorStyle());

    QFont font(QStringLiteral("Verdana"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kFontPoints);
    window->setFont(font);
}

void MakeWhite(QWidget* field, double points) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    // Disabled, it turns grey, as a disabled equipped box does; its text stays readable there.
    palette.setColor(QPalette::Disabled, QPalette::Base, kPanelGrey);
    palette.setColor(QPalette::Text, kCaptionText);
    palette.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    field->setPalette(palette);
    if (points > 0) {
        QFont font = field->font();
        font.setPointSizeF(points);
        field->setFont(font);
    }
}

void WarmGlyphs(const QWidget* widget) {
    QString printable;
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        printable += QChar(c);
    }
    // The same raster engine and pixel format as a window's backing store, at the widget's
    // resolution, so the glyphs land in the caches the widget's own paint looks in; large
    // enough for the whole line, whatever the desktop's resolution.
    const QFont font(widget->font(), widget);
    const QFontMetricsF metrics(font);
    const qreal ratio = widget->devicePixelRatioF();
    const QSizeF size(metrics.horizontalAdvance(printable) + 2, metrics.height() + 2);
    QImage scratch((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(ratio);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setFont(font);
    // A glyph is rasterised for each quarter pixel a text can place it at: the line drawn four
    // times, a quarter pixel further each time, puts every glyph at every one of them.
    for (const double x : {0.0, 0.25, 0.5, 0.75}) {
        painter.drawText(QPointF(x, metrics.ascent() + 1), printable);
    }
}

QStyle* EditorStyle() {
    // One for each application style, owned by the application (QWidget::setStyle does not
    // take it), so windows made after a change of style are drawn over the new one.
    static QPointer<QProxyStyle> style;
    if (!style || style->baseStyle()->name() != QApplication::style()->name()) {
        style = new FixedStyle;
        style->setParent(qApp);
    }
    return style;
}

namespace {

// The bitmaps of the installed icon set, each decoded only when a size is first asked for: the
// offscreen and Wayland platforms never ask, an X11 window manager asks at the first show.
class IconSetEngine final : public QIconEngine {
public:
    IconSetEngine() {
        for (const int size : kIconSizes) {
            bitmaps_.push_back({QSize(size, size), QPixmap()});
        }
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // As an icon built with addFile lists them: the sizes given, in its own mode and state.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const Bitmap& bitmap : bitmaps_) {
                sizes << bitmap.size;
            }
        }
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const QSize bitmap = nearest(size).size;
        return bitmap.width() <= size.width() && bitmap.height() <= size.height()
                   ? bitmap
                   : bitmap.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Bitmap& bitmap = nearest(size);
        if (bitmap.pixmap.isNull()) {
            bitmap.pixmap.load(
                QStringLiteral(":/icons/%1x%1/orvedit.png").arg(bitmap.size.width()));
        }
        QPixmap shown = bitmap.pixmap;
        if (const QSize fit = actualSize(size, mode, state); shown.size() != fit) {
            shown = shown.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        // Disabled and selected looks come from the style, as for any icon made of a pixmap.
        return mode == QIcon::Normal ? shown : QIcon(shown).pixmap(shown.size(), mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPixmap shown = pixmap(rect.size(), mode, state);
        QRect target(QPoint(), shown.size());
        target.moveCenter(rect.center());
        painter->drawPixmap(target, shown);
    }

    QIconEngine* clone() const override { return new IconSetEngine(*this); }
    QString key() const override { return QStringLiteral("orvedit-icon-set"); }

private:
    struct Bitmap {
        QSize size;
        QPixmap pixmap;
    };

    // The smallest bitmap at least as large as asked for, else the largest.
    Bitmap& nearest(const QSize& size) {
        for (Bitmap& bitmap : bitmaps_) {
            if (bitmap.size.width() >= size.width() && bitmap.size.height() >= size.height()) {
                return bitmap;
            }
        }
        return bitmaps_.back();
    }

    std::vector<Bitmap> bitmaps_;
};

} // namespace

QIcon WindowIcon() {
    // Every bitmap of the installed icon set. The SVG is left out: a window system takes its
    // icon as bitmaps, and Qt hands it only the sizes an icon lists, which for an SVG icon
    // would be a default few.
    return QIcon(new IconSetEngine);
}

void PlaceClientArea(QWidget* window, QPoint screenPoint, QWidget* clientArea) {
    if (window->layout()) {
        window->layout()->activate();
    }
    const QPoint offset = clientArea ? clientArea->mapTo(window, QPoint(0, 0)) : QPoint(0, 0);
    window->setGeometry(QRect(screenPoint - offset, window->size()));
}

} // namespace ui

#include "appearance.moc"

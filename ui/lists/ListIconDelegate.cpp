/*
 * Paints list rows and handles check-box clicks while the view is in icon mode, and hands both to
 * the base delegate in the other modes. Painting and hit-testing both go through LayOut, which
 * derives the icon, check box and caption rectangles from the cell, so a click is tested against
 * the box as drawn. LayOut wraps the caption to the cell's width, and CellSize reserves height for
 * the full number of lines, so a short caption leaves empty space instead of a smaller cell. No
 * layout is cached; it is worked out again whenever it is needed.
 */
#include "ui/lists/ListIconDelegate.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace ui {
namespace {

constexpr int kIconSide = 32;
constexpr int kMargin = 4;
constexpr int kCaptionLines = 3;
// A caption line holds about this many Chinese characters.
constexpr int kCharactersPerLine = 7;

// The caption wrapped to the width, at most kCaptionLines lines, the last one cut with an
// ellipsis when the text goes on.
QStringList WrapCaption(const QString& text, const QFont& font, int width) {
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption wrapping(Qt::AlignHCenter);
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last permitted line is given all the remaining text, not just what fitted, so that
        // elidedText can tell whether it must cut.
        if (lines.size() == kCaptionLines - 1) {
            const QFontMetrics metrics(font);
            lines << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at a break, which would otherwise widen the highlight and push
        // the centred text aside.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

// The view is also the delegate's parent and so deletes it; m_view is not owned here.
ListIconDelegate::ListIconDelegate(QListView* view) : QStyledItemDelegate(view), m_view(view) {}

QSize ListIconDelegate::CellSize(const QFontMetrics& metrics) {
    // With a 16 pixel wide character this gives 16 * 7 + 8 = 120; with a 12 pixel one it gives 92,
    // which is raised to 96.
    const int width =
        std::max(96, metrics.horizontalAdvance(QChar(0x8D26)) * kCharactersPerLine + 2 * kMargin);
    return {width, kMargin + kIconSide + kMargin + kCaptionLines * metrics.lineSpacing() + kMargin};
}

bool ListIconDelegate::InIconMode() const {
    return m_view->viewMode() == QListView::IconMode;
}

ListIconDelegate::Layout ListIconDelegate::LayOut(const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
    Layout layout;
    const QRect& cell = option.rect;
    layout.icon = QRect(cell.left() + (cell.width() - kIconSide) / 2, cell.top() + kMargin,
                        kIconSide, kIconSide);
    if (index.data(Qt::CheckStateRole).isValid()) {
        QStyle* style = m_view->style();
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, m_view);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, m_view);
        // In a 96 pixel cell at x 0 the icon starts at 32, so a 13 pixel box starts at 32 - 13 - 2
        // = 17. QRect::bottom() is the last pixel row inside, hence the + 1 that lines up both
        // lower edges.
        layout.check = QRect(layout.icon.left() - w - 2, layout.icon.bottom() - h + 1, w, h);
    }
    const int textWidth = cell.width() - 2 * kMargin;
    layout.lines = WrapCaption(index.data(Qt::DisplayRole).toString(), option.font, textWidth);
    int widest = 0;
    for (const QString& line : layout.lines)
        widest = std::max(widest, option.fontMetrics.horizontalAdvance(line));
    // Two pixels of highlight on each side of the widest line, but kept within the cell's edges.
    widest = std::min(widest + 4, cell.width() - 2);
    const int height = int(layout.lines.size()) * option.fontMetrics.lineSpacing() + 2;
    layout.caption = QRect(cell.left() + (cell.width() - widest) / 2,
                           layout.icon.bottom() + kMargin, widest, height);
    return layout;
}

QSize ListIconDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!InIconMode()) return QStyledItemDelegate::sizeHint(option, index);
    return CellSize(option.fontMetrics);
}

void ListIconDelegate::paint(QPainter* painter, const QStyleOptionViewItem& given,
                             const QModelIndex& index) const {
    if (!InIconMode()) {
        QStyledItemDelegate::paint(painter, given, index);
        return;
    }
    QStyleOptionViewItem option = given;
    // Must come before LayOut, since it fills in the font a model may supply for the row, and the
    // wrapping depends on that font.
    initStyleOption(&option, index);
    const Layout layout = LayOut(option, index);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->save();

    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, layout.icon, Qt::AlignCenter,
                   selected ? QIcon::Selected : QIcon::Normal);

    if (!layout.check.isNull()) {
        QStyleOptionViewItem check = option;
        check.rect = layout.check;
        check.state &= ~QStyle::State_HasFocus;
        check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                             : QStyle::State_Off;
        m_view->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter,
                                       m_view);
    }

    if (selected)
        painter->fillRect(layout.caption, option.palette.brush(group, QPalette::Highlight));
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // The caption's two extra pixels of height put one above the text and one below, so the first
    // line starts at top + 1. Lines are centred in the whole cell, which has the same middle as
    // the caption.
    QRect line(option.rect.left(), layout.caption.top() + 1, option.rect.width(),
               option.fontMetrics.lineSpacing());
    for (const QString& text : layout.lines) {
        painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop, text);
        line.translate(0, option.fontMetrics.lineSpacing());
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = layout.caption;
        focus.backgroundColor = option.palette.color(group, QPalette::Highlight);
        m_view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_view);
    }
    painter->restore();
}

bool ListIconDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    const bool mouse = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    if (!InIconMode() || !mouse)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
    const auto* click = static_cast<QMouseEvent*>(event);
    const Layout layout = LayOut(option, index);
    // Without a check state the box is a null rectangle, which contains no point, so the click is
    // not taken here.
    if (click->button() != Qt::LeftButton || !layout.check.contains(click->position().toPoint()))
        return false;
    // The press and the double click on the box are taken, so that only the release ticks it.
    if (event->type() != QEvent::MouseButtonRelease) return true;
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // A partly checked row counts as unticked and becomes checked. The model's answer is passed
    // on, so a refused tick returns false.
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace ui

/*
 * Works a scroll bar with mouse events aimed at the places its style gives for the arrows, trough
 * and thumb, so no pixel positions are fixed here. Each driver first refuses a hidden bar, then
 * finds its target, then sends the events. A target that cannot be found is reported as a
 * GoogleTest failure and a false return, while true says only that the events were sent, not that
 * the bar's value changed.
 */
#include "ScrollBarDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include "ListDriving.h"

namespace {

// The bar's style option as it paints itself (QScrollBar keeps its own protected).
QStyleOptionSlider SliderOption(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    // Position and value differ while a thumb is dragged with tracking off; the thumb is drawn at
    // the position.
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return option;
}

// The rectangle is in the bar's own coordinates, which QTest's mouse calls also take.
QRect PartRect(const QScrollBar* bar, QStyle::SubControl part) {
    const QStyleOptionSlider option = SliderOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

bool Shown(const QScrollBar* bar) {
    if (bar->isVisible()) return true;
    ADD_FAILURE() << "the scroll bar is hidden";
    return false;
}

}  // namespace

bool ClickScrollBar(QScrollBar* bar, QStyle::SubControl part) {
    if (!Shown(bar)) return false;
    const QRect box = PartRect(bar, part);
    if (box.isEmpty()) {
        ADD_FAILURE() << "the scroll bar shows no part " << int(part);
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, box.center());
    return true;
}

bool DragScrollThumb(QScrollBar* bar, int value) {
    if (!Shown(bar)) return false;
    const QRect thumb = PartRect(bar, QStyle::SC_ScrollBarSlider);
    const QRect groove = PartRect(bar, QStyle::SC_ScrollBarGroove);
    if (thumb.isEmpty() || groove.isEmpty()) {
        ADD_FAILURE() << "the scroll bar has no thumb";
        return false;
    }
    const bool horizontal = bar->orientation() == Qt::Horizontal;
    // The thumb's travel is the groove less the thumb: a groove of 200 and a thumb of 40 leave
    // 160, so value 50 of 0 to 100 lies 80 along.
    const int span = horizontal ? groove.width() - thumb.width() : groove.height() - thumb.height();
    const int at = QStyle::sliderPositionFromValue(bar->minimum(), bar->maximum(), value, span,
                                                   bar->invertedAppearance());
    const QPoint from = thumb.center();
    // Keeps the grip's offset within the thumb: with the groove and thumb both starting at 20 and
    // the grip at 39, a travel of 80 ends at 119.
    const QPoint to = horizontal ? QPoint(groove.left() + at + from.x() - thumb.left(), from.y())
                                 : QPoint(from.x(), groove.top() + at + from.y() - thumb.top());
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, (from + to) / 2);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
    return true;
}

bool ChooseScrollBarMenuItem(QScrollBar* bar, const QString& text) {
    if (!Shown(bar)) return false;
    bool chosen = false;
    QStringList shown;
    WithPopupMenu(
        [bar] {
            const QPoint at = bar->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
            // QScrollBar runs its menu in a nested event loop, so this returns only after the menu
            // has closed.
            QApplication::sendEvent(bar, &event);
        },
        [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                shown << action->text();
                // A disabled item is listed in the failure text but never clicked.
                if (action->text() == text && action->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(action).center());
                    chosen = true;
                    break;
                }
            }
            // A menu left open would keep that loop running.
            if (menu->isVisible()) menu->close();
        });
    if (!chosen)
        ADD_FAILURE() << "the scroll bar's menu has no item " << text.toStdString() << " (it has "
                      << shown.join(u'|').toStdString() << ")";
    return chosen;
}

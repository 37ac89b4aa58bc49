#include "ComboDriving.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

#include "MenuDriving.h"
#include "Waiting.h"

namespace {

// Waits until the box's list is open and holds the keys.
bool WaitForOpenList(QComboBox* box) {
    QAbstractItemView* view = box->view();
    return QTest::qWaitFor([view] { return view->isVisible() && view->hasFocus(); }, kEffectWaitMs);
}

// Whether the item's row lies wholly inside the list's visible part (an item may be wider than the
// list shows).
bool RowShown(QAbstractItemView* view, const QModelIndex& index) {
    const QRect item = view->visualRect(index);
    return item.top() >= 0 && item.bottom() < view->viewport()->height();
}

// Turns the wheel over the list until the item's row is shown.
void WheelToItem(QAbstractItemView* view, const QModelIndex& index) {
    QWidget* viewport = view->viewport();
    for (int turn = 0; turn < 100 && !RowShown(view, index); ++turn) {
        const int notch = view->visualRect(index).top() < 0 ? 120 : -120;
        const QPointF at = QPointF(viewport->rect().center());
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
}

// Where a click opens the box's list: anywhere on a box that is not editable; on an editable
// one its arrow, since a click on its text only places the cursor there.
QPoint OpeningPoint(const QComboBox* box) {
    if (!box->isEditable()) return box->rect().center();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return box->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box)
        .center();
}

// Notes where the pointer last moved over the widget.
class PointerWatch : public QObject {
public:
    explicit PointerWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PointerWatch() override { m_widget->removeEventFilter(this); }
    std::optional<QPoint> Last() const { return m_last; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::MouseMove)
            m_last = static_cast<QMouseEvent*>(event)->position().toPoint();
        return false;
    }

private:
    QWidget* m_widget;
    std::optional<QPoint> m_last;
};

// Moves the pointer to the point of the widget and waits until the widget has felt it there. The
// move goes to the widget's window as the window system hands one over: a move of the screen's
// pointer would come later on a loaded machine, and a click before it would be made where the
// pointer was.
bool MovePointer(QWidget* widget, const QPoint& to) {
    const PointerWatch watch(widget);
    QWindow* window = widget->window()->windowHandle();
    QTest::mouseMove(window, window->mapFromGlobal(widget->mapToGlobal(to)));
    return QTest::qWaitFor([&] { return watch.Last() == to; }, kEffectWaitMs);
}

}  // namespace

void ClickListItem(QComboBox* box, int row) {
    ASSERT_TRUE(box->isEnabled() && box->isVisible());
    ActivateForClick(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, OpeningPoint(box));
    ASSERT_TRUE(WaitForOpenList(box)) << "the list did not open";
    QAbstractItemView* view = box->view();
    const QModelIndex index = box->model()->index(row, box->modelColumn(), box->rootModelIndex());
    ASSERT_TRUE(index.isValid()) << row;
    WheelToItem(view, index);
    ASSERT_TRUE(RowShown(view, index)) << "row " << row << " cannot be shown";
    const QRect item = view->visualRect(index);
    const QPoint middle(qMin(item.center().x(), view->viewport()->width() / 2), item.center().y());
    // The pointer comes in over the item's left edge and goes to its middle: a button released
    // where the click that opened the list went down would only end that click (the list may
    // open with the item right under that place), unless the list felt the pointer move away.
    ASSERT_TRUE(MovePointer(view->viewport(), QPoint(item.left() + 2, middle.y())))
        << "the list did not feel the pointer come in";
    ASSERT_TRUE(MovePointer(view->viewport(), middle)) << "the list did not feel the pointer move";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, middle);
}

void ChooseListItemByKeys(QComboBox* box, int row, QKeyCombination open, Qt::Key close) {
    ASSERT_TRUE(box->isEnabled() && box->isVisible());
    box->setFocus();
    QTest::keyClick(box, open.key(), open.keyboardModifiers());
    ASSERT_TRUE(WaitForOpenList(box)) << "the list did not open";
    QAbstractItemView* view = box->view();
    for (int at = view->currentIndex().row(); at < row; ++at) QTest::keyClick(view, Qt::Key_Down);
    for (int at = view->currentIndex().row(); at > row; --at) QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, close);
}

bool ChooseInDropDown(QComboBox* box, const QString& text) {
    const int index = box->findText(text, Qt::MatchExactly);
    if (index < 0) {
        ADD_FAILURE() << "the drop-down list has no entry " << text.toStdString();
        return false;
    }
    const bool failedBefore = ::testing::Test::HasFatalFailure();
    ClickListItem(box, index);
    if (!failedBefore && ::testing::Test::HasFatalFailure()) {
        box->hidePopup();
        return false;
    }
    QAbstractItemView* view = box->view();
    const bool closed = QTest::qWaitFor([view] { return !view->isVisible(); }, kEffectWaitMs);
    if (!closed) box->hidePopup();
    ActivateAfterMenu(box->window());
    EXPECT_TRUE(closed) << "the drop-down list stayed open after a click on " << text.toStdString();
    EXPECT_EQ(box->currentIndex(), index)
        << "the click on " << text.toStdString() << " did not choose it";
    return closed && box->currentIndex() == index;
}

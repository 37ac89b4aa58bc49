// The large-icon view as the module bar's form list shows it: every row whole in a cell of one
// size, its 32 pixel icon on top and its caption beneath, its check box beside the icon, where a
// click ticks it and a click on the caption only selects.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QTest>

#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/images/IconResources.h"
#include "ui/lists/ListControl.h"
#include "ui/lists/ListIconDelegate.h"

namespace {

using ui::ListControl;

class ListIconView : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(243, 420);
        list.SetExtendedStyle(ListControl::kCheckBoxes);
        list.SetViewStyle(ListControl::kIconView);
        list.InsertColumn(0, QStringLiteral("文档模板"), ListControl::kAlignLeft, 250);
        list.SetImages({ui::BuiltInIcon(636), ui::BuiltInIcon(633), ui::BuiltInIcon(623)});
        list.InsertItem(0, QStringLiteral("记账凭证"), 0);
        list.InsertItem(1, QStringLiteral("会计账簿"), 1);
        list.InsertItem(2, QStringLiteral("会计账簿与相关账簿余额对照表"), 2);
        list.InsertItem(3, QStringLiteral("一个很长很长很长很长很长很长很长很长很长的文档模板名称"),
                        2);
        ShowActive(&list);
        QApplication::processEvents();
    }
    QListView* View() const { return list.IconView(); }
    QRect Cell(int row) const { return View()->visualRect(View()->model()->index(row, 0)); }
    QPoint IconCentre(int row) const {
        const QRect cell = Cell(row);
        return {cell.left() + (cell.width() - 32) / 2 + 16, cell.top() + 4 + 16};
    }

    ListControl list;
};

TEST_F(ListIconView, EveryRowShowsWholeWithItsLargeIconAboveItsCaption) {
    const QFontMetrics metrics = View()->fontMetrics();
    const QSize cellSize = ui::ListIconDelegate::CellSize(metrics);
    // The 32 pixel icon and three caption lines fit in a cell.
    EXPECT_GE(cellSize.height(), 4 + 32 + 3 * metrics.lineSpacing());
    const QRect viewport = View()->viewport()->rect();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const QRect cell = Cell(row);
        EXPECT_EQ(cell.size(), cellSize) << row;
        EXPECT_TRUE(viewport.contains(cell)) << row;
        for (int other = 0; other < row; ++other)
            EXPECT_FALSE(cell.intersects(Cell(other))) << row << " " << other;
    }
    // Two cells a row, in reading order.
    EXPECT_EQ(Cell(1).top(), Cell(0).top());
    EXPECT_GT(Cell(1).left(), Cell(0).left());
    EXPECT_GT(Cell(2).top(), Cell(0).bottom());

    // The viewport shows the row's icon at full size, at the top of its cell.
    const QImage shown = View()->viewport()->grab().toImage();
    for (int row : {0, 2}) {
        const QImage icon = ui::BuiltInIcon(row == 0 ? 636 : 623)
                                .pixmap(32, 32)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        const QRect place(IconCentre(row) - QPoint(16, 16), QSize(32, 32));
        int matching = 0;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = icon.pixel(x, y);
                if (qAlpha(pixel) < 255) continue;
                ++opaque;
                if (shown.pixel(place.topLeft() + QPoint(x, y)) == pixel) ++matching;
            }
        EXPECT_GT(opaque, 100) << row;
        EXPECT_GT(matching, opaque * 9 / 10) << row;
    }
    ExpectScreenshot(&list, QStringLiteral("list-icon-view"));
}

TEST_F(ListIconView, TheBoxBesideTheIconTicksTheCaptionOnlySelects) {
    const QRect cell = Cell(1);
    const QStyle* style = View()->style();
    const int boxWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, View());
    const int boxHeight = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, View());
    const QPoint box(IconCentre(1).x() - 16 - 2 - boxWidth / 2,
                     cell.top() + 4 + 32 - boxHeight / 2);
    const QPoint caption(cell.center().x(), cell.top() + 4 + 32 + 4 + 6);

    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, caption);
    EXPECT_FALSE(list.GetItemCheck(1));
    EXPECT_TRUE(list.IsItemSelected(1));

    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, box);
    EXPECT_TRUE(list.GetItemCheck(1));
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, box);
    EXPECT_FALSE(list.GetItemCheck(1));
    EXPECT_FALSE(list.GetItemCheck(0));
    EXPECT_FALSE(list.GetItemCheck(2));
}

}  // namespace

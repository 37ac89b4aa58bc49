// The pictures of every icon resource id the program's lists, trees, forms and tabs ask for,
// with the modules' own pictures registered as the running program has them: each id has a
// picture at 16 and at 32 pixels that is not blank, and no two ids look alike. A sheet of all of
// them goes into the screenshots, so that a person can judge them side by side.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QWidget>

#include "business/sourcedlg/GeneratorIcons.h"
#include "report/tree/ReportIcons.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/ProgramIcon.h"

namespace {

struct UsedIcon {
    unsigned id;
    const char16_t* shownFor;
};

// Every id the program shows, with what it stands for where it is shown.
constexpr UsedIcon kUsedIcons[] = {
    {128, u"程序、对话框"},
    {130, u"操作日志、日志任务"},
    {304, u"我的报表"},
    {309, u"复式账模块"},
    {310, u"单式账模块"},
    {315, u"应付账款结算单"},
    {600, u"科目、类别、类组、报表"},
    {601, u"展开的报表"},
    {606, u"仓库"},
    {608, u"年度文件、账户表"},
    {609, u"分录行、汇率、按日期录入"},
    {612, u"无数据的结转项"},
    {613, u"已有数据的结转项"},
    {614, u"操作员"},
    {615, u"操作权"},
    {621, u"变量"},
    {622, u"分组行"},
    {623, u"余额对照表、调节表"},
    {625, u"子表"},
    {626, u"栏目"},
    {627, u"栏头单元块"},
    {628, u"表头表尾注释"},
    {630, u"余额及发生额表"},
    {632, u"利息计算表"},
    {633, u"会计账簿"},
    {634, u"记录搜索"},
    {635, u"按户录入数据"},
    {636, u"记账凭证"},
    {637, u"记账凭证汇总表"},
    {643, u"应收账款结算单"},
    {644, u"现金账户"},
    {645, u"凭证生成器"},
    {650, u"存货"},
    {651, u"客户"},
    {653, u"购货单"},
    {654, u"销货单"},
    {657, u"存货损溢单"},
    {659, u"出库成本计算表"},
    {665, u"数据关联"},
    {666, u"数据关联类别"},
    {674, u"固定资产卡片"},
    {686, u"页面区域"},
    {700, u"无效、禁止使用"},
    {701, u"允许使用"},
    {702, u"检测出错"},
    {703, u"未检测"},
};

QImage Picture(unsigned id, int side) {
    return ui::IconOfResource(id)
        .pixmap(side, side)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// The share of pixels, in hundredths, whose colour or cover differs clearly between the two.
int DifferingShare(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int distance = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                                 std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            if (distance > 96) ++differing;
        }
    return differing * 100 / (a.width() * a.height());
}

class ProgramIcons : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        report_icons::Register();
        generator_icons::Register();
    }
};

TEST_F(ProgramIcons, EveryIdHasAPictureAtBothSizes) {
    for (const UsedIcon& used : kUsedIcons) {
        const QIcon icon = ui::IconOfResource(used.id);
        ASSERT_FALSE(icon.isNull()) << used.id;
        for (int side : {16, 32}) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side))) << used.id;
            const QImage picture = Picture(used.id, side);
            ASSERT_EQ(picture.size(), QSize(side, side)) << used.id;
            // Not blank: a good part is covered, in more than one colour.
            int covered = 0;
            QSet<QRgb> colours;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (qAlpha(picture.pixel(x, y)) > 200) {
                        ++covered;
                        colours.insert(picture.pixel(x, y));
                    }
            EXPECT_GT(covered, side * side / 8) << used.id << " at " << side;
            EXPECT_GT(colours.size(), 2) << used.id << " at " << side;
        }
    }
}

TEST_F(ProgramIcons, NoTwoIdsLookAlike) {
    for (int side : {16, 32}) {
        QList<QImage> pictures;
        for (const UsedIcon& used : kUsedIcons) pictures << Picture(used.id, side);
        for (int i = 0; i < pictures.size(); ++i)
            for (int j = 0; j < i; ++j)
                EXPECT_GE(DifferingShare(pictures[i], pictures[j]), 8)
                    << kUsedIcons[i].id << " and " << kUsedIcons[j].id << " at " << side;
    }
}

TEST_F(ProgramIcons, SheetOfAllPictures) {
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    auto* grid = new QGridLayout(&sheet);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    constexpr int kColumns = 4;
    int index = 0;
    for (const UsedIcon& used : kUsedIcons) {
        const int row = index / kColumns;
        const int column = index % kColumns * 3;
        auto* large = new QLabel;
        large->setPixmap(ui::IconOfResource(used.id).pixmap(32, 32));
        auto* small = new QLabel;
        small->setPixmap(ui::IconOfResource(used.id).pixmap(16, 16));
        auto* caption =
            new QLabel(QStringLiteral("%1 %2").arg(used.id).arg(QString::fromUtf16(used.shownFor)));
        grid->addWidget(large, row, column);
        grid->addWidget(small, row, column + 1);
        grid->addWidget(caption, row, column + 2);
        ++index;
    }
    sheet.show();
    ExpectScreenshot(&sheet, QStringLiteral("icons-sheet"));
}

}  // namespace

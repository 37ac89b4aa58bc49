// The report window's two toolbars: every button in its place with its own picture and its name
// as tool tip, and the window as users see it.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include "platform/app/CommandAction.h"
#include "report/view/ReportToolbarIcons.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/report/view/ReportViewFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

namespace {

class ReportToolbarsTest : public ReportViewFixture {};

struct ToolButton {
    int id;
    const char* tip;
};

// The report toolbar, left to right.
const ToolButton kReportBar[] = {
    {57600, "新建"},     {57601, "打开"},         {57603, "保存"},         {43313, "母表状态"},
    {43314, "子表状态"}, {43316, "取数公式状态"}, {43315, "审核公式状态"}, {43325, "逐行打印"},
    {43326, "逐栏打印"}, {57609, "打印预览"},     {57607, "打印"},         {43319, "报表计算"},
    {43320, "报表审核"}, {43323, "报表汇总"},     {43002, "计算器"},       {57635, "剪切"},
    {57634, "复制"},     {57637, "粘贴"},         {57643, "撤消"},         {57644, "重新执行"},
    {57664, "关于"},     {57669, "敏感帮助"},     {43339, "框粗"},         {43340, "框细"},
    {43341, "网粗"},     {43342, "网细"},         {43343, "去掉网格线"},   {33354, "去掉边框线"},
};

// The format toolbar's buttons, left to right (the combos between them are no buttons).
const ToolButton kFormatBar[] = {
    {32787, "字体加粗"}, {43308, "斜体字"},   {43309, "加下划线"},     {43310, "居左"},
    {43311, "居中"},     {43312, "居右"},     {43327, "分散居中"},     {43328, "跨栏居左"},
    {43329, "跨栏居中"}, {43330, "跨栏居右"}, {43331, "跨栏分散居中"}, {43332, "跨行靠上"},
    {43334, "垂直居中"}, {43333, "跨行靠下"}, {43335, "跨行居中"},     {43336, "框粗网细"},
    {43337, "框粗网无"}, {43338, "框网皆细"},
};

// The 16-pixel picture of an icon, as the toolbar shows it.
QImage Picture(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels that are drawn (not transparent) and not white: the picture's ink.
int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 64 && (c.red() < 230 || c.green() < 230 || c.blue() < 230)) ++ink;
        }
    return ink;
}

}  // namespace

TEST_F(ReportToolbarsTest, EveryButtonShowsItsOwnPictureAndKeepsItsNameAsTip) {
    ASSERT_TRUE(Open(ReportGrid(3, 3)));
    const struct {
        QToolBar* bar;
        const ToolButton* buttons;
        size_t count;
    } bars[] = {{frame->GetToolBar(), kReportBar, std::size(kReportBar)},
                {frame->GetFormatBar(), kFormatBar, std::size(kFormatBar)}};
    QSet<QByteArray> pictures;
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.bar->objectName().toStdString());
        EXPECT_EQ(bar.bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(bar.bar->iconSize(), QSize(16, 16));
        QList<QAction*> buttons;
        for (QAction* action : bar.bar->actions())
            if (platform::app::CommandIdOf(action) >= 0) buttons << action;
        ASSERT_EQ(size_t(buttons.size()), bar.count);
        for (size_t i = 0; i < bar.count; ++i) {
            const ToolButton& expected = bar.buttons[i];
            SCOPED_TRACE(expected.id);
            QAction* action = buttons[int(i)];
            EXPECT_EQ(platform::app::CommandIdOf(action), expected.id);
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(expected.tip));
            ASSERT_FALSE(action->icon().isNull());
            auto* button = qobject_cast<QToolButton*>(bar.bar->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // A picture, not a name: the button is about as wide as its 16-pixel picture.
            EXPECT_LE(button->sizeHint().width(), 32);
            const QImage picture = Picture(action->icon());
            EXPECT_EQ(picture.size(), QSize(16, 16));
            EXPECT_GT(InkPixels(picture), 12);
            // No two commands share a picture.
            const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()),
                                  picture.sizeInBytes());
            EXPECT_FALSE(pictures.contains(bits));
            pictures.insert(bits);
        }
    }
    // The zoom combo is wide enough for "100%" beside its arrow.
    const QComboBox* zoom = frame->GetFormatBar()->pZoomCombo;
    EXPECT_GE(zoom->width(), 55);
    EXPECT_GE(zoom->width(), zoom->sizeHint().width());
    // Commands of no toolbar have no picture.
    for (int id : {0, 43306, 59392, 1070}) EXPECT_TRUE(ReportToolbarIcon(id).isNull()) << id;
}

TEST_F(ReportToolbarsTest, CheckedStatesShowOnThePictures) {
    // In the main window the bars follow the commands' states, as users see them.
    CQvMainFrm main;
    ASSERT_TRUE(main.Create());
    main.resize(1000, 720);
    ShowActive(&main);
    reports = std::make_unique<CVoduDocTemplate>();
    CVoduData data = ReportGrid(6, 14);
    const auto set = [&data](int c, int r, const QString& text) {
        data.cellText[data.CellIndex(c, r)] = text;
    };
    const QChar esc(0x1B);
    set(0, 0, QString(esc) + QStringLiteral("G资产负债表"));
    for (int c = 0; c < 6; ++c) {
        data.cellAlign[data.CellIndex(c, 0)] = {6, 0};
        data.cellMergeFrom[data.CellIndex(c, 0)] = {0, 0};
        data.cellMergeTo[data.CellIndex(c, 0)] = {5, 0};
    }
    const QStringList heads = {QStringLiteral("项目"), QStringLiteral("行次"),
                               QStringLiteral("年初数"), QStringLiteral("期末数")};
    for (int c = 0; c < heads.size(); ++c) {
        set(c, 1, QString(esc) + QStringLiteral("G") + heads[c]);
        data.cellAlign[data.CellIndex(c, 1)] = {2, 0};
    }
    for (int r = 2; r < 14; ++r) {
        set(0, r, QStringLiteral("科目%1").arg(r - 1));
        set(1, r, QString::number(r - 1));
        set(2, r, QString::number(r * 1234.5, 'f', 2));
        set(3, r, QString::number(r * 1500.25, 'f', 2));
        for (int c = 1; c < 4; ++c) data.cellAlign[data.CellIndex(c, r)] = {1, 0};
    }
    for (int r = 1; r < 14; ++r) data.gridStyle[data.GridIndex(0, r)].x = 2;
    for (int c = 0; c < 4; ++c) data.gridStyle[data.GridIndex(c, 1)].y = 2;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("t.QXR"));
    ASSERT_TRUE(data.SaveFile(path));
    doc = reports->OpenReport(path, false, -1, QString(), false);
    ASSERT_NE(doc, nullptr);
    frame = qobject_cast<CVoduChildFrm*>(doc->GetFrames().front());
    view = Pane(0, 0);
    frame->resize(940, 560);
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());

    // Printing by rows on; a click on a head cell, bold and centred.
    ASSERT_TRUE(main.RouteCommand(43325));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(30 + 113 + 56, 20 + 26 + 13));
    ASSERT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(1, 1));
    const auto button = [this](QToolBar* bar, int id) {
        for (QAction* action : bar->actions())
            if (platform::app::CommandIdOf(action) == id) return action;
        return static_cast<QAction*>(nullptr);
    };
    QToolBar* reportBar = frame->GetToolBar();
    QToolBar* formatBar = frame->GetFormatBar();
    for (const auto& [bar, id] : {std::pair{reportBar, 43313}, std::pair{reportBar, 43325},
                                  std::pair{formatBar, 32787}, std::pair{formatBar, 43311}}) {
        SCOPED_TRACE(id);
        QAction* action = button(bar, id);
        ASSERT_NE(action, nullptr);
        QTRY_VERIFY(action->isChecked());
        EXPECT_FALSE(action->icon().isNull());
    }
    for (int id : {43314, 43326}) EXPECT_FALSE(button(reportBar, id)->isChecked()) << id;
    for (int id : {43308, 43310}) EXPECT_FALSE(button(formatBar, id)->isChecked()) << id;
    ExpectScreenshot(frame, QStringLiteral("report-window-toolbars"));
    // The square where the view's two scroll bars meet is the window's colour, not black.
    const QImage picture = view->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3),
              QApplication::palette().color(QPalette::Window));
    doc->OnCloseDocument();
}

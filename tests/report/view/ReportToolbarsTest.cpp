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
#include "report/ReportCommands.h"
#include "report/view/ReportToolbarIcons.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/report/view/ReportViewFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

// Reads the two toolbars from live windows and compares them with tables written out by hand. The
// first test opens a report on its own through the fixture's Open and walks each bar in step with
// its table, so the order of the table rows is part of what is checked. The second builds a small
// filled-in report, opens it inside a main window and follows the check marks after one command
// and one click. Both work on the fixture's doc, frame and view; the second sets these itself,
// because it does not go through Open.
class ReportToolbarsTest : public ReportViewFixture {};

// One expected button; its index in the table is its position on the bar. The tip holds UTF-8
// bytes and has to go through QString::fromUtf8 before it is compared.
struct ToolButton {
    int id;
    const char* tip;
};

// The report toolbar, left to right.
const ToolButton kReportBar[] = {
    {ui::ID_FILE_NEW, "新建"},
    {ui::ID_FILE_OPEN, "打开"},
    {ui::ID_FILE_SAVE, "保存"},
    {report::ID_MOTHER_LAYER, "母表状态"},
    {report::ID_SUB_TABLE_LAYER, "子表状态"},
    {report::ID_FETCH_LAYER, "取数公式状态"},
    {report::ID_AUDIT_LAYER, "审核公式状态"},
    {report::ID_PRINT_BY_ROWS, "逐行打印"},
    {report::ID_PRINT_BY_COLUMNS, "逐栏打印"},
    {ui::ID_FILE_PRINT_PREVIEW, "打印预览"},
    {ui::ID_FILE_PRINT, "打印"},
    {report::ID_CALCULATE, "报表计算"},
    {report::ID_AUDIT, "报表审核"},
    {report::ID_SUM, "报表汇总"},
    {ui::ID_CALCULATOR, "计算器"},
    {ui::ID_EDIT_CUT, "剪切"},
    {ui::ID_EDIT_COPY, "复制"},
    {ui::ID_EDIT_PASTE, "粘贴"},
    {ui::ID_EDIT_UNDO, "撤消"},
    {ui::ID_EDIT_REDO, "重新执行"},
    {ui::ID_APP_ABOUT, "关于"},
    {ui::ID_CONTEXT_HELP, "敏感帮助"},
    {report::ID_BORDER_THICK, "框粗"},
    {report::ID_BORDER_THIN, "框细"},
    {report::ID_GRID_THICK, "网粗"},
    {report::ID_GRID_THIN, "网细"},
    {report::ID_NO_GRID, "去掉网格线"},
    {report::ID_NO_BORDER, "去掉边框线"},
};

// The format toolbar's buttons, left to right (the combos between them are no buttons).
const ToolButton kFormatBar[] = {
    {report::ID_BOLD, "字体加粗"},
    {report::ID_ITALIC, "斜体字"},
    {report::ID_UNDERLINE, "加下划线"},
    {report::ID_ALIGN_LEFT, "居左"},
    {report::ID_ALIGN_CENTER, "居中"},
    {report::ID_ALIGN_RIGHT, "居右"},
    {report::ID_ALIGN_SPREAD, "分散居中"},
    {report::ID_ALIGN_ACROSS_LEFT, "跨栏居左"},
    {report::ID_ALIGN_ACROSS_CENTER, "跨栏居中"},
    {report::ID_ALIGN_ACROSS_RIGHT, "跨栏居右"},
    {report::ID_ALIGN_ACROSS_SPREAD, "跨栏分散居中"},
    {report::ID_ALIGN_ROWS_TOP, "跨行靠上"},
    {report::ID_ALIGN_MIDDLE, "垂直居中"},
    {report::ID_ALIGN_ROWS_BOTTOM, "跨行靠下"},
    {report::ID_ALIGN_ROWS_MIDDLE, "跨行居中"},
    {report::ID_BORDER_THICK_GRID_THIN, "框粗网细"},
    {report::ID_BORDER_THICK_NO_GRID, "框粗网无"},
    {report::ID_BORDER_GRID_THIN, "框网皆细"},
};

// The 16-pixel picture of an icon, as the toolbar shows it.
QImage Picture(const QIcon& icon) {
    // The fixed format makes pictures comparable byte by byte: at 4 bytes a pixel, a 16 × 16
    // picture is 1024 bytes with no padding between rows.
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels that are drawn (not transparent) and not white: the picture's ink.
int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // One channel below 230 is enough: yellow (255, 255, 0) counts through its blue, a
            // near-white (240, 240, 240) does not. Pixels with alpha 64 or less are left out
            // whatever their colour.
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
    // Declared outside the loop over the bars, so a format button that repeats a report button's
    // picture fails as well.
    QSet<QByteArray> pictures;
    for (const auto& bar : bars) {
        SCOPED_TRACE(bar.bar->objectName().toStdString());
        EXPECT_EQ(bar.bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(bar.bar->iconSize(), QSize(16, 16));
        // Keeps just the actions that carry a command id, so that index i means the same button
        // here and in the table.
        QList<QAction*> buttons;
        for (QAction* action : bar.bar->actions())
            if (platform::app::CommandIdOf(action) >= 0) buttons << action;
        // Has to stop the test: the loop below indexes the list up to the table's count and would
        // run past the end of a shorter one.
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
            // At least 13 of the 256 pixels must be ink, so a blank or all-white picture fails.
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
    for (int id : {0, report::ID_FORMAT_BAR, ui::ID_VIEW_TOOLBAR, 1070})
        EXPECT_TRUE(ReportToolbarIcon(id).isNull()) << id;
}

TEST_F(ReportToolbarsTest, CheckedStatesShowOnThePictures) {
    // In the main window the bars follow the commands' states, as users see them.
    CQvMainFrm main;
    ASSERT_TRUE(main.Create());
    main.resize(1000, 720);
    ShowActive(&main);
    // Replaces the fixture's template, which was made before this main window existed; a template
    // made now gives its windows their menus.
    reports = std::make_unique<CVoduDocTemplate>();
    // Row 0 becomes the title, row 1 the heads and rows 2 to 13 twelve lines of figures. Columns 4
    // and 5 stay empty below the title.
    CVoduData data = ReportGrid(6, 14);
    const auto set = [&data](int c, int r, const QString& text) {
        data.cellText[data.CellIndex(c, r)] = text;
    };
    // The title and the heads start with this character and a G; the bold button is later expected
    // to be checked on such a head cell.
    const QChar esc(0x1B);
    set(0, 0, QString(esc) + QStringLiteral("G资产负债表"));
    // Each of the six cells under the title stores the same merge corners, (0, 0) and (5, 0).
    for (int c = 0; c < 6; ++c) {
        data.cellAlign[data.CellIndex(c, 0)] = {6, 0};
        data.cellMergeFrom[data.CellIndex(c, 0)] = {0, 0};
        data.cellMergeTo[data.CellIndex(c, 0)] = {5, 0};
    }
    const QStringList heads = {QStringLiteral("项目"), QStringLiteral("行次"),
                               QStringLiteral("年初数"), QStringLiteral("期末数")};
    for (int c = 0; c < heads.size(); ++c) {
        set(c, 1, QString(esc) + QStringLiteral("G") + heads[c]);
        // The centre button is later expected to be checked because of this alignment.
        data.cellAlign[data.CellIndex(c, 1)] = {2, 0};
    }
    // Row 2 reads 科目1, 1, 2469.00, 3000.50 and row 13 reads 科目12, 12, 16048.50, 19503.25.
    for (int r = 2; r < 14; ++r) {
        set(0, r, QStringLiteral("科目%1").arg(r - 1));
        set(1, r, QString::number(r - 1));
        set(2, r, QString::number(r * 1234.5, 'f', 2));
        set(3, r, QString::number(r * 1500.25, 'f', 2));
        for (int c = 1; c < 4; ++c) data.cellAlign[data.CellIndex(c, r)] = {1, 0};
    }
    // These two loops start at the head row and cover the four filled columns; the title row keeps
    // its default grid style.
    for (int r = 1; r < 14; ++r) data.gridStyle[data.GridIndex(0, r)].x = 2;
    for (int c = 0; c < 4; ++c) data.gridStyle[data.GridIndex(c, 1)].y = 2;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("t.QXR"));
    ASSERT_TRUE(data.SaveFile(path));
    doc = reports->OpenReport(path, false, -1, QString(), false);
    ASSERT_NE(doc, nullptr);
    // Pane reads frame and Data reads doc, so both must be set before the calls below.
    frame = qobject_cast<CVoduChildFrm*>(doc->GetFrames().front());
    view = Pane(0, 0);
    frame->resize(940, 560);
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());

    // Printing by rows on; a click on a head cell, bold and centred.
    ASSERT_TRUE(PressCommand(&main, report::ID_PRINT_BY_ROWS));
    // The point is (199, 59): 30 and 20 pixels to reach the first cell, one whole cell of 113 ×
    // 26, then half a cell. That lands in column 1, row 1 as long as the pane is unscrolled and at
    // 100 %.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(30 + 113 + 56, 20 + 26 + 13));
    // The bold and centre checks below depend on this cell being current, so a click that lands
    // elsewhere ends the test here.
    ASSERT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(1, 1));
    const auto button = [this](QToolBar* bar, int id) {
        for (QAction* action : bar->actions())
            if (platform::app::CommandIdOf(action) == id) return action;
        // The cast gives both returns the type QAction*, which the lambda's deduced return type
        // requires.
        return static_cast<QAction*>(nullptr);
    };
    QToolBar* reportBar = frame->GetToolBar();
    QToolBar* formatBar = frame->GetFormatBar();
    for (const auto& [bar, id] :
         {std::pair{reportBar, report::ID_MOTHER_LAYER},
          std::pair{reportBar, report::ID_PRINT_BY_ROWS}, std::pair{formatBar, report::ID_BOLD},
          std::pair{formatBar, report::ID_ALIGN_CENTER}}) {
        SCOPED_TRACE(id);
        QAction* action = button(bar, id);
        ASSERT_NE(action, nullptr);
        // Polls while events run, so a check mark that is only updated after the click has
        // returned still counts.
        QTRY_VERIFY(action->isChecked());
        EXPECT_FALSE(action->icon().isNull());
    }
    // The counterparts of the checked buttons, read after the wait above: one edit state and one
    // print direction hold at a time.
    for (int id : {report::ID_SUB_TABLE_LAYER, report::ID_PRINT_BY_COLUMNS})
        EXPECT_FALSE(button(reportBar, id)->isChecked()) << id;
    for (int id : {report::ID_ITALIC, report::ID_ALIGN_LEFT})
        EXPECT_FALSE(button(formatBar, id)->isChecked()) << id;
    // Comes after the waits, so the picture is taken with the check marks already in place.
    ExpectScreenshot(frame, QStringLiteral("report-window-toolbars"));
    // The square where the view's two scroll bars meet is the window's colour, not black.
    const QImage picture = view->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, picture.height() - 3),
              QApplication::palette().color(QPalette::Window));
    // The main window is local to this test and goes at the closing brace, so the document is
    // closed while it still exists.
    doc->OnCloseDocument();
}

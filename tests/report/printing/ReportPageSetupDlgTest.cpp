// Page setup dialog 831: lengths typed keep their value, the paper shows as it lies in the
// printer, the scale list and size labels, and the checks on OK in their order.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "report/printing/ReportPageSetupDlg.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/SpinButton.h"
#include "ui/frames/CommandIds.h"

namespace {

using Dlg = CReportPageSetupDlg;

// Tests page setup in two ways: opened from a report window, where the outcome is read from the
// document's data, and standing alone through OpenDialog, where the refusals on OK and the spin
// arrows are tried without a document. The helpers find controls by id and use mouse clicks and
// typed text, so the dialog's own handlers run. Lengths are held as whole tenths of a millimetre
// and shown as text in millimetres or centimetres, so a number typed into a field means what the
// chosen unit makes of it. Button 1 accepts and button 2 cancels.
QString FieldText(const QWidget* dialog, int id) {
    return qobject_cast<QLineEdit*>(Control(dialog, id))->text();
}

void SetField(const QWidget* dialog, int id, const QString& text) {
    Retype(dialog, id, text);
}

// Clicks the items of the list (numbered from 1) that are to change, each click selecting or
// deselecting one, until the items given are the selected ones.
void SelectItems(const QWidget* dialog, int id, const QList<int>& items) {
    auto* list = qobject_cast<QListWidget*>(Control(dialog, id));
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        // A click toggles an item, so one already in the wanted state must be left alone. Rows
        // count from 0 and the wanted items from 1, hence row + 1.
        if (item->isSelected() == items.contains(row + 1)) continue;
        // Has to come before the click position is worked out: scrolling moves the item, and a
        // point outside the viewport would miss it.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          CellCentre(list, list->model()->index(row, 0)));
        // Checks at once that the click toggled the item; the number printed on failure counts
        // from 1, like the items passed in.
        EXPECT_EQ(item->isSelected(), items.contains(row + 1)) << row + 1;
    }
}

// Clicks the up (+1) or down (-1) arrow of the spin button.
void Spin(const QWidget* dialog, int id, int step) {
    auto* spin = qobject_cast<ui::SpinButton*>(Control(dialog, id));
    QTest::mouseClick(step > 0 ? spin->UpArrow() : spin->DownArrow(), Qt::LeftButton);
}

// A dialog on a report of `rows` rows and four columns of 30 mm, A4 portrait.
std::unique_ptr<Dlg> OpenDialog(int rows, CIntRect fixed = {0, 0, 0, 0}) {
    auto dialog = std::make_unique<Dlg>();
    // Tenths of a millimetre: 2100 × 2970 is 210 × 297 mm.
    dialog->m_nPaperWidth = 2100;
    dialog->m_nPaperLength = 2970;
    // Left, top, right and bottom: 20, 25, 20 and 20 mm.
    dialog->m_rectBound = {200, 250, 200, 200};
    dialog->m_rectStatic = fixed;
    dialog->m_nScale = 100;
    dialog->m_nRows = rows;
    dialog->m_nCols = 4;
    // One height for each row and one width for each column, so these lists must agree with
    // m_nRows and m_nCols. 70 is 7 mm.
    dialog->m_rowHeights = QList<int32_t>(rows, 70);
    dialog->m_colWidths = QList<int32_t>(4, 300);
    // Comes after all the values are set, so that the controls start out showing them.
    ShowActive(dialog.get());
    return dialog;
}

class PageSetupDlgTest : public ReportWindowFixture {};

}  // namespace

TEST(PageSetupLengthsTest, ATypedLengthKeepsItsValueAndFinerDigitsAreCut) {
    // The factor is the number of tenths of a millimetre in the unit typed: 10 for millimetres,
    // 100 for centimetres. Thus "8.35" mm gives 83.5 and is cut to 83, not rounded to 84, while
    // "0.29" cm must still give 29 and not lose one to the binary fraction. Empty text counts as
    // 0.
    const struct {
        const char* text;
        int factor;
        int tenths;
    } cases[] = {
        {"0.29", 100, 29},  // 28.999999999999996 in binary: the typed value counts
        {"8.35", 10, 83},   // finer than 0.1 mm: cut
        {"25.4", 10, 254}, {"21.00", 100, 2100}, {"210.00", 10, 2100},
        {"0.07", 100, 7},  {"", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Dlg::LengthFromText(QString::fromLatin1(c.text), c.factor), c.tenths);
    }
}

TEST_F(PageSetupDlgTest, ALandscapeA4ShowsItsPaperAsItLiesAndOkStoresItBack) {
    CVoduData data = ReportGrid(4, 10);
    // Stored as the sheet is read, 297 mm wide and 210 mm high. The dialog shows the two
    // exchanged, 210.00 by 297.00, and OK exchanges them back.
    data.sizePaper = {2970, 2100};
    data.bIsRowFirst = 2;  // landscape, rows first
    data.nLpFact = 80;
    ASSERT_TRUE(Open(data));
    WithModalDialog(
        [this] { ASSERT_TRUE(Press(ui::ID_FILE_PAGE_SETUP)); },
        [](QWidget* dialog) {
            EXPECT_EQ(FieldText(dialog, Dlg::kPaperWidth), QStringLiteral("210.00"));
            EXPECT_EQ(FieldText(dialog, Dlg::kPaperLength), QStringLiteral("297.00"));
            EXPECT_TRUE(qobject_cast<QRadioButton*>(Control(dialog, Dlg::kLandscape))->isChecked());
            auto* scale = qobject_cast<QComboBox*>(Control(dialog, Dlg::kScaleList));
            // Steps of 5 from 10 to 400 make (400 − 10) / 5 + 1 = 79 entries. Numbers are padded
            // to three places, which is why the texts for 10 and 80 begin with a space.
            EXPECT_EQ(scale->count(), 79);
            EXPECT_EQ(scale->itemText(0), QStringLiteral(" 10％"));
            EXPECT_EQ(scale->itemText(78), QStringLiteral("400％"));
            EXPECT_EQ(scale->currentText(), QStringLiteral(" 80％"));
            // 4 × 30 mm at 80 % plus 20 + 20 mm; 10 × 7 mm at 80 % plus 25 + 20 mm.
            EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog, Dlg::kWidthLabel))->text(),
                      QStringLiteral("表宽+左右边距=13.6(厘米)"));
            // The scale applies to the cells and not to the margins: 70 mm becomes 56, plus 45
            // makes 101 mm, shown as 10.1 cm.
            EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog, Dlg::kLengthLabel))->text(),
                      QStringLiteral("表长+上下边距=10.1(厘米)"));
            ExpectScreenshot(dialog, QStringLiteral("report-page-setup"));
            // Changing the unit rewrites the lengths already in the fields: 210.00 becomes 21.00
            // and a margin of 20 mm becomes 2.00.
            QTest::mouseClick(Control(dialog, Dlg::kCentimetres), Qt::LeftButton);
            EXPECT_EQ(FieldText(dialog, Dlg::kPaperWidth), QStringLiteral("21.00"));
            EXPECT_EQ(FieldText(dialog, Dlg::kLeftMargin), QStringLiteral("2.00"));
            // Typed after the change to centimetres, so it means 0.29 cm, which is the 29 tenths
            // expected in rectBound.top. Read as millimetres it would be cut to 2.
            SetField(dialog, Dlg::kTopMargin, QStringLiteral("0.29"));
            ClickButton(dialog, 1);
        });
    EXPECT_EQ(Data().sizePaper, (CIntPair{2970, 2100}));
    EXPECT_EQ(Data().rectBound.top, 29);
    EXPECT_EQ(Data().bIsRowFirst, 2);
    EXPECT_EQ(Data().nLpFact, 80);
    // One accepted dialog counts as one change; the same count after the cancelled dialog below
    // shows that nothing was reported there.
    EXPECT_EQ(doc->changeCount[8], 1);

    // Cancel changes nothing.
    WithModalDialog([this] { ASSERT_TRUE(Press(ui::ID_FILE_PAGE_SETUP)); },
                    [](QWidget* dialog) {
                        SetField(dialog, Dlg::kTopMargin, QStringLiteral("5"));
                        ClickButton(dialog, 2);
                    });
    EXPECT_EQ(Data().rectBound.top, 29);
    EXPECT_EQ(doc->changeCount[8], 1);
}

TEST_F(PageSetupDlgTest, OkRefusesContradictionsInTheOrderOfTheChecks) {
    // Each case spoils a dialog that would otherwise be accepted. A paper width of 0 also
    // contradicts the margins of 20 + 20 mm, so its message shows that the width itself is checked
    // first. A left margin of 200 mm plus 20 mm on the right exceeds the 210 mm of paper.
    const struct {
        int rows;
        CIntRect fixed;
        std::function<void(QWidget*)> change;
        const char* message;
        int focus;
    } cases[] = {
        {10,
         {},
         [](QWidget* d) { SetField(d, Dlg::kPaperWidth, "0"); },
         "纸张宽度不合理！",
         Dlg::kPaperWidth},
        {10,
         {},
         [](QWidget* d) { SetField(d, Dlg::kLeftMargin, "200"); },
         "纸张宽、页面左边距、右边距三个数字互相矛盾！",
         Dlg::kPaperWidth},
        {10,
         {},
         [](QWidget* d) {
             // Either number fits ten rows by itself; together 6 + 5 = 11 do not.
             SetField(d, Dlg::kTopRows, "6");
             SetField(d, Dlg::kBottomRows, "5");
         },
         "上边固定行数、下边固定行数、总行数三个数字互相矛盾！",
         Dlg::kTopRows},
        {10,
         {},
         [](QWidget* d) {
             SelectItems(d, Dlg::kRowBreakList, {5, 6});
         },
         "行分页线不能连续！",
         Dlg::kRowBreakList},
        {10,
         {0, 2, 0, 0},
         [](QWidget* d) { SelectItems(d, Dlg::kRowBreakList, {2}); },
         "上边固定参照行不能选为行分页线！",
         Dlg::kRowBreakList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        platform::app::ScriptedMessages script;
        // A new dialog for each case, so that a refused change does not carry over into the next.
        auto dialog = OpenDialog(c.rows, c.fixed);
        c.change(dialog.get());
        ClickButton(dialog.get(), 1);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(script.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(script.Shown().front().caption, QStringLiteral("Qelmar软件"));
        EXPECT_EQ(script.Shown().front().icon, platform::app::MB_ICONEXCLAMATION);
        // The focus goes to the field to correct; where several numbers contradict each other, it
        // is the first one the message names.
        EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), c.focus));
    }
    // Breaks on rows 5 and 7 pass; so does row 3 below two fixed rows.
    const struct {
        CIntRect fixed;
        QList<int> items;
    } accepted[] = {{{}, {5, 7}}, {{0, 2, 0, 0}, {3}}};
    for (const auto& a : accepted) {
        platform::app::ScriptedMessages script;
        auto dialog = OpenDialog(10, a.fixed);
        SelectItems(dialog.get(), Dlg::kRowBreakList, a.items);
        ClickButton(dialog.get(), 1);
        EXPECT_TRUE(script.Texts().isEmpty());
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST(PageSetupSpinsTest, SpinsStepAndStopAtTheirLimits) {
    platform::app::ScriptedMessages script;
    auto dialog = OpenDialog(3);
    // One step is a tenth of a millimetre: 250 becomes 251, shown as 25.10.
    Spin(dialog.get(), Dlg::kTopMarginSpin, 1);
    EXPECT_EQ(FieldText(dialog.get(), Dlg::kTopMargin), QStringLiteral("25.10"));
    Spin(dialog.get(), Dlg::kTopRowsSpin, 1);
    Spin(dialog.get(), Dlg::kTopRowsSpin, 1);
    Spin(dialog.get(), Dlg::kTopRowsSpin, 1);
    Spin(dialog.get(), Dlg::kTopRowsSpin, 1);  // three rows: the fourth step only beeps
    EXPECT_EQ(FieldText(dialog.get(), Dlg::kTopRows), QStringLiteral("3"));
    // Top and bottom rows share the limit: with all three rows fixed at the top, one at the bottom
    // would make four.
    Spin(dialog.get(), Dlg::kBottomRowsSpin, 1);  // no room left below
    EXPECT_EQ(FieldText(dialog.get(), Dlg::kBottomRows), QStringLiteral("0"));
    // The text stays "0" exactly as typed: a step down at the lower limit neither goes negative
    // nor rewrites it as "0.00".
    SetField(dialog.get(), Dlg::kLeftMargin, QStringLiteral("0"));
    Spin(dialog.get(), Dlg::kLeftMarginSpin, -1);
    EXPECT_EQ(FieldText(dialog.get(), Dlg::kLeftMargin), QStringLiteral("0"));
}

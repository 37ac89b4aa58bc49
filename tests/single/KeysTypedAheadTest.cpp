// Keys typed ahead while the program is busy wait in its queue and are then handled one after the
// other, without a turn of the event loop between them. Every field and cell ends with the text
// the same keys give typed at a person's pace: a key that a field refuses at its length, then
// Backspaces, take out the last characters typed, never one before them (a figure silently
// wrong). Fields of dialogs that cut what is typed at their maximum length, a field that refuses
// it by its filter, a plain field and the cells of the entry grid.

#include <QApplication>
#include <QLineEdit>
#include <functional>

#include "ledger/currencies/dialogs/CurrencyEditDlg.h"
#include "single/byaccount/QvxmDoc1.h"
#include "single/byaccount/QvxmView1.h"
#include "single/entries/XmEntryDialogs.h"
#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/forms/support/FormCells.h"
#include "tests/single/support/SingleFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/RefusalNotes.h"
#include "tests/support/Waiting.h"

namespace {

// One field of the table: as its window labels it, the keys ("\b" Backspace), what it shows.
struct Entry {
    const char* field;
    const char* keys;
    const char* shows;
};

// A field as the table reaches it: emptied and clicked in its middle, and read back.
struct Field {
    std::function<void()> clickEmpty;
    std::function<QString()> text;
};

// The keys typed into the field at a person's pace, then typed ahead, give what the entry says.
void ExpectEntry(const Field& field, const Entry& entry) {
    SCOPED_TRACE(entry.field);
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "typed ahead" : "at a person's pace");
        field.clickEmpty();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (ahead)
            PostKeys(focus, QString::fromUtf8(entry.keys));
        else
            PressKeysAtPace(focus, QString::fromUtf8(entry.keys), 150);
        EXPECT_EQ(field.text(), QString::fromUtf8(entry.shows));
        DismissRefusalNote(focus);
    }
}

// The line edit of the dialog with that id, as the table reaches it.
Field LineField(QWidget* dialog, int id) {
    QLineEdit* line = LineEdit(dialog, id);
    return {[line] {
                line->clear();
                QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
            },
            [line] { return line->text(); }};
}

class KeysTypedAheadTest : public SingleFixture {
protected:
    void SetUp() override {
        SingleFixture::SetUp();
        AddAccount(QStringLiteral("1002"));
        AddRow(QStringLiteral("1002"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 10);
        Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0213')"));
        app.GetSession().LoadRights();
        ASSERT_TRUE(app.CreateMainFrame());
        app.GetQvMainFrm()->resize(1000, 700);
        ShowActive(app.GetQvMainFrm());
    }
    void TearDown() override {
        for (auto* frame : app.GetQvMainFrm()->GetChildFrames()) frame->CloseWithoutAsking();
        SingleFixture::TearDown();
    }
};

TEST_F(KeysTypedAheadTest, EndWithWhatTheSameKeysGiveAtAPersonsPace) {
    // 余额调节表 with the conditions of another year kept: its years may be typed.
    WriteFormParams(129, 0, CTextArray({"2006", "03", "01", "2006", "03", "31", "1002", "0"}));
    WithModalDialog([&] { Single().OpenForm(129, 0, CTextArray()); },
                    [](QWidget* dialog) {
                        using D = CXmReconcileDlg;
                        ASSERT_TRUE(WaitUntilActive(dialog));
                        const struct {
                            int id;
                            Entry entry;
                        } fields[] = {
                            {D::kBalance, {"对方账户余额", "1234567890.1234\b\b", "1234567890.1"}},
                            {D::kStartYear, {"起始年", "20078\b\b", "20"}},
                            {D::kStartMonth, {"起始月", "123\b", "1"}},
                        };
                        for (const auto& f : fields) ExpectEntry(LineField(dialog, f.id), f.entry);
                        dialog->close();
                    });

    // An exchange rate of the ledger, whose amounts hold 14 characters.
    {
        CRateEditDlg dialog(Db(), QStringLiteral("0001"), {}, CRateEditDlg::kAdd,
                            app.GetQvMainFrm());
        ShowActive(&dialog);
        ExpectEntry(LineField(&dialog, CRateEditDlg::kForeign),
                    {"外币数", "123456789012.12\b\b", "123456789012"});
        dialog.reject();
    }

    // 按户录入数据: its query's year, a plain field; then the cells of its grid.
    CQvxmDoc1* doc = nullptr;
    WithModalDialog(
        [&] {
            doc = dynamic_cast<CQvxmDoc1*>(
                Single().OpenForm(CQvxmDoc1::kTemplateNo, 0, CTextArray()));
        },
        [](QWidget* dialog) {
            using D = CXmByAccountDlg;
            ASSERT_TRUE(WaitUntilActive(dialog));
            ExpectEntry(LineField(dialog, D::kYear), {"年度", "20078\b\b", "20"});
            Retype(dialog, D::kYear, QStringLiteral("2007"));
            Retype(dialog, D::kMonth, QStringLiteral("03"));
            Retype(dialog, D::kAccount, QStringLiteral("1002"));
            ClickButton(dialog, D::kOpen);
        });
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CQvxmView1*>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    ShowActive(app.GetQvMainFrm());
    const struct {
        int field;
        Entry entry;
    } cells[] = {
        {CQvxmDoc1::kCreditField, {"贷方金额", "1234567890.1234\b\b", "1234567890."}},
        {CQvxmDoc1::kDayField, {"日", "123\b", "1"}},
    };
    for (const auto& cell : cells) {
        const int column = doc->GetShownColumnIndex(cell.field);
        ASSERT_GE(column, 0) << cell.field;
        ExpectEntry({[&] {
                         doc->SetCell(0, cell.field, QString());
                         ASSERT_TRUE(ClickFormCellMiddle(*view, 0, column));
                         ASSERT_EQ(QApplication::focusWidget(), view);
                     },
                     [&] { return doc->Cell(0, cell.field); }},
                    cell.entry);
    }
}

}  // namespace

// The save-as-text wizard over a test form: the pages' Next rules, the text written (TABs,
// "0" for empty numbers, CR LF, GBK), the remembered choice per form, the default name and the
// failures that keep the wizard on its last page.

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "core/data/ParamRow.h"
#include "forms/FormsCommands.h"
#include "forms/savetext/SaveAsTextSheet.h"
#include "platform/app/MessageCodes.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/dialogs/CMaskedEdit.h"

using namespace platform::app;

namespace {

// Drives the wizard the way a user does, from an opened document to the text file on disk. Open
// fills a form's document with fixed rows, Show hands it to a new wizard, and Tick, Next, Back and
// SetPath walk through the pages for columns, preview and path. The outcome is read back from two
// places: the file through Read, and the remembered column choice through Choice. The rows given
// to Open follow the three columns set in SetUp, so a tick at index 1 means the number column.
// Ticks stay in the wizard while a test pages back and forth, so later steps build on earlier
// ones.
class SaveAsTextSheetTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        FormScript& script = FormScript::Get();
        // The third definition has the kind part 02 and the formula #c1, which the first page
        // lists as 运算栏 with that formula. The second has neither and is listed as 固定栏.
        script.columns = {Column(101, 1010, 0, QStringLiteral("名称/STRING/LEFT/0/")),
                          Column(102, 1212, 2, QStringLiteral("金额/NUMBER/RIGHT/0/")),
                          Column(103, 808, 0, QStringLiteral("备注/STRING/MID/02/0/#c1"))};
    }

    // Returns null when the form cannot be opened, so callers assert on the result before using
    // it. An empty row list leaves the document open with no rows at all.
    CQvDoc* Open(int entry, std::vector<QStringList> rows) {
        CQvDoc* document =
            Module().vouchers->OpenForm(Module().vouchers->m_entries[entry], 1, true, false);
        if (!document) return nullptr;
        // The rows as the test wants them, past the document's number formatting.
        document->m_rows.RemoveAll();
        // Rows and row flags are parallel lists: both are emptied and then grow together, one
        // "000" for each row, so that an index means the same row in either.
        document->m_rowFlags.RemoveAll();
        for (const QStringList& cells : rows) {
            CTextArray row;
            for (const QString& cell : cells) row.Add(cell);
            document->m_rows.Add(row);
            document->m_rowFlags.Add(QStringLiteral("000"));
        }
        return document;
    }
    // The document is set before the wizard is shown, so the column list and the remembered ticks
    // can be read as soon as this returns. The caller owns the wizard.
    std::unique_ptr<CSaveAsTextSheet> Show(CQvDoc* document) {
        auto sheet = std::make_unique<CSaveAsTextSheet>();
        sheet->SetDocument(document);
        ShowActive(sheet.get());
        return sheet;
    }
    static bool NextEnabled(CSaveAsTextSheet& sheet) {
        return sheet.button(QWizard::NextButton)->isEnabled();
    }
    // One value per column in list order. The index is also the number kept in the remembered
    // choice: ticks true, false, true belong to " 0 2".
    static QList<bool> Ticks(CSaveAsTextSheet& sheet) {
        QList<bool> ticks;
        for (int r = 0; r < sheet.Page1().List().GetItemCount(); ++r)
            ticks << sheet.Page1().List().GetItemCheck(r);
        return ticks;
    }
    static void SetPath(CSaveAsTextSheet& sheet, const QString& path) {
        Retype(&sheet.Page3(), 1005, path);
        // Reads the path back to make sure the edit took every character. A failed ASSERT here
        // leaves only this helper, and the calling test runs on.
        ASSERT_EQ(qobject_cast<CMaskedEdit*>(Control(&sheet.Page3(), 1005))->text(), path);
    }
    // Clicks the column's check box when it does not show the choice already.
    static void Tick(CSaveAsTextSheet& sheet, int row, bool on) {
        CSaveColumnList& list = sheet.Page1().List();
        // A click toggles the box, so clicking one that already has the wanted state would reverse
        // it.
        if (list.GetItemCheck(row) != on) ClickCheckBox(list, row);
        ASSERT_EQ(list.GetItemCheck(row), on) << row;
    }
    static void Next(CSaveAsTextSheet& sheet) { ClickButton(&sheet, CSaveAsTextSheet::kNext); }
    static void Back(CSaveAsTextSheet& sheet) { ClickButton(&sheet, CSaveAsTextSheet::kBack); }
    // The choice is kept under the form number as text, which gives each form of the template its
    // own. The result is empty while nothing is saved for the form.
    QString Choice(int form) {
        return CParamRow(&Db()).GetValueByName(1358, 201, QString::number(form));
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
};

TEST_F(SaveAsTextSheetTest, WritesTheTickedColumnsWithTabsZerosAndCrLfAndRemembersThem) {
    // Each row leaves different cells empty: the first its amount, the second both its texts. That
    // shows where a "0" is filled in and where a cell stays blank.
    CQvDoc* document = Open(0, {{"甲", "", "c"}, {"", "5", ""}});
    ASSERT_NE(document, nullptr);
    auto sheet = Show(document);
    EXPECT_EQ(sheet->currentPage()->objectName(), QStringLiteral("847"));
    CSaveColumnList& list = sheet->Page1().List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(
        (QStringList{list.GetItemText(1, 0), list.GetItemText(1, 1), list.GetItemText(1, 3),
                     list.GetItemText(1, 4), list.GetItemText(1, 5), list.GetItemText(1, 6),
                     list.GetItemText(1, 7), list.GetItemText(1, 9), list.GetItemText(1, 10)}),
        (QStringList{"2", "金额", "固定栏", "数值", "居右", "12", "12", "2", "原数"}));
    EXPECT_EQ(list.GetItemText(2, 2), QStringLiteral("#c1"));
    EXPECT_EQ(list.GetItemText(2, 3), QStringLiteral("运算栏"));
    EXPECT_EQ(list.GetItemText(2, 5), QStringLiteral("居中"));
    // Nothing remembered: nothing ticked, Next disabled until a column is ticked.
    EXPECT_EQ(Ticks(*sheet), (QList<bool>{false, false, false}));
    EXPECT_FALSE(NextEnabled(*sheet));
    for (int row : {0, 1, 2}) Tick(*sheet, row, true);
    EXPECT_TRUE(NextEnabled(*sheet));
    ExpectScreenshot(sheet.get(), QStringLiteral("save-as-text-columns"));

    Next(*sheet);
    auto* preview = qobject_cast<QPlainTextEdit*>(Control(&sheet->Page2(), 1003));
    // The empty amount in the first row becomes "0", while the empty texts in the second stay
    // empty but keep their TABs. Each row ends in a line feed, the last one too.
    EXPECT_EQ(preview->toPlainText(), QStringLiteral("甲\t0\tc\n\t5\t\n"));
    ExpectScreenshot(sheet.get(), QStringLiteral("save-as-text-preview"));
    // Back, untick the amount: the text is built again.
    Back(*sheet);
    Tick(*sheet, 1, false);
    Next(*sheet);
    // With the amount gone, two columns remain and one TAB per row. The second row has only empty
    // texts left, so its line is a single TAB.
    EXPECT_EQ(preview->toPlainText(), QStringLiteral("甲\tc\n\t\n"));

    Next(*sheet);
    EXPECT_EQ(sheet->currentPage()->objectName(), QStringLiteral("849"));
    auto* path = qobject_cast<CMaskedEdit*>(Control(&sheet->Page3(), 1005));
    EXPECT_EQ(QFileInfo(path->text()).fileName(), QStringLiteral("测试表.TXT"));
    ExpectScreenshot(sheet.get(), QStringLiteral("save-as-text-save"));

    // An existing file is replaced without a question.
    const QString target = app.Folder() + QStringLiteral("/输出.txt");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new text, so a file that was overwritten without being cut would still show
    // the old tail.
    old.write("old contents that are longer");
    old.close();
    SetPath(*sheet, target);
    ClickButton(sheet.get(), CSaveAsTextSheet::kFinish);
    EXPECT_EQ(messages.Texts(), QStringList{"保存完毕！"});
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONINFORMATION);
    EXPECT_FALSE(sheet->isVisible());
    // The bytes BC D7 are 甲 in GBK. The line feeds of the preview are CR LF in the file.
    EXPECT_EQ(Read(target), QByteArray("\xBC\xD7\tc\r\n\t\r\n"));
    EXPECT_EQ(Choice(0), QStringLiteral(" 0 2"));  // the store right-trims

    // The same form again: the saved ticks; another form of the template: none.
    auto again = Show(document);
    EXPECT_EQ(Ticks(*again), (QList<bool>{true, false, true}));
    EXPECT_TRUE(NextEnabled(*again));
    // Form 1 belongs to the same template but has no choice of its own, so the ticks saved for
    // form 0 must not appear.
    CQvDoc* other = Open(1, {{"x", "1", "y"}});
    ASSERT_NE(other, nullptr);
    auto otherSheet = Show(other);
    EXPECT_EQ(Ticks(*otherSheet), (QList<bool>{false, false, false}));
}

TEST_F(SaveAsTextSheetTest, TheDocumentsCommandRunsTheWizardOnceInstalled) {
    CQvMainFrm* main = ShowMainFrame();
    ShowActive(main);
    CQvDoc* document = Open(0, {{"a", "1", "b"}});
    ASSERT_NE(document, nullptr);
    // File → 保存为文本文档 ...
    const QStringList item = CommandMenuPath(main, forms::ID_SAVE_AS_TEXT);
    ASSERT_FALSE(item.isEmpty());
    // The menu item exists from the start but stays disabled until InstallSaveAsText has supplied
    // the wizard.
    EXPECT_FALSE(IsMenuItemEnabled(main, item));
    InstallSaveAsText();
    EXPECT_TRUE(IsMenuItemEnabled(main, item));
    // Set inside the dialog callback and only compared with null afterwards, which proves the
    // wizard came up. It must not be dereferenced once the modal run is over.
    CSaveAsTextSheet* shown = nullptr;
    WithModalDialog([&] { ChooseMenuItem(main, item); },
                    [&](QWidget* modal) {
                        shown = qobject_cast<CSaveAsTextSheet*>(modal);
                        ASSERT_NE(shown, nullptr);
                        EXPECT_EQ(shown->GetDocument(), document);
                        shown->reject();
                    });
    EXPECT_NE(shown, nullptr);
    // The hook is static and outlives this test, so it is cleared to keep the command uninstalled
    // for the tests that follow.
    CQvDoc::SetSaveAsTextSheet({});
}

TEST_F(SaveAsTextSheetTest, WithoutRowsNextStartsDisabledAndTheFileIsEmpty) {
    CParamRow row;
    // A choice seeded by hand for form 0: the number 1 between spaces ticks the second column
    // only.
    row.Set(1358, 201, QStringLiteral("0"), QStringLiteral(" 1 "));
    CParamRow(&Db()).InsertParam(row, &Db());
    CQvDoc* document = Open(0, {});
    ASSERT_NE(document, nullptr);
    auto sheet = Show(document);
    EXPECT_EQ(Ticks(*sheet), (QList<bool>{false, true, false}));
    // A remembered tick alone is not enough when the document has no rows, although the same state
    // after a click by hand is.
    EXPECT_FALSE(NextEnabled(*sheet));
    // Ticking enables Next even without rows; unticking every column disables it.
    Tick(*sheet, 0, true);
    EXPECT_TRUE(NextEnabled(*sheet));
    Tick(*sheet, 0, false);
    Tick(*sheet, 1, false);
    EXPECT_FALSE(NextEnabled(*sheet));
    Tick(*sheet, 1, true);
    Next(*sheet);
    Next(*sheet);
    const QString target = app.Folder() + QStringLiteral("/空.txt");
    SetPath(*sheet, target);
    ClickButton(sheet.get(), CSaveAsTextSheet::kFinish);
    EXPECT_EQ(messages.Texts(), QStringList{"保存完毕！"});
    EXPECT_EQ(Read(target), QByteArray());
}

TEST_F(SaveAsTextSheetTest, AFileThatCannotBeWrittenIsReportedAndTheWizardStays) {
    // The emoji sits in the first column of the second row, so only a text that includes this
    // column fails to encode. The second column holds plain digits.
    CQvDoc* document = Open(0, {{"a", "1", "b"}, {"😀", "2", "c"}});
    ASSERT_NE(document, nullptr);
    auto sheet = Show(document);
    Tick(*sheet, 0, true);
    Next(*sheet);
    Next(*sheet);

    struct Case {
        QString path;
        QString message;
    } cases[] = {
        // A character GBK cannot hold.
        {app.Folder() + QStringLiteral("/表.txt"),
         QStringLiteral("文本中有GBK编码不能表示的字符，没有保存文件“%1”！")},
        // A folder where no file can be made.
        {QStringLiteral("/proc/kavo-保存.txt"),
         QStringLiteral("不能建立或写入文件“%1”，没有保存！")},
    };
    // Both cases run in the same wizard, the second starting on the last page where the first
    // failure left it.
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            // Only the first column now: the text is GBK, the folder refuses.
            Back(*sheet);
            Back(*sheet);
            Tick(*sheet, 0, false);
            // The text is now just the digits 1 and 2, so encoding succeeds and the failure can
            // only come from the path.
            Tick(*sheet, 1, true);
            Next(*sheet);
            Next(*sheet);
        }
        // Messages add up over the test, and the comparison below takes the whole list, so the
        // previous case's message has to go first.
        messages.Clear();
        SetPath(*sheet, cases[i].path);
        ClickButton(sheet.get(), CSaveAsTextSheet::kFinish);
        EXPECT_EQ(messages.Texts(), QStringList{cases[i].message.arg(cases[i].path)}) << i;
        EXPECT_EQ(messages.Shown().at(0).icon, MB_ICONSTOP);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->currentPage()->objectName(), QStringLiteral("849"));
        // A refused save must not leave an empty or partial file behind either.
        EXPECT_FALSE(QFile::exists(cases[i].path));
    }
    // The column choice is remembered only with a successful save. After two failures nothing is
    // stored for form 0.
    EXPECT_EQ(Choice(0), QString());
}

}  // namespace

// The document properties sheet over the test form module: the general page's checks at OK, the
// head-cell check, what OK writes (nothing without changes, the whole form in one transaction,
// renumbering a stored variant with its print style and saved parameters), what it tells when the
// disk fails under the rewrite, and the template list's refill.

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "core/data/ParamRow.h"
#include "forms/properties/QvPublicSheet.h"
#include "forms/templatelist/QvTemplateList.h"
#include "platform/app/MessageCodes.h"
#include "shell/app/SystemApp.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/RefusalNotes.h"
#include "tests/support/Screenshots.h"
#include "ui/print/CPrintStyle.h"

using namespace platform::app;

namespace {

class QvPublicSheetTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        FormScript::Get().columns = {
            Column(101, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT/0/")),
            Column(102, 1010, 0, QStringLiteral("摘要/MDBSTRING/LEFT/0/"))};
    }
    void TearDown() override {
        CQvDoc::SetPropertiesSheet({});
        Module().SetTemplateList(&Module().list);
        list.reset();
        FormsFixture::TearDown();
    }

    // Stores form (201, form) with the two columns, head blocks and a print style.
    void StoreForm(int form, const QString& title, std::vector<QRect> blocks, int topRows,
                   int left = 200) {
        CFormStructure layout;
        layout.SetKey(&Db(), 201, form);
        layout.m_sTitle = title;
        layout.m_nTopNum = topRows;
        layout.m_nOpen = 1;
        for (const FormColumnRecord& column : FormScript::Get().columns)
            layout.m_columns.Add(column);
        for (const QRect& block : blocks) {
            FormHeadCellRecord cell;
            cell.Set(block.left(), block.top(), block.right(), block.bottom(),
                     QStringLiteral("头"));
            layout.m_headCells.Add(cell);
        }
        layout.SaveAll();
        CPrintStyle style;
        style.PageLeft = left;
        style.Save(Db(), 201, QString::number(form));
    }
    // Shows the properties of the list's row through the module and drives the sheet.
    void WithSheet(int row, const std::function<void(CQvPublicSheet&)>& drive) {
        bool shown = false;
        CQvDoc::SetPropertiesSheet([&](CQvDoc& document) {
            CQvPublicSheet sheet(&document, QStringLiteral("文档属性"), nullptr, 0);
            ShowActive(&sheet);
            drive(sheet);
            shown = true;
        });
        Module().GetTemplateList()->SelectRow(row);
        if (Module().GetTemplateList() == &Module().list) Module().list.selected = {row};
        Module().ShowSelectedFormProperties();
        EXPECT_TRUE(shown);
    }
    // The real template list, listing the stored variants.
    void UseRealList() {
        list = std::make_unique<CQvTemplateList>();
        list->Create(nullptr, 1);
        Module().SetTemplateList(list.get());
        list->RefreshList();
    }
    static void SetText(QWidget* window, int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(Control(window, id));
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        edit->clear();
        if (!text.isEmpty()) TypeInto(window, id, text);
    }
    qint32 StoredLeft(int form) {
        CPrintStyle style;
        style.Load(Db(), 201, QString::number(form));
        return style.PageLeft;
    }

    std::unique_ptr<CQvTemplateList> list;
};

TEST_F(QvPublicSheetTest, GeneralPageRefusesABlankTitleAndHeadRowsBelowTheBlocks) {
    StoreForm(0, QStringLiteral("凭证表"),
              {QRect(QPoint(1, 1), QPoint(1, 4)), QRect(QPoint(2, 1), QPoint(2, 4))}, 4);
    WithSheet(0, [&](CQvPublicSheet& sheet) {
        EXPECT_FALSE(Control(&sheet, 1011)->isEnabled());  // a built-in form keeps its number
        EXPECT_EQ(sheet.GeneralPage()->GetLowerRows(), 4);
        EXPECT_EQ(sheet.GeneralPage()->GetUpperRows(), 10);
        ExpectScreenshot(&sheet, QStringLiteral("forms_properties_general"));

        SetText(&sheet, 1004, QStringLiteral("   "));
        ClickButton(&sheet, 1);
        EXPECT_EQ(messages.Texts(), QStringList{"标题名称不能为空，返回修改。"});
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().icon, 0);
        EXPECT_TRUE(sheet.isVisible());

        messages.Clear();
        SetText(&sheet, 1004, QStringLiteral("新表"));
        SetText(&sheet, 1005, QStringLiteral("3"));
        ClickButton(&sheet, 1);
        EXPECT_EQ(messages.Texts(), QStringList{"栏头行数不合适，返回修改。"});
        EXPECT_TRUE(sheet.isVisible());

        // Five rows leave row 5 uncovered: the warning answered No keeps the sheet open.
        messages.Clear();
        messages.Answer(IDNO);
        SetText(&sheet, 1005, QStringLiteral("5"));
        ClickButton(&sheet, 1);
        EXPECT_EQ(messages.Texts(), QStringList{"警告：栏头单元块未定义完备！ 存盘吗？"});
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), 0);
    });
    CFormStructure stored;
    stored.SetKey(&Db(), 201, 0);
    ASSERT_EQ(stored.Load(), 1);
    EXPECT_EQ(stored.m_sTitle, QStringLiteral("凭证表"));
    EXPECT_EQ(stored.m_nTopNum, 4);
}

// The head rows, 1 to 10, are checked on OK: the box takes the input method's full-width digits
// as ASCII, at most two of them, and refuses anything else where it is entered.
TEST_F(QvPublicSheetTest, TheHeadRowsTakeTheInputMethodsForms) {
    StoreForm(0, QStringLiteral("凭证表"), {QRect(QPoint(1, 1), QPoint(1, 4))}, 4);
    WithSheet(0, [&](CQvPublicSheet& sheet) {
        CheckNumberEntry(LineTarget(sheet.GeneralPage()->HeadRowBox()), kNone);
        sheet.reject();
    });
}

TEST_F(QvPublicSheetTest, HeadCellCheck) {
    struct Case {
        std::vector<QRect> blocks;
        int topRows;
        QString warning;
    };
    const auto block = [](int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r, b)); };
    const std::vector<Case> cases{
        {{block(1, 1, 1, 2), block(2, 1, 2, 2)}, 2, {}},
        {{block(1, 1, 2, 1), block(1, 2, 1, 2), block(2, 2, 2, 2)}, 2, {}},
        {{block(1, 1, 1, 2), block(2, 1, 2, 1)}, 2, "警告：栏头单元块未定义完备！ 存盘吗？"},
        {{block(1, 1, 2, 2), block(2, 2, 2, 2)},
         2,
         "警告：栏头单元格定义存在重复矩形块！！ 存盘吗？"},
        // A reversed block is reported first, with its corners, even after a duplicate.
        {{block(1, 1, 1, 1), block(1, 1, 1, 1), block(3, 1, 2, 2)},
         2,
         "警告：栏头单元格定义存在不合适的矩形块\n左上角(3,1)，右下角(2,2)！！\n存盘吗？"},
    };
    WithSheet(0, [&](CQvPublicSheet& sheet) {
        for (const Case& item : cases) {
            CFormStructure& layout = sheet.WorkingCopy();
            layout.m_nTopNum = item.topRows;
            layout.m_headCells.RemoveAll();
            for (const QRect& rect : item.blocks) {
                FormHeadCellRecord cell;
                cell.Set(rect.left(), rect.top(), rect.right(), rect.bottom(), {});
                layout.m_headCells.Add(cell);
            }
            QString warning;
            EXPECT_EQ(sheet.CheckHeadCells(warning), item.warning.isEmpty())
                << item.warning.toStdString();
            EXPECT_EQ(warning, item.warning);
        }
        // No shown column and no block: an empty head passes.
        sheet.WorkingCopy().m_headCells.RemoveAll();
        for (int i = 0; i < sheet.WorkingCopy().m_columns.GetSize(); ++i)
            sheet.WorkingCopy().m_columns[i].nType %= 100;
        QString warning;
        EXPECT_TRUE(sheet.CheckHeadCells(warning));
        sheet.reject();
    });
}

TEST_F(QvPublicSheetTest, OkWithoutChangesWritesNothingAndPageSumsRewriteWithoutRefill) {
    // The default layout (stored by the document as the template's open form): its head
    // blocks are the document's one per shown column. A trigger shows any write.
    Db().Execute(QStringLiteral("CREATE TABLE Writes(n LONG)"));
    for (const char* table : {"QvFormList", "QvFormFormula", "QvFormTopWord", "QVPAGESET"})
        Db().Execute(QStringLiteral("CREATE TRIGGER w%1 AFTER INSERT ON %1 BEGIN INSERT INTO "
                                    "Writes VALUES(1); END")
                         .arg(QLatin1String(table)));
    WithSheet(0, [&](CQvPublicSheet& sheet) {
        EXPECT_EQ(sheet.WorkingCopy().m_sTitle, QStringLiteral("测试表"));
        Db().Execute(QStringLiteral("Delete From Writes"));  // the document's own store
        ClickButton(&sheet, 1);
        EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Writes")), 0);
    EXPECT_EQ(Module().list.refills, 0);

    WithSheet(0, [&](CQvPublicSheet& sheet) {
        ClickButton(&sheet, 1031);
        ClickButton(&sheet, 1);
        EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
    });
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    CFormStructure stored;
    stored.SetKey(&Db(), 201, 0);
    ASSERT_EQ(stored.Load(), 1);
    EXPECT_EQ(stored.m_bPageSums, 1);
    EXPECT_EQ(stored.GetStoredTitle(), QStringLiteral("\t测试表"));
    EXPECT_EQ(stored.LoadColumns(), 2);
    EXPECT_EQ(Module().list.refills, 0);
}

TEST_F(QvPublicSheetTest, RenumberingAStoredVariant) {
    const auto oneRow =
        std::vector<QRect>{QRect(QPoint(1, 1), QPoint(1, 1)), QRect(QPoint(2, 1), QPoint(2, 1))};
    StoreForm(5, QStringLiteral("甲"), oneRow, 1, 150);
    StoreForm(6, QStringLiteral("乙"), oneRow, 1, 160);
    CTextArray saved;
    saved.Add(QStringLiteral("查询条件"));
    WriteFormParams(201, 5, saved);
    UseRealList();
    const int row = Module().GetFormListIndex(201, 5);
    ASSERT_GE(row, 0);

    WithSheet(row, [&](CQvPublicSheet& sheet) {
        EXPECT_TRUE(Control(&sheet, 1011)->isEnabled());
        // A letter stays out of the number box where it is typed, with the note of what the box
        // takes; a box left empty stops OK at that box.
        SetText(&sheet, 1011, QStringLiteral("x"));
        EXPECT_EQ(LineEdit(&sheet, 1011)->text(), QString());
        EXPECT_EQ(ShownRefusalNote(Control(&sheet, 1011)), QStringLiteral("只能输入数字"));
        DismissRefusalNote(Control(&sheet, 1011));
        ClickButton(&sheet, 1);
        EXPECT_EQ(messages.Texts(), QStringList{"请键入一个整数。"});
        EXPECT_EQ((&sheet)->window()->focusWidget(), Control(&sheet, 1011));
        EXPECT_TRUE(sheet.isVisible());

        messages.Clear();
        SetText(&sheet, 1011, QStringLiteral("6"));
        ClickButton(&sheet, 1);
        EXPECT_EQ(messages.Texts(), QStringList{"文档模板的序号已被使用，返回修改！"});
        ASSERT_FALSE(messages.Shown().empty());
        EXPECT_EQ(messages.Shown().back().icon, MB_ICONSTOP);
        EXPECT_EQ((&sheet)->window()->focusWidget(), Control(&sheet, 1011));
        EXPECT_TRUE(sheet.isVisible());

        messages.Clear();
        SetText(&sheet, 1011, QStringLiteral("9"));
        ClickButton(&sheet, 1);
        EXPECT_EQ(sheet.result(), int(QDialog::Accepted));
    });
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=201 And nForm=5")),
              0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormFormula Where nForm=5")), 0);
    CFormStructure moved;
    moved.SetKey(&Db(), 201, 9);
    ASSERT_EQ(moved.Load(), 1);
    EXPECT_EQ(moved.m_sTitle, QStringLiteral("甲"));
    EXPECT_EQ(moved.LoadColumns(), 2);
    EXPECT_EQ(StoredLeft(9), 150);
    EXPECT_EQ(StoredLeft(6), 160);
    CTextArray params9;
    ReadFormParams(201, 9, params9);
    EXPECT_EQ(params9.Texts(), QStringList{"查询条件"});
    // The list shows the form under its new number, selected.
    const int newRow = Module().GetFormListIndex(201, 9);
    ASSERT_GE(newRow, 0);
    EXPECT_EQ(list->GetFirstSelected(), newRow);
}

TEST_F(QvPublicSheetTest, AFailedRewriteKeepsTheStoredFormAndItsPrintStyle) {
    const auto oneRow =
        std::vector<QRect>{QRect(QPoint(1, 1), QPoint(1, 1)), QRect(QPoint(2, 1), QPoint(2, 1))};
    StoreForm(5, QStringLiteral("甲"), oneRow, 1, 150);
    UseRealList();
    const int row = Module().GetFormListIndex(201, 5);
    ASSERT_GE(row, 0);
    Db().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON QvFormTopWord BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END"));
    WithSheet(row, [&](CQvPublicSheet& sheet) {
        SetText(&sheet, 1011, QStringLiteral("9"));
        SetText(&sheet, 1004, QStringLiteral("乙"));
        ClickButton(&sheet, 1);
        EXPECT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(sheet.isVisible());
        sheet.reject();
    });
    CFormStructure kept;
    kept.SetKey(&Db(), 201, 5);
    ASSERT_EQ(kept.Load(), 1);
    EXPECT_EQ(kept.m_sTitle, QStringLiteral("甲"));
    EXPECT_EQ(kept.LoadHeadCells(), 2);
    EXPECT_EQ(StoredLeft(5), 150);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nForm=9")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QVPAGESET Where SFIELDMODE='9'")), 0);
}

// A rewrite with the disk failing at each write, sync and truncate, full or with an I/O error (the
// last sync comes after the journal is finished, the form saved), retitled in place and
// renumbered: the message says what the file holds, the sheet closes as after a save and the
// list shows the new title exactly when the file holds it.
TEST_F(QvPublicSheetTest, ARewriteTheDiskFailsUnderSaysWhatTheFileHolds) {
    using namespace platform::db::test;
    auto disk = std::make_unique<FailingDisk>();
    ReopenYearFile();
    const auto oneRow =
        std::vector<QRect>{QRect(QPoint(1, 1), QPoint(1, 1)), QRect(QPoint(2, 1), QPoint(2, 1))};
    const struct {
        const char* name;
        int form;
    } ways[] = {{"retitled", 5}, {"renumbered", 9}};
    bool sawStored = false;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        bool accepted = false;
        const auto reset = [&] {
            for (int form : {5, 9}) CFormStructure::DeleteForm(201, form, &Db());
            StoreForm(5, QStringLiteral("甲"), oneRow, 1, 150);
            UseRealList();
            messages.Clear();
        };
        const auto change = [&] {
            WithSheet(Module().GetFormListIndex(201, 5), [&](CQvPublicSheet& sheet) {
                SetText(&sheet, 1004, QStringLiteral("乙"));
                SetText(&sheet, 1011, QString::number(way.form));
                ClickButton(&sheet, 1);
                accepted = sheet.result() == QDialog::Accepted;
                if (sheet.isVisible()) sheet.reject();
            });
        };
        const auto inFile = [&] {
            auto reader = platform::db::Database::Open(YearPath());
            CFormStructure stored;
            stored.SetKey(reader.get(), 201, way.form);
            const bool rewritten = stored.Load() == 1 && stored.m_sTitle == u"乙";
            CFormStructure old;
            old.SetKey(reader.get(), 201, 5);
            EXPECT_EQ(old.Load() == 1 && old.m_sTitle == u"甲", !rewritten) << "half a rewrite";
            return rewritten;
        };
        const auto listed = [&] {
            FormEntryInfo entry;
            return Module().FindForm(entry, 201, way.form) && entry.sName == u"乙";
        };
        const auto rewritten = [&] {
            EXPECT_TRUE(inFile());
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(listed());
        };
        const auto check = [&](FailingDisk::Fault fault) {
            const QStringList texts = WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QString shown = texts.front();
            const bool stored = inFile();
            switch (ToldOfFailedRun(shown, fault)) {
                case Told::Stored:
                    rewritten();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_FALSE(stored);
                    EXPECT_FALSE(accepted);
                    EXPECT_FALSE(listed());
                    break;
                case Told::Unknown:
                    EXPECT_FALSE(accepted);
                    break;
                case Told::Nothing:
                    break;
            }
        };
        const int failedRuns = FailEachCall(*disk, reset, change, check, rewritten);
        EXPECT_GT(failedRuns, 0);
    }
    EXPECT_TRUE(sawStored) << "no fault came after the form was rewritten";
    list.reset();
    ReopenOnTheRealDisk(disk);
}

}  // namespace

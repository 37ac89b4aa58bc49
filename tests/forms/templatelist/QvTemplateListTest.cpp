// The template list over the test form module (templates 201 with forms 0 and 1, and 202; both
// accept added forms): its rows with their rights, stored variants, adding copies, deleting
// variants, copying and pasting within one year data file and from another one, and what each
// change tells when the disk fails under it.

#include <sqlite3.h>

#include <QAbstractItemView>
#include <QFile>
#include <QTest>

#include "forms/FormsCommands.h"
#include "forms/templatelist/QvTemplateList.h"
#include "platform/app/MessageCodes.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/DiskFaultRuns.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/print/CPrintStyle.h"

using namespace platform::app;

namespace {

// Drives the template list through its commands, menu, clipboard and keys, then compares the rows
// it shows with what the year data file holds. Tests store forms straight into a database, refresh
// the list, select rows and send a command. The outcome is read back as row texts, counts from the
// form tables, the log and the scripted messages. A distinctive left margin in a form's print
// style shows whether the style travelled with the layout. The list is linked to module 1 and must
// be unlinked before it is destroyed.
class QvTemplateListTest : public FormsFixture {
protected:
    // The base comes first: it starts the application and opens the year file that the list reads.
    // The real list then takes the place of the module's own small one, and the refresh fills it
    // through that link.
    void SetUp() override {
        FormsFixture::SetUp();
        list = std::make_unique<CQvTemplateList>();
        list->Create(nullptr, 1);
        Module().SetTemplateList(list.get());
        list->RefreshList();
    }
    void TearDown() override {
        // The module gets its own list back before this one is destroyed, so it holds no dangling
        // pointer while the base closes the remaining windows.
        Module().SetTemplateList(&Module().list);
        list.reset();
        FormsFixture::TearDown();
    }

    // Stores a form's layout (one column) and a print style with the given left margin.
    static void StoreForm(platform::db::Database& database, int flag, int form,
                          const QString& storedTitle, int left = 200, int open = 1) {
        // Layout and print style are written under the same template and form number but saved
        // separately, so a test can check that a command handles both. The single column makes one
        // row in QvFormFormula, which is why later counts expect 1.
        CFormStructure layout;
        layout.SetKey(&database, flag, form);
        layout.SetStoredTitle(storedTitle);
        // With 1 a form beyond the registered ones is listed as a variant; with 0 it is stored but
        // gets no row of its own.
        layout.m_nOpen = open;
        layout.m_nTopNum = 1;
        layout.m_columns.Add(Column(101, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT/0/")));
        layout.SaveAll();
        CPrintStyle style;
        style.PageLeft = left;
        style.Save(database, flag, QString::number(form));
    }
    // One string per row: template/form, title, then + if the operator has the right or - if not.
    // Template 202, form 0 without its right gives "202/0 余额表-".
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows << list->GetItemText(i, 1) + u'/' + list->GetItemText(i, 2) + u' ' +
                        list->GetItemText(i, 0) + (list->GetItemCheck(i) ? u'+' : u'-');
        return rows;
    }
    void Select(std::initializer_list<int> rows) {
        // SetItemSelected adds to the selection, so the old one is cleared first and exactly the
        // given rows remain.
        list->DeselectAllItems();
        for (int row : rows) list->SetItemSelected(row, true);
    }
    int StoredLeft(platform::db::Database& database, int flag, int form) {
        // Loads the style afresh from the given database, so the margin is the stored one and not
        // something the list remembers.
        CPrintStyle style;
        style.Load(database, flag, QString::number(form));
        return style.PageLeft;
    }
    // A second year data file of the same account set, with the forms the test stores.
    std::unique_ptr<platform::db::Database> OtherFile() {
        // Any file left at this path is removed first. The caller owns the returned connection;
        // the session stays on the 2007 file, and pastes find this one by the path in the
        // clipboard rows.
        const QString path = app.Folder() + QStringLiteral("/2008.kvd");
        QFile::remove(path);
        MakeYearFile(app, path, 2008);
        return platform::db::Database::Open(path);
    }

    std::unique_ptr<CQvTemplateList> list;
};

// The forms are stored out of order, 5 before 3, yet must be listed by number. Form 4 is stored
// closed and stays out, form 1 must not appear beside its registered entry, and the leading tab of
// form 5 is not part of the shown title.
TEST_F(QvTemplateListTest, RowsFollowTheTemplatesWithStoredVariantsAndTheOperatorsRights) {
    StoreForm(Db(), 201, 5, QStringLiteral("\t按页小计的凭证"));
    StoreForm(Db(), 201, 3, QStringLiteral("凭证三"));
    StoreForm(Db(), 201, 4, QStringLiteral("关闭的"), 200, 0);
    StoreForm(Db(), 201, 1, QStringLiteral("凭证查询"), 200, 1);  // a registered form's own
    list->RefreshList();
    EXPECT_EQ(Rows(), (QStringList{"201/0 记账凭证+", "201/1 凭证查询+", "201/3 凭证三+",
                                   "201/5 按页小计的凭证+", "202/0 余额表-"}));
    EXPECT_EQ(list->GetItemText(1, 3), QStringLiteral("查询凭证"));
    EXPECT_EQ(list->objectName(), QStringLiteral("1301"));
    // The entries of 201 are forms 0, 1, 3 and 5, so index 3 is form 5, the one whose title was
    // stored with a tab. That tab is what sets bPageSums.
    const FormEntryInfo& entry = Module().vouchers->m_entries[3];
    EXPECT_EQ(entry.bPageSums, 1);
    EXPECT_EQ(entry.bStoredVariant, 1);
    EXPECT_EQ(entry.sRightCode, QStringLiteral("0102"));  // the last registered entry's

    // The marks cannot be toggled; a row without the right cannot be opened.
    EXPECT_FALSE(list->SetItemCheck(4, true));
    EXPECT_FALSE(list->GetItemCheck(4));
    EXPECT_FALSE(list->SetItemCheck(0, false));
    EXPECT_TRUE(list->GetItemCheck(0));
    Select({4});
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_OPEN, forms::ID_PROPERTIES})
        EXPECT_FALSE(list->IsCommandEnabled(id)) << id;
    Select({0});
    EXPECT_TRUE(list->IsCommandEnabled(ui::ID_LIST_NEW));
    EXPECT_FALSE(list->IsCommandEnabled(ui::ID_LIST_DELETE));  // a registered entry
    Select({1});
    EXPECT_FALSE(list->IsCommandEnabled(ui::ID_LIST_NEW));  // open only
    EXPECT_TRUE(list->IsCommandEnabled(ui::ID_LIST_OPEN));

    // A second refill does not list the variants twice.
    list->RefreshList();
    EXPECT_EQ(list->GetItemCount(), 5);
}

TEST_F(QvTemplateListTest, ContextMenuHasTheFormCommandsInsteadOfModifyAndCut) {
    QStringList items;
    for (QAction* action : list->GetContextMenu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // Only the first 14 items are pinned down; whatever follows them in the menu is left open.
    ASSERT_GE(items.size(), 14);
    EXPECT_EQ(items.mid(0, 14),
              (QStringList{"新增(&N)...\tCtrl+N", "打开(&O)...\tCtrl+O", "删除(&R)\tDelete", "-",
                           "增加文档模板(&A)", "文档属性 ...", "卸出文档结构 ...",
                           "载入文档结构 ...", "-", "修改模块标签标题 ...", "关闭文档模板框(&X)",
                           "-", "复制(&C)\tCtrl+C", "粘贴(&P)\tCtrl+V"}));
}

TEST_F(QvTemplateListTest, AddingCopiesTheLastFormAndNumbersOn) {
    // Nothing stored for the last form yet: nothing is added, nothing said.
    Select({0});
    list->SendCommand(forms::ID_ADD_FORM);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Form 1 is the last of template 201, so it is the source although row 0 is selected. Its
    // margin of 321 marks what gets copied.
    StoreForm(Db(), 201, 1, QStringLiteral("凭证查询"), 321, 0);
    Select({0});
    list->SendCommand(forms::ID_ADD_FORM);
    Select({0});
    list->SendCommand(forms::ID_ADD_FORM);
    // The second add copies form 2, already titled 复件_凭证查询, and the prefix is not doubled. The
    // copies are listed although their source was stored closed.
    EXPECT_EQ(Rows(), (QStringList{"201/0 记账凭证+", "201/1 凭证查询+", "201/2 复件_凭证查询+",
                                   "201/3 复件_凭证查询+", "202/0 余额表-"}));
    EXPECT_TRUE(list->IsItemSelected(3));
    EXPECT_EQ(StoredLeft(Db(), 201, 3), 321);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormFormula Where nFlag=201 And "
                                   "nForm=3")),
              1);
    const auto log = LogRows();
    // Two entries for three commands: the first add, which found nothing stored, left no trace in
    // the log either.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], std::make_pair(14, QStringLiteral("增加文档模板：复件_凭证查询")));
}

// Row 0 is a registered form and rows 2 and 3 are variants. One question covers the whole
// selection, and answering No keeps both the rows and the selection, so the second command needs
// no new Select.
TEST_F(QvTemplateListTest, DeletingAMixedSelectionRemovesOnlyTheVariants) {
    StoreForm(Db(), 201, 2, QStringLiteral("二"));
    StoreForm(Db(), 201, 3, QStringLiteral("三"));
    list->RefreshList();
    Select({0, 2, 3});
    messages.Answer(IDNO);
    list->SendCommand(ui::ID_LIST_DELETE);
    EXPECT_EQ(list->GetItemCount(), 5);
    // Drops the question answered with No, so that the text check below proves the second command
    // asked once, not once per variant.
    messages.Clear();
    messages.Answer(IDYES);
    list->SendCommand(ui::ID_LIST_DELETE);
    EXPECT_EQ(messages.Texts(), QStringList{"真的要删除文档模扳吗？"});
    EXPECT_EQ(Rows(), (QStringList{"201/0 记账凭证+", "201/1 凭证查询+", "202/0 余额表-"}));
    EXPECT_EQ(list->GetSelectedRows(), QList<int>{0});
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=201")), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QVPAGESET Where nFlag=201")), 0);
    EXPECT_EQ(LogRows().back(), std::make_pair(14, QStringLiteral("删除文档模板：三")));
}

// A paste whose source is the open file takes the next number and asks nothing. The clipboard
// still holds form 0 at the second paste, so forms 2 and 3 are both copies of it, with its margin
// of 444.
TEST_F(QvTemplateListTest, PastingFromTheSameFileMakesANewVariant) {
    StoreForm(Db(), 201, 0, QStringLiteral("记账凭证"), 444, 0);
    list->RefreshList();
    Select({0});
    list->SendCommand(ui::ID_EDIT_COPY);
    list->SendCommand(ui::ID_EDIT_PASTE);
    list->SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(Rows(), (QStringList{"201/0 记账凭证+", "201/1 凭证查询+", "201/2 复件_记账凭证+",
                                   "201/3 复件_记账凭证+", "202/0 余额表-"}));
    EXPECT_EQ(StoredLeft(Db(), 201, 3), 444);
    EXPECT_EQ(LogRows().back(),
              std::make_pair(14, QStringLiteral("从") + YearPath() +
                                     QStringLiteral("粘贴文档模板：复件_记账凭证")));

    // Two rows on the clipboard: nothing happens.
    Select({0, 2});
    list->SendCommand(ui::ID_EDIT_COPY);
    list->SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(list->GetItemCount(), 5);
    // A form whose layout was never stored cannot be pasted.
    Select({1});
    list->SendCommand(ui::ID_EDIT_COPY);
    list->SendCommand(ui::ID_EDIT_PASTE);
    // Exactly one text in the list also proves that the paste of two rows before it was silent.
    EXPECT_EQ(messages.Texts(), QStringList{"源文档模板尚未存在盘，无法粘帖！"});
    EXPECT_EQ(messages.Shown().back().icon, MB_ICONSTOP);
    messages.Clear();
    // A template the module does not have.
    ui::WriteClipboardRows(519, false, YearPath(), {QStringLiteral("205 0")});
    // The layout is stored so that the paste is refused for the missing template and not for a
    // missing source.
    StoreForm(Db(), 205, 0, QStringLiteral("别的"));
    list->SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(messages.Texts(), QStringList{"系统不能接受该种文档模扳！"});
}

TEST_F(QvTemplateListTest, PastingFromAnotherFileKeepsTheNumberAndAsksBeforeOverwriting) {
    std::unique_ptr<platform::db::Database> other = OtherFile();
    StoreForm(*other, 201, 7, QStringLiteral("外来的"), 555);
    StoreForm(*other, 202, 0, QStringLiteral("外来余额表"), 666);
    ui::WriteClipboardRows(519, false, other->Name(), {QStringLiteral("201 7")});
    list->SendCommand(ui::ID_EDIT_PASTE);
    // Number 7 is kept, leaving a gap after 201/1, because this file has no such form; hence no
    // question and no 复件_ prefix.
    EXPECT_EQ(Rows().at(2), QStringLiteral("201/7 外来的+"));
    EXPECT_EQ(StoredLeft(Db(), 201, 7), 555);
    EXPECT_TRUE(messages.Texts().isEmpty());

    // This file's registered 202/0 exists: No writes nothing.
    StoreForm(Db(), 202, 0, QStringLiteral("余额表"), 222, 0);
    ui::WriteClipboardRows(519, false, other->Name(), {QStringLiteral("202 0")});
    messages.Answer(IDNO);
    list->SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(messages.Texts(), QStringList{"该文档模扳已存在，覆盖吗？"});
    EXPECT_EQ(messages.Shown().back().icon, MB_ICONQUESTION);
    EXPECT_EQ(StoredLeft(Db(), 202, 0), 222);

    // Yes replaces the stored layout; the registered form stays a single row.
    messages.Answer(IDYES);
    list->SendCommand(ui::ID_EDIT_PASTE);
    EXPECT_EQ(StoredLeft(Db(), 202, 0), 666);
    // The foreign form was stored with nOpen 1, but the replaced row must keep 0. A sum of 1 would
    // mean the registered form had also become a variant. Its title and its missing right stay as
    // registered too.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormList Where nFlag=202")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Sum(nOpen) From QvFormList Where nFlag=202")), 0);
    EXPECT_EQ(Rows().last(), QStringLiteral("202/0 余额表-"));
}

// The old form goes only together with the new one's arrival.
TEST_F(QvTemplateListTest, PasteOverAFormThatFailsKeepsTheStoredLayoutAndStyle) {
    std::unique_ptr<platform::db::Database> other = OtherFile();
    StoreForm(*other, 201, 4, QStringLiteral("外来的"), 555);
    StoreForm(Db(), 201, 4, QStringLiteral("本地的"), 333);
    list->RefreshList();
    // Created after the local form is stored, since it would refuse that form's column as well.
    // ABORT undoes the failing statement but leaves an open transaction standing, so the old form
    // survives only if the paste itself rolls back.
    sqlite3_exec(Db().Handle(),
                 "CREATE TRIGGER refuse BEFORE INSERT ON QvFormFormula BEGIN SELECT "
                 "RAISE(ABORT,'disk full'); END",
                 nullptr, nullptr, nullptr);
    ui::WriteClipboardRows(519, false, other->Name(), {QStringLiteral("201 4")});
    messages.Answer(IDYES);
    list->SendCommand(ui::ID_EDIT_PASTE);
    // The first text is the overwrite question, the second the failure. The assertion stops the
    // test before an index could run past the end.
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[1].endsWith(QStringLiteral("数据文件中没有保存这次修改。")))
        << messages.Texts()[1].toStdString();
    EXPECT_EQ(Rows().at(2), QStringLiteral("201/4 本地的+"));
    EXPECT_EQ(StoredLeft(Db(), 201, 4), 333);
    EXPECT_EQ(QuerySingleText(Db(), QStringLiteral("Select Trim(sFna) From QvFormList Where "
                                                   "nFlag=201 And nForm=4")),
              QStringLiteral("本地的"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QvFormFormula Where nFlag=201 And "
                                   "nForm=4")),
              1);
}

// Adding, deleting and pasting with the disk failing at each write, sync and truncate, full or
// with an I/O error (the last sync comes after the journal is finished, the change made): the
// message says what the file holds, and the list shows the file's forms.
TEST_F(QvTemplateListTest, ChangesTheDiskFailsUnderSayWhatTheFileHolds) {
    using namespace platform::db::test;
    // The disk has to exist before the file is opened again, because only a database opened after
    // that runs over it.
    auto disk = std::make_unique<FailingDisk>();
    ReopenYearFile();
    // formsMade counts rows with nOpen 1. Form 1 is stored closed and does not count, so the start
    // is 1 (form 2); adding or pasting makes it 2, deleting 0.
    const struct {
        const char* name;
        std::function<void()> command;
        QStringList made;  // the list's rows after the change
        int formsMade;     // the listed variants in the file after it
    } commands[] = {
        {"add",
         [&] {
             Select({0});
             list->SendCommand(forms::ID_ADD_FORM);
         },
         {"201/0 记账凭证+", "201/1 凭证查询+", "201/2 二+", "201/3 复件_二+", "202/0 余额表-"},
         2},
        {"delete",
         [&] {
             Select({2});
             messages.Answer(IDYES);
             list->SendCommand(ui::ID_LIST_DELETE);
         },
         {"201/0 记账凭证+", "201/1 凭证查询+", "202/0 余额表-"},
         0},
        {"paste",
         [&] {
             Select({2});
             list->SendCommand(ui::ID_EDIT_COPY);
             list->SendCommand(ui::ID_EDIT_PASTE);
         },
         {"201/0 记账凭证+", "201/1 凭证查询+", "201/2 二+", "201/3 复件_二+", "202/0 余额表-"},
         2},
    };
    const QStringList before{"201/0 记账凭证+", "201/1 凭证查询+", "201/2 二+", "202/0 余额表-"};
    bool sawStored = false;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const auto reset = [&] {
            // Form 3 is what an earlier add or paste may have left. Removing all three numbers and
            // storing 1 and 2 again gives the same start whatever the last run achieved.
            for (int form : {1, 2, 3}) CFormStructure::DeleteForm(201, form, &Db());
            StoreForm(Db(), 201, 1, QStringLiteral("凭证查询"), 321, 0);
            StoreForm(Db(), 201, 2, QStringLiteral("二"));
            list->RefreshList();
            ASSERT_EQ(Rows(), before);
            messages.Clear();
        };
        // The forms of template 201 in the file, as a second connection finds them.
        const auto inFile = [&] {
            // A separate connection sees committed data only, so changes still pending in the
            // session's own transaction cannot pass for stored ones.
            auto reader = platform::db::Database::Open(YearPath());
            return QuerySingleLong(*reader, QStringLiteral("Select Count(*) From QvFormList "
                                                           "Where nFlag=201 And nOpen=1"));
        };
        const auto made = [&] {
            EXPECT_EQ(inFile(), command.formsMade);
            EXPECT_EQ(Rows(), command.made);
        };
        const auto check = [&](FailingDisk::Fault fault) {
            // Keeps the messages that speak of the data file, without the note about the log. The
            // delete question lacks that word and drops out, so one message must remain to tell
            // the outcome.
            const QStringList texts =
                WithoutLogNote(messages.Texts()).filter(QStringLiteral("数据文件"));
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const int forms = inFile();
            switch (ToldOfFailedRun(texts.front(), fault)) {
                case Told::Stored:
                    made();
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(forms, 1);
                    EXPECT_EQ(Rows(), before);
                    break;
                default:
                    break;
            }
        };
        const int failedRuns = FailEachCall(*disk, reset, command.command, check, made);
        // Without a failed run the checks above would not have been exercised, and the command
        // would pass for nothing.
        EXPECT_GT(failedRuns, 0);
    }
    // Collected over all three commands: at least one fault must strike late enough that the
    // message reports the change as stored.
    EXPECT_TRUE(sawStored) << "no fault came after a change was made";
    // The database is closed before the disk object goes, and the teardown then works on an
    // ordinary file.
    ReopenOnTheRealDisk(disk);
}

}  // namespace

namespace {

// Loads of the test document show whether a form was opened: 0 while the template is unavailable,
// 1 once it is free again. Opening needs the main frame, where the form's window becomes a child.
TEST_F(QvTemplateListTest, EnterOpensTheSelectedFormUnlessItsTemplateWaitsForItsDocument) {
    ShowMainFrame();
    list->show();
    list->RefreshList();
    Module().vouchers->SetAvailability([] { return false; });
    list->DeselectAllItems();
    list->SelectRow(0);
    QTest::keyClick(list->ActiveView(), Qt::Key_Return);
    EXPECT_EQ(FormScript::Get().loads, 0);
    EXPECT_FALSE(list->IsCommandEnabled(ui::ID_LIST_OPEN));

    Module().vouchers->SetAvailability({});
    // Row 0 is still selected from before, so the lifted condition is the one difference from the
    // first key press. The check after it waits, as the load need not be finished when the key
    // returns.
    QTest::keyClick(list->ActiveView(), Qt::Key_Return);
    QTRY_COMPARE(FormScript::Get().loads, 1);
    EXPECT_EQ(app.GetQvMainFrm()->GetChildFrames().size(), 1u);
}

}  // namespace

// The warehouses of the business data file: inserting, renaming with the cascade into the goods
// lines and opening costs, whole or not at all, deleting only unused ones, the list and edit
// dialogs driven by control id, and what each change tells when the disk fails under it.

#include <QLineEdit>

#include "business/warehouses/dialogs/WarehouseDlgs.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"

using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;

namespace {

class WarehousesTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        GrantRights({"0001", "0701"});
        for (const char* code : {"03", "05"})
            Data().Execute(QStringLiteral("Insert Into GdLib(KNo,Na,Nt0) Values('%1','仓库%1','')")
                               .arg(QLatin1String(code)));
        Data().Execute(
            QStringLiteral("Insert Into P3(YW,GNO,CNO,KNO,F,MY) "
                           "Values('0','000009','03','1-1',1,5)"));
        Data().Execute(QStringLiteral("Insert Into BenToZw(CNO,KNO,MY) Values('03','1-2',7)"));
    }
    QStringList Codes() { return Column(QStringLiteral("Select KNo From GdLib Order By KNo")); }
    QStringList Uses(const QString& code) {
        return {DataText(QStringLiteral("Select Count(*) From P3 Where CNo='%1'").arg(code)),
                DataText(QStringLiteral("Select Count(*) From BenToZw Where CNo='%1'").arg(code))};
    }
    static WarehouseRecord Record(const QString& code, const QString& name) {
        WarehouseRecord record;
        record.m_sCode = code;
        record.m_sName = name;
        record.m_notes << QString();
        return record;
    }
    static void Retype(QWidget* dialog, int id, const QString& text) {
        qobject_cast<QLineEdit*>(Control(dialog, id))->clear();
        TypeInto(dialog, id, text);
    }
};

TEST_F(WarehousesTest, RenamingCarriesTheCodeWholeOrNotAtAll) {
    WarehouseRecord old = Record(QStringLiteral("03"), QStringLiteral("仓库03"));
    ASSERT_TRUE(LoadWarehouse(old, 1, Data()));
    // Onto an existing code: refused, nothing touched.
    EXPECT_EQ(ModifyWarehouse(old, Record(QStringLiteral("05"), QStringLiteral("x")), Data()), 0);
    EXPECT_EQ(Uses(QStringLiteral("03")), QStringList({"1", "1"}));
    // A name the column cannot hold fails the last statement: the code stays everywhere.
    EXPECT_THROW(
        ModifyWarehouse(old, Record(QStringLiteral("07"), QString(40, QChar(0x4ED3))), Data()),
        platform::db::DbException);
    EXPECT_EQ(Codes(), QStringList({"01", "02", "03", "05"}));
    EXPECT_EQ(Uses(QStringLiteral("03")), QStringList({"1", "1"}));
    ASSERT_EQ(ModifyWarehouse(old, Record(QStringLiteral("07"), QStringLiteral("新'仓")), Data()),
              1);
    EXPECT_EQ(Uses(QStringLiteral("07")), QStringList({"1", "1"}));
    EXPECT_EQ(DataText(QStringLiteral("Select RTrim(Na) From GdLib Where KNo='07'")),
              QStringLiteral("新'仓"));
    EXPECT_EQ(WarehouseRow(QStringLiteral("07"), Data()), 3);
    EXPECT_EQ(WarehouseRow(QStringLiteral("00"), Data()), -1);
}

TEST_F(WarehousesTest, AnInsertTheEngineRefusesIsAnErrorNotASuccess) {
    EXPECT_THROW(InsertWarehouse(Record(QStringLiteral("09"), QString(40, QChar(0x4ED3))), Data()),
                 platform::db::DbException);
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From GdLib Where KNo='09'")), 0);
    EXPECT_EQ(InsertWarehouse(Record(QStringLiteral("05"), QStringLiteral("y")), Data()), 0);
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From GdLib Where KNo='05'")), 1);
    WarehouseRecordArray records;
    LoadWarehouses(records, 0, Data());
    EXPECT_EQ(NextWarehouseCode(records), QStringLiteral("06"));
    records.append(Record(QStringLiteral("99"), {}));
    EXPECT_EQ(NextWarehouseCode(records), QStringLiteral("00"));
}

TEST_F(WarehousesTest, TheEditDialogChecksTheCodeRangeAndDuplicates) {
    CWarehouseListDlg dialog(&Data(), QStringLiteral("03"), 0);
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("business-warehouses-916"));
    WithModalDialogs([&] { PressListKey(dialog.GetList(), Qt::Key_N, Qt::ControlModifier); },
                     {[&](QWidget* edit) {
                         EXPECT_EQ(edit->windowTitle(), QStringLiteral("新增仓库"));
                         EXPECT_EQ(Control(edit, 1001)->property("text").toString(),
                                   QStringLiteral("06"));
                         ExpectScreenshot(edit, QStringLiteral("business-warehouses-915"));
                         TypeInto(edit, 1003, QStringLiteral("七号"));
                         for (const char* code : {"0", "00"}) {
                             Retype(edit, 1001, QLatin1String(code));
                             ClickButton(edit, 1);
                         }
                         Retype(edit, 1001, QStringLiteral("7"));
                         ClickButton(edit, 1);
                     }});
    const QString range = QStringLiteral("代码的范围应在01至99之间，请重新给定代码！");
    EXPECT_EQ(messages.Texts(), QStringList({range, range}));
    EXPECT_EQ(Codes(), QStringList({"01", "02", "03", "05", "07"}));
    // Renaming 03 to the existing 05 is refused and touches nothing.
    ClickRow(dialog.GetList(), 2);
    messages.Clear();
    WithModalDialogs([&] { PressListKey(dialog.GetList(), Qt::Key_M, Qt::ControlModifier); },
                     {[&](QWidget* edit) {
                         EXPECT_EQ(edit->windowTitle(), QStringLiteral("修改仓库属性"));
                         Retype(edit, 1001, QStringLiteral("05"));
                         ClickButton(edit, 1);
                         Retype(edit, 1001, QStringLiteral("8"));
                         ClickButton(edit, 1);
                     }});
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("该代码对应的仓库已存在，请重新给定代码！")});
    EXPECT_EQ(Uses(QStringLiteral("08")), QStringList({"1", "1"}));
    EXPECT_EQ(LogNotes(),
              QStringList({QStringLiteral("增加：07"), QStringLiteral("修改：03->08")}));
}

TEST_F(WarehousesTest, DeletingAsksAndKeepsAUsedWarehouse) {
    CWarehouseListDlg dialog(&Data(), {}, 0);
    ShowActive(&dialog);
    for (const char* code : {"03", "05"}) dialog.GetList().SelectItemByText(QLatin1String(code));
    messages.Answer(IDNO);
    PressListKey(dialog.GetList(), Qt::Key_Delete);
    EXPECT_EQ(Codes().size(), 4);
    messages.Answer(IDYES).Answer(IDOK);
    PressListKey(dialog.GetList(), Qt::Key_Delete);
    EXPECT_EQ(Codes(), QStringList({"01", "02", "03"}));
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("03：该代码对应的仓库本年度内已发生业务或有余额，不能删除！"));
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("删除：05")});
}

TEST_F(WarehousesTest, PastedWarehousesGetCodesAfterTheHighest) {
    CWarehouseListDlg dialog(&Data(), {}, 0);
    ShowActive(&dialog);
    for (const char* code : {"01", "02"}) dialog.GetList().SelectItemByText(QLatin1String(code));
    PressListKey(dialog.GetList(), Qt::Key_C, Qt::ControlModifier);
    PressListKey(dialog.GetList(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Codes(), QStringList({"01", "02", "03", "05", "06", "07"}));
    EXPECT_EQ(DataText(QStringLiteral("Select RTrim(Nt0) From GdLib Where KNo='07'")),
              QStringLiteral("西区"));
    EXPECT_EQ(LogNotes(), QStringList{QStringLiteral("复制：06 07")});
}

TEST_F(WarehousesTest, ChooseModeOneReturnsTheSelectedCodeAndTheRightGatesEditing) {
    CWarehouseListDlg dialog(&Data(), QStringLiteral("05"), 1);
    ShowActive(&dialog);
    GrantRights({"0001"});
    EXPECT_FALSE(dialog.GetList().IsCommandEnabled(ui::ID_LIST_NEW));
    PressListKey(dialog.GetList(), Qt::Key_Delete);
    EXPECT_EQ(Codes().size(), 4);
    PressEnter(&dialog);  // the chooser has no OK button: Enter takes the selected row
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.GetCode(), QStringLiteral("05"));
}

// Adding, changing and deleting with the disk failing at each write, sync and truncate, full or
// with an I/O error (the last sync comes after the journal is finished, the change made): the
// message says what the file holds, a stored change counts as done (the edit dialog closes, the
// log notes it), and the list shows the file's warehouses.
TEST_F(WarehousesTest, ChangesTheDiskFailsUnderSayWhatTheFileHolds) {
    using namespace platform::db::test;
    auto disk = std::make_unique<FailingDisk>();
    data = platform::db::Database::Open(DataFilePath());
    auto dialog = std::make_unique<CWarehouseListDlg>(&Data(), QString(), 0);
    ShowActive(dialog.get());
    CWarehouseListCtrl& list = dialog->GetList();
    // Opens the dialog with Ctrl+N (new) or Ctrl+M (modify), types the name, confirms, and
    // cancels the dialog when it stays open.
    const auto edit = [&](int command, const QString& code, const QString& name) {
        const Qt::Key key = command == ui::ID_LIST_NEW ? Qt::Key_N : Qt::Key_M;
        WithModalDialog([&] { PressListKey(list, key, Qt::ControlModifier); },
                        [&](QWidget* editDialog) {
                            Retype(editDialog, 1001, code);
                            Retype(editDialog, 1003, name);
                            ClickButton(editDialog, 1);
                            if (editDialog->isVisible()) ClickButton(editDialog, 2);
                        });
    };
    const struct {
        const char* name;
        std::function<void()> command;
        QStringList made;  // the warehouses after the change
        QString log;
    } commands[] = {
        {"add",
         [&] { edit(ui::ID_LIST_NEW, QStringLiteral("07"), QStringLiteral("七号")); },
         {"01", "02", "03", "05", "07"},
         QStringLiteral("增加：07")},
        {"change",
         [&] {
             ClickRow(list, 2);
             edit(ui::ID_LIST_MODIFY, QStringLiteral("08"), QStringLiteral("八号"));
         },
         {"01", "02", "05", "08"},
         QStringLiteral("修改：03->08")},
        {"delete",
         [&] {
             ClickRow(list, 3);
             messages.Answer(IDYES);
             PressListKey(list, Qt::Key_Delete);
         },
         {"01", "02", "03"},
         QStringLiteral("删除：05")},
    };
    const QStringList before{"01", "02", "03", "05"};
    const auto listed = [&] {
        QStringList codes;
        for (int row = 0; row < list.GetItemCount(); ++row) codes << list.GetItemText(row, 0);
        return codes;
    };
    // The warehouses in the file, as a second connection finds them.
    const auto inFile = [&] {
        auto reader = platform::db::Database::Open(DataFilePath());
        QStringList codes;
        platform::db::Recordset rows(*reader, QStringLiteral("Select KNo From GdLib Order By KNo"));
        for (; !rows.IsEOF(); rows.MoveNext()) codes << rows.GetText(0);
        return codes;
    };
    bool sawStored = false;
    qsizetype logged = 0;
    QStringList waiting;  // the note of the run before that the log did not take
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const auto reset = [&] {
            Data().Execute(QStringLiteral("Delete From GdLib Where KNo Not In ('01','02')"));
            Data().Execute(QStringLiteral("Update P3 Set CNo='03'"));
            Data().Execute(QStringLiteral("Update BenToZw Set CNo='03'"));
            for (const char* code : {"03", "05"})
                Data().Execute(
                    QStringLiteral("Insert Into GdLib(KNo,Na,Nt0) Values('%1','仓库%1','')")
                        .arg(QLatin1String(code)));
            list.Fill();
            ASSERT_EQ(listed(), before);
            // The row of a change the log did not take in the run before (a fault on the log, a
            // disk still full) goes in as the work ends, once: each run starts with none waiting.
            const qsizetype ended = LogNotes().size();
            app.LogEndOfWork(QString());
            app.LogStartOfWork(QStringLiteral("()"));
            EXPECT_EQ(LogNotes().mid(ended), waiting);
            waiting.clear();
            messages.Clear();
            logged = LogNotes().size();
        };
        const auto made = [&] {
            EXPECT_EQ(inFile(), command.made);
            EXPECT_EQ(listed(), command.made);
        };
        const auto check = [&](FailingDisk::Fault fault) {
            const QStringList texts =
                WithoutLogNote(messages.Texts()).filter(QStringLiteral("数据文件"));
            ASSERT_EQ(texts.size(), 1) << messages.Texts().join(u'|').toStdString();
            const QStringList codes = inFile();
            switch (ToldOfFailedRun(texts.front(), fault)) {
                case Told::Stored:
                    made();
                    // A disk still full takes no log row either: the row waits.
                    EXPECT_EQ(LogNotes().mid(logged), fault == FailingDisk::Fault::Full
                                                          ? QStringList()
                                                          : QStringList{command.log});
                    if (fault == FailingDisk::Fault::Full) waiting = {command.log};
                    sawStored = true;
                    break;
                case Told::NotStored:
                    EXPECT_EQ(codes, before);
                    EXPECT_EQ(listed(), before);
                    break;
                default:
                    break;
            }
        };
        const int failedRuns = FailEachCall(*disk, reset, command.command, check, [&] {
            made();
            waiting = {command.log};
        });
        EXPECT_GT(failedRuns, 0);
    }
    EXPECT_TRUE(sawStored) << "no fault came after a change was made";
    dialog.reset();
    data.reset();
    disk.reset();
    data = platform::db::Database::Open(DataFilePath());
}

}  // namespace

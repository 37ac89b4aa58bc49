// Form-structure files through the template list of the test module: export of the selected
// forms, import with its questions (overwrite, copy, skip), the temporary database's life, the
// remembered paths and the refusal of files of another product or year.

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include "core/data/ParamRow.h"
#include "forms/FormsCommands.h"
#include "forms/templatelist/QvTemplateList.h"
#include "platform/app/MessageCodes.h"
#include "platform/io/BackupMedium.h"
#include "shell/backup/QvMDBBak.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/DialogDriving.h"
#include "ui/print/CPrintStyle.h"

using namespace platform::app;

namespace {

// Runs the structure export and import commands on a list control and checks the messages, the
// file on disk and the stored rows. StoreForm seeds a layout with its print style, Select picks
// list rows, RunWithFile runs a command and answers its file dialog, and Stored condenses a form's
// rows into one comparable string. WriteFile builds a file directly when its header or content
// must differ from an export. From SetUp to TearDown the module uses this fixture's list and
// TMPDIR points into the test folder. Answers to questions are queued before the command that asks
// them.
class FormStructureFilesTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        // The temporary database goes to the temporary folder: one of this test's own.
        oldTemp = qgetenv("TMPDIR");
        // Setting the variable does not create the folder, so it is made first.
        QDir().mkpath(app.Folder() + QStringLiteral("/tmp"));
        qputenv("TMPDIR", (app.Folder() + QStringLiteral("/tmp")).toLocal8Bit());
        list = std::make_unique<CQvTemplateList>();
        list->Create(nullptr, 1);
        // The module is pointed at this list before the refresh, and TearDown has to undo it
        // before the list dies.
        Module().SetTemplateList(list.get());
        list->RefreshList();
    }
    void TearDown() override {
        // The module gets its own list back before the reset below; the other order would leave it
        // holding a pointer to a destroyed list.
        Module().SetTemplateList(&Module().list);
        list.reset();
        // The environment belongs to the whole process, so a changed TMPDIR would reach the tests
        // that run afterwards.
        qputenv("TMPDIR", oldTemp);
        FormsFixture::TearDown();
    }

    // Takes the database as a parameter so that the same layout can go into the test's own
    // database or into the temporary one behind a file. The left margin is stored with the print
    // style, not the layout, so a distinct value per form shows that the style travelled with it.
    static void StoreForm(platform::db::Database& database, int flag, int form,
                          const QString& title, int left, int open = 1) {
        CFormStructure layout;
        layout.SetKey(&database, flag, form);
        layout.SetStoredTitle(title);
        layout.m_nOpen = open;
        layout.m_nTopNum = 1;
        // Two columns are written, which Stored later reports as "cols2".
        layout.m_columns.Add(Column(101, 1010, 2, QStringLiteral("金额/NUMBER/RIGHT/0/")));
        layout.m_columns.Add(Column(102, 808, 0, QStringLiteral("摘要/STRING/LEFT/0/")));
        layout.SaveAll();
        CPrintStyle style;
        style.PageLeft = left;
        style.Save(database, flag, QString::number(form));
    }
    // Gives "-" when QvFormList has no row for the form; otherwise title, open flag, column count
    // and left margin, for example "记账凭证 open1 cols2 left111". One comparison thus covers the list
    // row, the formula rows and the print style.
    QString Stored(int flag, int form) {
        const QString where = QStringLiteral(" Where nFlag=%1 And nForm=%2").arg(flag).arg(form);
        if (Count(QStringLiteral("Select Count(*) From QvFormList") + where) == 0) return "-";
        CPrintStyle style;
        style.Load(Db(), flag, QString::number(form));
        return QStringLiteral("%1 open%2 cols%3 left%4")
            .arg(QuerySingleText(Db(), "Select Trim(sFna) From QvFormList" + where))
            .arg(Count("Select nOpen*1 From QvFormList" + where))
            .arg(Count("Select Count(*) From QvFormFormula" + where))
            .arg(style.PageLeft);
    }
    void Select(std::initializer_list<int> rows) {
        // Clearing first makes the selection exactly the given rows, whatever an earlier command
        // left selected.
        list->DeselectAllItems();
        for (int row : rows) list->SetItemSelected(row, true);
    }
    // Runs the command and answers its file dialog with the path; the dialog's proposal (folder
    // and name) comes back.
    QString RunWithFile(int command, const QString& path) {
        // Stays empty if the handler below stops at a failed assertion, because ASSERT leaves just
        // the lambda and not the test.
        QString proposal;
        WithModalDialog([&] { list->SendCommand(command); },
                        [&](QWidget* modal) {
                            auto* files = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(files, nullptr);
                            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                            ASSERT_NE(name, nullptr);
                            // Read before the next line overwrites the name, since this is the
                            // command's own suggestion.
                            proposal = files->directory().absolutePath() + u'/' + name->text();
                            name->setText(path);
                            files->selectFile(path);
                            // done is protected in QFileDialog but public in QDialog, hence the
                            // cast. Ending the dialog this way bypasses the checks in
                            // QFileDialog's accept, such as the one for an existing file, so a
                            // path can be answered whether or not the file is there.
                            static_cast<QDialog*>(files)->done(QDialog::Accepted);
                        });
        return proposal;
    }
    QString FilePath(const QString& name) const { return app.Folder() + u'/' + name; }
    QString TempPath() const { return CQvTemplateList::TempDatabasePath(); }
    // Reads the path kept under 9009; number 10 holds the last export and 11 the last import, so
    // the two commands remember separately.
    QString Remembered(int which) {
        return CParamRow(app.GetParamDatabase()).GetValueByName(9009, which, "文档结构文件");
    }
    // Writes a file of the given forms as another program would, with a header of its own.
    void WriteFile(const QString& path, const std::function<void(platform::db::Database&)>& fill,
                   int productDelta = 0, int yearDelta = 0) {
        std::unique_ptr<platform::db::Database> temp;
        ASSERT_TRUE(list->CreateTempDatabase(temp));
        fill(*temp);
        CQvMDBBak archive(temp.get());
        // The deltas shift the header away from the one an export would carry: 0 and 0 leave it
        // acceptable, while a year delta of 1 turns 2007 into 2008.
        archive.m_productNo += productDelta;
        archive.m_year += yearDelta;
        ASSERT_TRUE(archive.SaveToFile(path));
        // The database is closed before its file is deleted, and the deletion matters to the
        // caller: a file left at the temporary path makes a following export fail.
        temp->Close();
        list->DeleteTempDatabase();
    }

    std::unique_ptr<CQvTemplateList> list;
    QByteArray oldTemp;
};

TEST_F(FormStructureFilesTest, ExportWithoutStoredLayoutWritesNothingAndALeftoverFailsOnce) {
    const QString path = FilePath("导出.kvdtempl");
    Select({0, 1});
    ASSERT_TRUE(list->IsCommandEnabled(forms::ID_EXPORT_STRUCTURE));
    ASSERT_TRUE(list->IsCommandEnabled(forms::ID_IMPORT_STRUCTURE));
    const QString proposal = RunWithFile(forms::ID_EXPORT_STRUCTURE, path);
    // With no path remembered yet, the proposal falls back to the backup medium's folder and a
    // name made from the unit name.
    EXPECT_EQ(proposal, QDir::cleanPath(platform::io::BackupMediumFolder()) + u'/' +
                            app.GetSession().GetUnitName() + "文档结构.kvdtempl");
    EXPECT_EQ(messages.Texts(), QStringList{"没有卸出文档结构！"});
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(TempPath()));
    // The chosen path is remembered even though the export ended without a file.
    EXPECT_EQ(Remembered(10), path);

    // A temporary file left over by an interrupted run: the first attempt fails and removes it.
    StoreForm(Db(), 201, 1, "凭证查询", 321);
    // An empty file is enough to play the leftover, since its mere presence at the temporary path
    // makes the creation fail.
    QFile leftover(TempPath());
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    messages.Clear();
    Select({1});
    EXPECT_EQ(RunWithFile(forms::ID_EXPORT_STRUCTURE, path),
              FilePath(app.GetSession().GetUnitName() + "文档结构.kvdtempl"));  // the last folder
    EXPECT_EQ(messages.Texts(), QStringList{"建立临时数据库“" + TempPath() + "”失败！"});
    EXPECT_FALSE(QFile::exists(path));
    // The failed attempt has cleared the path, which is why the same command succeeds below
    // without further preparation.
    EXPECT_FALSE(QFile::exists(TempPath()));

    messages.Clear();
    Select({1});
    RunWithFile(forms::ID_EXPORT_STRUCTURE, path);
    EXPECT_EQ(messages.Texts(), QStringList{"已成功地将文档结构卸出到文件：" + path + "！"});
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(TempPath()));
}

TEST_F(FormStructureFilesTest, ImportingTwiceAsCopiesNumbersOnAndCancelSkipsOneForm) {
    const QString path = FilePath("两张.kvdtempl");
    // Both forms are stored with open flag 0, so the "open1" expected of the copies below comes
    // from the import and not from the file.
    StoreForm(Db(), 201, 0, "记账凭证", 111, 0);
    StoreForm(Db(), 201, 1, "凭证查询", 222, 0);
    Select({0, 1});
    RunWithFile(forms::ID_EXPORT_STRUCTURE, path);
    ASSERT_TRUE(QFile::exists(path));

    for (int round = 0; round < 2; ++round) {
        messages.Clear();
        // One IDNO for each of the two forms in the file; No means import as a copy under a new
        // number.
        messages.Answer(IDNO).Answer(IDNO);
        const QString proposal = RunWithFile(forms::ID_IMPORT_STRUCTURE, path);
        // The export above has already remembered this path under its own number, yet the first
        // import still proposes the default. From the second round the whole path comes back,
        // whereas an export reuses just the folder.
        if (round == 0)
            EXPECT_EQ(proposal, QDir::cleanPath(platform::io::BackupMediumFolder()) + u'/' +
                                    app.GetSession().GetUnitName() + "文档结构.kvdtempl");
        else
            EXPECT_EQ(proposal, path);  // the last imported file
        EXPECT_EQ(messages.Texts(), (QStringList{"记账凭证\n\n　　已存在，覆盖吗？",
                                                 "凭证查询\n\n　　已存在，覆盖吗？",
                                                 "已成功地从文件：" + path + "中载入文档结构！"}));
    }
    // Copies take the next numbers after the existing ones: 0 and 1 are in use, so the first round
    // fills 2 and 3 and the second 4 and 5.
    EXPECT_EQ(Stored(201, 2), "记账凭证 open1 cols2 left111");
    EXPECT_EQ(Stored(201, 3), "凭证查询 open1 cols2 left222");
    EXPECT_EQ(Stored(201, 4), "记账凭证 open1 cols2 left111");
    EXPECT_EQ(Stored(201, 5), "凭证查询 open1 cols2 left222");
    EXPECT_EQ(list->GetItemCount(), 7);
    EXPECT_FALSE(QFile::exists(TempPath()));
    EXPECT_EQ(Remembered(11), path);

    // Cancel skips the form asked about; the next one is still asked and copied.
    messages.Clear();
    messages.Answer(IDCANCEL).Answer(IDNO);
    RunWithFile(forms::ID_IMPORT_STRUCTURE, path);
    // The skipped form uses up no number: the second form of the file gets 6, and 7 stays free.
    EXPECT_EQ(Stored(201, 6), "凭证查询 open1 cols2 left222");
    EXPECT_EQ(Stored(201, 7), "-");
}

TEST_F(FormStructureFilesTest, OverwritingReplacesTheFormInOneTransaction) {
    const QString path = FilePath("覆盖.kvdtempl");
    StoreForm(Db(), 201, 1, "凭证查询", 321, 1);
    Select({1});
    RunWithFile(forms::ID_EXPORT_STRUCTURE, path);
    ASSERT_TRUE(QFile::exists(path));
    messages.Clear();
    // The form changes locally after the export.
    CFormStructure::DeleteForm(201, 1, &Db());
    // The local version differs from the exported one in title and margin, and the next line
    // removes one of its columns, so Stored tells the two apart in each of those parts.
    StoreForm(Db(), 201, 1, "本地的", 500, 1);
    Db().Execute("Delete From QvFormFormula Where nFlag=201 And nForm=1 And nCol=1");

    // Writing the columns fails: the old layout stays whole.
    Db().Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON QvFormFormula BEGIN "
        "SELECT RAISE(ABORT,'refused'); END");
    // The trigger was created after the local form was stored, because it would have refused those
    // inserts too. It blocks inserts but not deletions, so the old columns can survive the import
    // only if the whole replacement is rolled back.
    messages.Answer(IDYES);
    RunWithFile(forms::ID_IMPORT_STRUCTURE, path);
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts()[0], "凭证查询\n\n　　已存在，覆盖吗？");
    EXPECT_EQ(messages.Shown()[1].icon, MB_ICONSTOP);
    // Title, the single column and margin 500 are all still the local ones, so neither the list
    // row nor the print style was replaced ahead of the columns.
    EXPECT_EQ(Stored(201, 1), "本地的 open1 cols1 left500");
    EXPECT_FALSE(QFile::exists(TempPath()));

    Db().Execute("DROP TRIGGER refuse");
    messages.Clear();
    messages.Answer(IDYES);
    RunWithFile(forms::ID_IMPORT_STRUCTURE, path);
    // Form 1 is the module's registered entry: its stored layout is not a listed variant.
    EXPECT_EQ(Stored(201, 1), "凭证查询 open0 cols2 left321");
    EXPECT_EQ(messages.Texts().last(), "已成功地从文件：" + path + "中载入文档结构！");
}

TEST_F(FormStructureFilesTest, FormsOfUnlistedTemplatesKeepTheirNumbersAndForeignFilesAreRefused) {
    const QString path = FilePath("外来.kvdtempl");
    auto fill = [](platform::db::Database& database) {
        // Flag 299 is not among the listed templates; the form arrives as number 7 without a
        // question and keeps its open flag of 0.
        StoreForm(database, 299, 7, "别的模块的表", 77, 0);
    };
    WriteFile(path, fill);
    RunWithFile(forms::ID_IMPORT_STRUCTURE, path);
    EXPECT_EQ(messages.Texts(), QStringList{"已成功地从文件：" + path + "中载入文档结构！"});
    EXPECT_EQ(Stored(299, 7), "别的模块的表 open0 cols2 left77");

    // Another data year and another product: said, nothing imported.
    Db().Execute("Delete From QvFormList Where nFlag=299");
    const QString otherYear = FilePath("2008.kvdtempl");
    WriteFile(otherYear, fill, 0, 1);
    messages.Clear();
    RunWithFile(forms::ID_IMPORT_STRUCTURE, otherYear);
    EXPECT_EQ(messages.Texts(),
              QStringList{"文件：" + otherYear +
                          "\n\n　　是2008年度的文档结构文件，与当前年度数据文件（2007年度）不符，"
                          "不能载入！"});
    const QString otherProduct = FilePath("别的产品.kvdtempl");
    WriteFile(otherProduct, fill, 1, 0);
    messages.Clear();
    RunWithFile(forms::ID_IMPORT_STRUCTURE, otherProduct);
    EXPECT_EQ(messages.Texts(), QStringList{"文件：" + otherProduct +
                                            "\n\n　　不是本产品的文档结构文件，不能载入！"});
    // Checked after both refusals, as either file would have brought form 7 back.
    EXPECT_EQ(Stored(299, 7), "-");
    EXPECT_FALSE(QFile::exists(TempPath()));

    // A file without forms.
    const QString empty = FilePath("空.kvdtempl");
    // The header is left matching, so the file passes the product and year checks and is turned
    // down just for having no forms.
    WriteFile(empty, [](platform::db::Database&) {});
    messages.Clear();
    RunWithFile(forms::ID_IMPORT_STRUCTURE, empty);
    EXPECT_EQ(messages.Texts(), QStringList{"没有可载入的文档结构！"});
}

}  // namespace

// Dialog 795: one SQL statement on the open year data file, committed or rolled back after it
// ran; Selects show their rows; scripts are read from and saved to ".sql" files.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/app/Message.h"
#include "platform/io/Gbk.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "shell/sql/SqlRowsModel.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"

namespace {

using platform::app::IDNO;
using platform::app::IDYES;
using platform::app::MB_ICONQUESTION;
using platform::app::MB_ICONSTOP;

class SqlMaintenanceDlgTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        dialog = std::make_unique<CSqlMaintenanceDlg>(app.GetDataFileDatabase());
        ShowActive(dialog.get());
    }

    void Run(const QString& sql) {
        Edit()->setPlainText(sql);
        ClickButton(dialog.get(), 1);
    }
    QPlainTextEdit* Edit() {
        return qobject_cast<QPlainTextEdit*>(Control(dialog.get(), CSqlMaintenanceDlg::kSqlEdit));
    }
    QString Name102() { return Text(QStringLiteral("Select RTrim(NA) From OPR Where OPNO='102'")); }

    // Runs the button and answers the file dialog it opens: checks the proposed name, then
    // chooses the path.
    void ChooseFile(int button, const QString& path) {
        WithModalDialog([&] { ClickButton(dialog.get(), button); },
                        [&](QWidget* modal) {
                            auto* files = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(files, nullptr);
                            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                            ASSERT_NE(name, nullptr);
                            EXPECT_EQ(name->text(), QStringLiteral("××单位"));
                            name->setText(path);
                            static_cast<QDialog*>(files)->done(QDialog::Accepted);
                        });
    }

    std::unique_ptr<CSqlMaintenanceDlg> dialog;
};

TEST_F(SqlMaintenanceDlgTest, AChangeIsCommittedOnlyWhenTheUserSaysYes) {
    messages.Answer(IDNO);
    Run(QStringLiteral("Update OPR Set NA='改名' Where OPNO='102'"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("SQL语句处理完毕！提交吗？"));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONQUESTION);
    EXPECT_EQ(Name102(), QStringLiteral("×××"));
    EXPECT_EQ(Db().TransDepth(), 0);
    EXPECT_TRUE(dialog->isVisible());

    messages.Answer(IDYES);
    ClickButton(dialog.get(), 1);
    EXPECT_EQ(Name102(), QStringLiteral("改名"));
    EXPECT_EQ(Db().TransDepth(), 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SqlMaintenanceDlgTest, AStatementTheEngineRefusesShowsItsErrorAndChangesNothing) {
    const QString refused[] = {
        QStringLiteral("Update Nowhere Set NA='x'"),
        QStringLiteral("Update OPR Set NA='名字太长了的操作员' Where OPNO='102'"),  // > CHAR(8)
        QStringLiteral("Delete From OPR Where OPNO='102' Or Nonsense"),
        QString(),
    };
    for (const QString& sql : refused) {
        messages.Clear();
        Run(sql);
        ASSERT_EQ(messages.Shown().size(), 1u) << sql.toStdString();
        EXPECT_FALSE(messages.Shown()[0].text.isEmpty());
        EXPECT_NE(messages.Shown()[0].text, QStringLiteral("SQL语句处理完毕！提交吗？"));
        EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
        EXPECT_EQ(Name102(), QStringLiteral("×××"));
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR")), 2);
        EXPECT_EQ(Db().TransDepth(), 0);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(SqlMaintenanceDlgTest, ASelectShowsItsRowsWithoutAsking) {
    Run(QStringLiteral("  select OPNO, RTrim(NA) From OPR Order By OPNO"));
    EXPECT_TRUE(messages.Shown().empty());
    const CSqlRowsModel& rows = dialog->GetRows();
    ASSERT_EQ(rows.rowCount(), 2);
    ASSERT_EQ(rows.columnCount(), 2);
    EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), QStringLiteral("OPNO"));
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Expr1001"));
    EXPECT_EQ(rows.data(rows.index(0, 0)).toString(), QStringLiteral("101"));
    EXPECT_EQ(rows.data(rows.index(1, 1)).toString(), QStringLiteral("×××"));

    // The next statement runs with the query ended, and a changing one empties the rows.
    messages.Answer(IDYES);
    Run(QStringLiteral("Delete From OPR Where OPNO='102'"));
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From OPR")), 1);

    Run(QStringLiteral("Select * From Nowhere"));
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[1].icon, MB_ICONSTOP);
}

TEST_F(SqlMaintenanceDlgTest, ScriptsAreSavedAndReadAsGbkFilesProposingTheUnitName) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("脚本.sql"));
    Edit()->setPlainText(QStringLiteral("Update OPR\nSet NA='甲'"));
    ChooseFile(CSqlMaintenanceDlg::kSaveButton, path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), platform::io::ToGbk(QStringLiteral("Update OPR\r\nSet NA='甲'")));

    Edit()->setPlainText(QStringLiteral("something else"));
    ChooseFile(CSqlMaintenanceDlg::kReadButton, path);
    EXPECT_EQ(Edit()->toPlainText(), QStringLiteral("Update OPR\nSet NA='甲'"));
    EXPECT_EQ(dialog->focusWidget(), Edit());
}

TEST_F(SqlMaintenanceDlgTest, SavingAnEmptyStatementOpensNoFileDialog) {
    bool dialogShown = false;
    QTimer guard;  // closes a file dialog that should not be there, so the test cannot hang
    guard.setInterval(50);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != dialog.get()) {
            dialogShown = true;
            modal->close();
        }
    });
    guard.start();
    Edit()->clear();
    ClickButton(dialog.get(), CSqlMaintenanceDlg::kSaveButton);
    QTest::qWait(120);
    EXPECT_FALSE(dialogShown);
}

}  // namespace

// File dialog 806: the file chosen in the list is tried at once, its operators are offered, and
// OK logs in with the password and format checks of the login.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include "platform/app/Message.h"
#include "shell/login/QvzwFileDlg.h"
#include "tests/shell/login/LoginFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// Each test makes its year files first and then calls Open, because the lookup helpers and
// ClickFile dereference the dialog that Open creates. Files are chosen through the real list view,
// OK is pressed by calling accept directly, and refusals are read from messages. What a login
// produced is then read from the session the dialog carries.
class QvzwFileDlgTest : public LoginFixture {
protected:
    void Open(const QString& operatorNo, const QString& path) {
        // The unique_ptr owns the dialog, so opening again would destroy the previous one together
        // with its session.
        dialog =
            std::make_unique<CQvzwFileDlg>(operatorNo, true, QStringLiteral("kvd"), path, 6,
                                           QStringLiteral("Qelmar财务数据文件(*.kvd)|*.kvd||"));
        ShowActive(dialog.get());
    }
    QComboBox* Operators() const {
        // The cast gives null if the control is of another class, and callers use the result
        // unchecked.
        return qobject_cast<QComboBox*>(Control(dialog.get(), CQvzwFileDlg::kOperatorBox));
    }
    QString LabelText(int id) const {
        return qobject_cast<QLabel*>(Control(dialog.get(), id))->text();
    }
    QString FileNameBox() const {
        return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    }
    // Clicks the file in the dialog's list of the folder, once the list shows it.
    void ClickFile(const QString& path) {
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        const QString name = QFileInfo(path).fileName();
        QModelIndex item;
        // The file dialog fills its list asynchronously, so this runs repeatedly while events are
        // processed. It also stores the matching index in item; the wait ends on the first pass
        // that finds one, so the index is fresh when it is clicked.
        const auto shown = [&] {
            const QAbstractItemModel* model = list->model();
            // Rows are counted under the list's root index, which limits the search to the folder
            // on display.
            for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
                const QModelIndex at = model->index(row, 0, list->rootIndex());
                if (at.data().toString() == name) item = at;
            }
            return item.isValid();
        };
        // A fatal assertion leaves just this helper, not the calling test, which then goes on with
        // the old selection.
        ASSERT_TRUE(QTest::qWaitFor(shown, kEffectWaitMs)) << name.toStdString();
        // The click goes to viewport coordinates, so the row has to be scrolled into view before
        // its rectangle is taken.
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    }

    std::unique_ptr<CQvzwFileDlg> dialog;
};

}  // namespace

TEST_F(QvzwFileDlgTest, TheChosenFileShowsItsUnitYearAndOperators) {
    const QString path = MakeFile(QStringLiteral("甲/2007.kvd"), 2007, QStringLiteral("甲公司"));
    // Beside it a file that is no year data file and a copy whose name is no year.
    const QString notes = Root() + QStringLiteral("甲/notes.kvd");
    // Opening for writing creates an empty file, and the temporary QFile closes it at once.
    QFile(notes).open(QIODevice::WriteOnly);
    const QString copy = Root() + QStringLiteral("甲/2007a.kvd");
    // The copy has the same content as the accepted file, so its name 2007a alone can be the
    // reason for refusing it.
    QFile::copy(path, copy);
    const QString earlier = MakeFile(QStringLiteral("甲/2006.kvd"), 2006, QStringLiteral("甲公司"));
    Open(QString(), path);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打开Qelmar财务数据文件"));
    // The filter text ends in two bars, which must not produce a second, empty filter.
    EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Qelmar财务数据文件(*.kvd)")});
    EXPECT_TRUE(dialog->HasFile());
    EXPECT_EQ(LabelText(CQvzwFileDlg::kUnitName), QStringLiteral("甲公司"));
    EXPECT_EQ(LabelText(CQvzwFileDlg::kYear), QStringLiteral("2007"));
    EXPECT_EQ(LabelText(CQvzwFileDlg::kDate), QStringLiteral("2007 年 3 月 15 日"));
    ASSERT_EQ(Operators()->count(), 2);
    EXPECT_EQ(Operators()->itemText(0), QStringLiteral("101  管理员"));
    // No operator given: the second one.
    EXPECT_EQ(Operators()->currentIndex(), 1);
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->isReadOnly());

    // A file that is no year data file is refused silently; the previous one stays.
    for (const QString& refused : {notes, copy}) {
        ClickFile(refused);
        // The list selection has moved by now, but both the name box and the session must still
        // hold the earlier path.
        EXPECT_EQ(FileNameBox(), path);
        EXPECT_EQ(dialog->GetSession().GetFilePath(), path);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Another year's file is taken.
    ClickFile(earlier);
    EXPECT_EQ(FileNameBox(), earlier);
    EXPECT_EQ(LabelText(CQvzwFileDlg::kYear), QStringLiteral("2006"));
}

TEST_F(QvzwFileDlgTest, WithTheAdministratorAloneNoOperatorIsChosenAndOkSaysSo) {
    const QString path = MakeFile(QStringLiteral("甲/2007.kvd"), 2007, QStringLiteral("甲公司"));
    // With 102 gone there is no second operator to preselect, and the administrator is not taken
    // in its place, so the index is -1.
    Execute(path, QStringLiteral("Delete From OPR Where OPNO='102'"));
    Open(QString(), path);
    EXPECT_EQ(Operators()->currentIndex(), -1);
    dialog->accept();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("没有选择操作员！")});
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(QvzwFileDlgTest, OkLogsTheOperatorInAndTheBoxChoosesTheLoginDialogNextTime) {
    const QString path = MakeFile(QStringLiteral("甲/2007.kvd"), 2007, QStringLiteral("甲公司"));
    Execute(path, QStringLiteral("Update OPR Set PSD='pw' Where OPNO='101'"));
    Open(QStringLiteral("101"), path);
    EXPECT_EQ(Operators()->currentIndex(), 0);
    // The wrong password has the right length and differs in its last letter.
    TypeInto(dialog.get(), CQvzwFileDlg::kPasswordEdit, QStringLiteral("px"));
    dialog->accept();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("操作员口令不正确！")});
    EXPECT_TRUE(dialog->isVisible());

    // Emptied first, so that nothing of the failed attempt is left in front of the new password.
    qobject_cast<QLineEdit*>(Control(dialog.get(), CQvzwFileDlg::kPasswordEdit))->clear();
    TypeInto(dialog.get(), CQvzwFileDlg::kPasswordEdit, QStringLiteral("pw"));
    qobject_cast<QCheckBox*>(Control(dialog.get(), CQvzwFileDlg::kUseLoginDialogBox))
        ->setChecked(true);
    // The spy must be connected before accept, or the signal would already be gone.
    QSignalSpy selected(dialog.get(), &QFileDialog::fileSelected);
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Closed by the file dialog's own accept, which selects the file and says so.
    EXPECT_FALSE(dialog->isVisible());
    // Asserted, because taking the front of an empty spy is undefined.
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.front().front().toString(), path);
    EXPECT_EQ(dialog->selectedFiles(), QStringList{path});
    EXPECT_EQ(dialog->GetSession().GetFilePath(), path);
    EXPECT_EQ(dialog->GetSession().GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(dialog->GetSession().GetOpenMode(), 0);
    // The session keeps the path and the operator, but no open database is left in it.
    EXPECT_EQ(dialog->GetSession().GetDatabase(), nullptr);
}

TEST_F(QvzwFileDlgTest, WithoutAFileNothingCanBeChosenOrConfirmed) {
    Open(QString(), QString());
    EXPECT_FALSE(dialog->HasFile());
    EXPECT_FALSE(Operators()->isEnabled());
    EXPECT_FALSE(Control(dialog.get(), CQvzwFileDlg::kPasswordEdit)->isEnabled());
    // OK without a file neither closes the dialog nor shows a message.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(PlatformFileFilters, FiltersAreTakenPairByPair) {
    // The text alternates description and pattern. The first description already names its pattern
    // (*.kvd) and stays as it is; the second, 日志, names none, so " (*.slg)" is appended to it. The
    // closing bars add no entry.
    EXPECT_EQ(PlatformFileFilters(QStringLiteral("数据文件(*.kvd)|*.kvd|日志|*.slg||")),
              (QStringList{"数据文件(*.kvd)", "日志 (*.slg)"}));
    EXPECT_TRUE(PlatformFileFilters(QString()).isEmpty());
}

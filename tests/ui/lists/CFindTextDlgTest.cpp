// The find and replace dialog 851: prefilled texts, the recent-text histories of SysCsTab
// groups 1000 to 1002, the whole-match choice and what the view receives.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/support/DialogDriving.h"
#include "ui/lists/CFindTextDlg.h"

namespace {

using platform::db::Database;

class GridView : public CFindTextTarget {
public:
    QString selected;
    Database* database = nullptr;
    QString GetSelectedCellText() const override { return selected; }
    Database* GetFindDatabase() const override { return database; }
};

class FindTextDlg : public ::testing::Test {
protected:
    FindTextDlg() {
        database = Database::Create(path);
        database->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
        view.database = database.get();
    }
    // Confirms the dialog with the texts typed into its boxes (the replacement only when given).
    int Confirm(bool findMode, const QString& find, const QString& replacement = {},
                bool wholeMatch = false) {
        CFindTextDlg dialog(view, findMode);
        ShowActive(&dialog);
        // The box may open with the selected text or the most recent one, so it is emptied first
        // and the search is for the given text alone.
        Box(&dialog, 1000)->setEditText(QString());
        TypeInto(&dialog, 1000, find);
        if (!findMode) {
            Box(&dialog, 1001)->setEditText(QString());
            TypeInto(&dialog, 1001, replacement);
        }
        // Set on every run, because the choice is stored and a later dialog shows it again.
        SetWholeMatch(&dialog, wholeMatch);
        ClickButton(&dialog, 1);
        return dialog.result();
    }
    // Clicks the whole-match check box when it does not show the choice already.
    static void SetWholeMatch(const QWidget* dialog, bool on) {
        // A click toggles the box, so it is made only when the state differs. The ASSERT below
        // leaves just this helper on failure; the calling test goes on.
        if (WholeMatch(dialog)->isChecked() != on) ClickRadio(dialog, 1004);
        ASSERT_EQ(WholeMatch(dialog)->isChecked(), on);
    }
    static QCheckBox* WholeMatch(const QWidget* dialog) {
        return dialog->findChild<QCheckBox*>(QStringLiteral("1004"));
    }
    static QComboBox* Box(const QWidget* dialog, int id) {
        // Controls are looked up by object name, which is their number in decimal: 1000 is found
        // as "1000".
        return dialog->findChild<QComboBox*>(QString::number(id));
    }
    static QStringList Entries(const QWidget* dialog, int id) {
        QStringList entries;
        for (int i = 0; i < Box(dialog, id)->count(); ++i) entries << Box(dialog, id)->itemText(i);
        return entries;
    }
    // The stored texts of a group, most recent first.
    QStringList Stored(int group) const {
        QStringList texts;
        // The recordset lives only as long as the loop, so it is gone before a test resets the
        // database. The lowest CsN comes first and is the newest text.
        for (platform::db::Recordset rows(
                 *database,
                 QStringLiteral("Select CsVal From SysCsTab Where Cs=%1 Order By CsN").arg(group));
             !rows.IsEOF(); rows.MoveNext()) {
            texts << rows.GetText(0);
        }
        return texts;
    }

    // The member order matters: path is built from dir, and destruction runs backwards, so the
    // database goes before its directory is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("2024.kvd"));
    std::unique_ptr<Database> database;
    GridView view;
};

TEST_F(FindTextDlg, FindModeHandsTheTextToTheViewAndRemembersIt) {
    view.selected = QStringLiteral("现金");
    CFindTextDlg dialog(view, true);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("查找"));
    EXPECT_EQ(Box(&dialog, 1000)->currentText(), QStringLiteral("现金"));
    // Find mode hides these two controls but still creates them; the lookups need them to exist.
    EXPECT_FALSE(Box(&dialog, 1001)->isVisible());
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("1005"))->isVisible());
    SetWholeMatch(&dialog, true);
    ClickButton(&dialog, 1);
    EXPECT_EQ(dialog.result(), platform::app::IDOK);
    EXPECT_EQ(view.m_sFindText, QStringLiteral("现金"));
    EXPECT_TRUE(view.m_bWholeMatch);
    EXPECT_EQ(Stored(1000), QStringList{QStringLiteral("现金")});
    // Group 1003 keeps the whole-match choice as the text 1 or 0.
    EXPECT_EQ(Stored(1003), QStringList{QStringLiteral("1")});
}

TEST_F(FindTextDlg, EmptyFindTextKeepsTheDialogOpen) {
    CFindTextDlg dialog(view, true);
    ShowActive(&dialog);
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(Stored(1000).isEmpty());
    // A refused OK does not store the whole-match choice either.
    EXPECT_TRUE(Stored(1003).isEmpty());
}

TEST_F(FindTextDlg, WithoutSelectedTextTheMostRecentTextIsOffered) {
    Confirm(true, QStringLiteral("银行"));
    Confirm(true, QStringLiteral("现金"));
    Confirm(true, QStringLiteral("银行"));  // already listed: stays where it is
    EXPECT_EQ(Stored(1000), (QStringList{QStringLiteral("现金"), QStringLiteral("银行")}));

    CFindTextDlg dialog(view, true);
    ShowActive(&dialog);
    // The last search was for 银行, but the box offers the head of the list, and repeating a listed
    // text did not move it there.
    EXPECT_EQ(Box(&dialog, 1000)->currentText(), QStringLiteral("现金"));
    EXPECT_EQ(Entries(&dialog, 1000),
              (QStringList{QStringLiteral("现金"), QStringLiteral("银行")}));

    // A selected text shows as it is, even when a listed text begins with it.
    view.selected = QStringLiteral("现");
    CFindTextDlg prefilled(view, true);
    ShowActive(&prefilled);
    EXPECT_EQ(Box(&prefilled, 1000)->currentText(), QStringLiteral("现"));
}

TEST_F(FindTextDlg, HistoriesDropTheOldestAfter51TextsAndStayApart) {
    // After 查51 the list is full; 查52 goes in front and pushes out the last, which leaves 52 down
    // to 2, 51 texts.
    for (int i = 1; i <= 52; ++i) Confirm(true, QStringLiteral("查%1").arg(i));
    Confirm(false, QStringLiteral("旧"), QStringLiteral("新"));
    const QStringList finds = Stored(1000);
    ASSERT_EQ(finds.size(), 51);
    EXPECT_EQ(finds.first(), QStringLiteral("查52"));
    EXPECT_EQ(finds.last(), QStringLiteral("查2"));  // 查1 fell out
    EXPECT_EQ(Stored(1001), QStringList{QStringLiteral("旧")});
    EXPECT_EQ(Stored(1002), QStringList{QStringLiteral("新")});
    EXPECT_EQ(view.m_sReplaceFindText, QStringLiteral("旧"));
    EXPECT_EQ(view.m_sReplaceText, QStringLiteral("新"));
    EXPECT_EQ(view.m_sFindText, QStringLiteral("查52"));  // replace mode leaves it

    CFindTextDlg replace(view, false);
    ShowActive(&replace);
    EXPECT_EQ(replace.windowTitle(), QStringLiteral("替换"));
    // Box numbers and group numbers differ in replace mode: box 1000 lists group 1001 and box 1001
    // lists group 1002. Only in find mode does box 1000 list group 1000.
    EXPECT_EQ(Entries(&replace, 1000), QStringList{QStringLiteral("旧")});
    EXPECT_EQ(Entries(&replace, 1001), QStringList{QStringLiteral("新")});
}

TEST_F(FindTextDlg, ReplaceModeStartsWithTheSelectedTextInBothBoxes) {
    view.selected = QStringLiteral("应收");
    CFindTextDlg dialog(view, false);
    ShowActive(&dialog);
    EXPECT_EQ(Box(&dialog, 1000)->currentText(), QStringLiteral("应收"));
    // No history is stored here, so both texts can only come from the selection.
    EXPECT_EQ(Box(&dialog, 1001)->currentText(), QStringLiteral("应收"));
    EXPECT_TRUE(Box(&dialog, 1001)->isVisible());
}

TEST_F(FindTextDlg, WholeMatchSurvivesARestart) {
    Confirm(true, QStringLiteral("现金"), {}, true);
    // From here until view.database is set again the view points to a destroyed database, so no
    // dialog may be built in between.
    database.reset();
    database = Database::Open(path);
    view.database = database.get();
    CFindTextDlg dialog(view, true);
    ShowActive(&dialog);
    EXPECT_TRUE(WholeMatch(&dialog)->isChecked());
    SetWholeMatch(&dialog, false);
    // Nothing is typed: the box offers 现金 from the first run, and with an empty box OK would be
    // refused and the new choice not stored.
    ClickButton(&dialog, 1);
    EXPECT_FALSE(view.m_bWholeMatch);
    EXPECT_EQ(Stored(1003), QStringList{QStringLiteral("0")});
}

TEST_F(FindTextDlg, ADatabaseErrorKeepsTheDialogOpenAndChangesNothing) {
    database.reset();
    database = Database::Open(path, true);  // read-only: the history cannot be written
    view.database = database.get();
    platform::app::ScriptedMessages messages;
    CFindTextDlg dialog(view, true);
    ShowActive(&dialog);
    TypeInto(&dialog, 1000, QStringLiteral("现金"));
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.Shown().size(), 1u);
    // The view receives the text only if the history could be written, so a failed OK leaves the
    // previous search in place.
    EXPECT_TRUE(view.m_sFindText.isEmpty());
}

}  // namespace

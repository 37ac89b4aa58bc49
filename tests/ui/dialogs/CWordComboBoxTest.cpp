// The word combo box: its words as rows of SysCsTab group 9007 and its menu.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "ui/dialogs/CWordComboBox.h"
#include "ui/frames/CommandIds.h"

namespace {

using platform::db::Database;

// Each test gets its own database file and a combo box already filled from it, so words saved or
// deleted in one test cannot show up in another.
class WordCombo : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::Create(dir.filePath(QStringLiteral("words.PST")));
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
        // Just the first two rows match group 9007, number 3 and name 1005. Each of the others
        // differs in one of these three keys, so a query that left one out would list a word too
        // many.
        const char* rows[] = {"(9007,3,'1005','abc')", "(9007,3,'1005','现金日记账')",
                              "(9007,3,'1006','其他')", "(9007,4,'1005','别组')",
                              "(9001,3,'1005','窗口')"};
        for (const char* row : rows) {
            db->Execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values") +
                        QString::fromUtf8(row));
        }
        combo.LoadWords(3, 1005, db.get(), QStringLiteral("'|[]\""));
        combo.resize(240, combo.sizeHint().height());
        ShowActive(&combo);
    }
    QStringList Items() const {
        QStringList items;
        for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
        return items;
    }
    // This reads the table with its own query and not through the combo box, so a test can tell a
    // word that was merely listed from one that was really stored.
    QStringList Stored() const {
        QStringList words;
        platform::db::Recordset rows(*db, QStringLiteral("Select CsVal From SysCsTab Where "
                                                         "Cs=9007 And CsN=3 And CsNa='1005'"));
        for (; !rows.IsEOF(); rows.MoveNext()) words << rows.GetText(0);
        return words;
    }
    // Types over what the box's edit holds: Ctrl+A, then the text key by key.
    void Type(const QString& text) {
        QLineEdit* edit = combo.lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        PressKeys(edit, text);
        // An ASSERT here ends just this helper. The calling test continues, but is marked as
        // failed.
        ASSERT_EQ(combo.currentText(), text);
    }
    // A right click on the box's edit and the item of the menu that opens.
    void Choose(int id) { ASSERT_TRUE(ChooseContextCommand(combo.lineEdit(), id)); }

    // Members are destroyed in reverse order: the combo box goes before the database it was given,
    // and the database before the folder that holds its file.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    CWordComboBox combo;
};

TEST_F(WordCombo, LoadsTheWordsOfItsGroupAndList) {
    EXPECT_EQ(Items(), (QStringList{QStringLiteral("abc"), QStringLiteral("现金日记账")}));
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_TRUE(combo.isEditable());
}

TEST_F(WordCombo, SavesANewWordButNotAPrefixOfAStoredOne) {
    Type(QStringLiteral("AB"));  // "abc" begins with it, whatever the case
    Choose(ui::ID_SAVE_WORD);
    EXPECT_EQ(Stored().size(), 2);

    Type(QStringLiteral("abd"));
    Choose(ui::ID_SAVE_WORD);
    EXPECT_TRUE(Stored().contains(QStringLiteral("abd")));
    // The new word is added at the end of the open list, so the list need not be loaded again
    // after saving.
    EXPECT_EQ(Items().last(), QStringLiteral("abd"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("abd"));

    Type(QStringLiteral("O'Neil的账"));  // a quote is stored as typed
    Choose(ui::ID_SAVE_WORD);
    EXPECT_TRUE(Stored().contains(QStringLiteral("O'Neil的账")));
    // A second combo box starts empty and reads the table, which proves that the quote survived
    // both the insert and the reading back.
    CWordComboBox reloaded;
    reloaded.LoadWords(3, 1005, db.get(), QString());
    EXPECT_EQ(reloaded.itemText(reloaded.count() - 1), QStringLiteral("O'Neil的账"));
}

TEST_F(WordCombo, AWordTheColumnCannotHoldIsReportedAndNotListed) {
    platform::app::ScriptedMessages messages;
    // The column holds 200 characters and each of these takes two bytes, so 100 would just fit and
    // 101 is the shortest such word that does not.
    Type(QString(101, QChar(0x8D26)));  // 202 GBK bytes
    Choose(ui::ID_SAVE_WORD);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(Items().size(), 2);
    EXPECT_EQ(Stored().size(), 2);
}

TEST_F(WordCombo, DeletesOnlyAnEqualWord) {
    // This is the beginning of a stored word. It would be enough to stop a save, but deleting
    // needs the whole word.
    Type(QStringLiteral("现金"));
    Choose(ui::ID_DELETE_WORD);
    EXPECT_EQ(Stored().size(), 2);

    // Case is ignored when deleting as well: ABC removes the stored abc from both the list and the
    // table.
    Type(QStringLiteral("ABC"));
    Choose(ui::ID_DELETE_WORD);
    EXPECT_EQ(Items(), QStringList{QStringLiteral("现金日记账")});
    EXPECT_EQ(Stored(), QStringList{QStringLiteral("现金日记账")});
}

TEST_F(WordCombo, MenuOffersSavingAndDeleting) {
    const auto menu = combo.CreateContextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->objectName(), QStringLiteral("320"));
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("保存词语"));
    EXPECT_EQ(menu->actions()[0]->data().toInt(), ui::ID_SAVE_WORD);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("删除词条"));
    EXPECT_EQ(menu->actions()[1]->data().toInt(), ui::ID_DELETE_WORD);
}

}  // namespace

// The list find dialog 803: its column note and the find history kept per owning window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "platform/app/Message.h"
#include "platform/io/SettingsKey.h"
#include "tests/support/DialogDriving.h"
#include "tests/ui/lists/SampleLists.h"
#include "ui/lists/CListFindDlg.h"

namespace {

// Searches through list find dialogs of different owners and checks which texts a later dialog
// offers. Search confirms one text in a dialog that is then destroyed, so whatever the next one
// shows has come from the stored settings. The history belongs to the title of the owning window,
// not to the list, and each test that stores texts uses titles of its own to keep its history
// apart.
QStringList Entries(const QWidget* dialog) {
    const auto* box = dialog->findChild<QComboBox*>(QStringLiteral("1000"));
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    return entries;
}

// Searches the text in a find dialog of the window; the dialog's result.
int Search(QWidget* owner, const QString& text, int column = 1) {
    CListFindDlg dialog(column, owner);
    ShowActive(&dialog);
    // No clearing is needed before typing, since this dialog opens with an empty box even when it
    // has a history.
    TypeInto(&dialog, 1000, text);
    ClickButton(&dialog, 1);
    return dialog.result();
}

TEST(ListFindDlg, NamesTheColumnCountedFromOne) {
    CListFindDlg dialog(1, nullptr);
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("在列表框中查找"));
    // The column passed in counts from zero, so 1 is shown as 2.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("1003"))->text(),
              QStringLiteral("注：在第 2 栏中查找"));
    // Without an owning window there is no title to use, and the key gets this fixed name.
    EXPECT_EQ(dialog.GetHistoryKeyName(), QStringLiteral("Qelmar列表框"));
}

TEST(ListFindDlg, EmptyTextKeepsTheDialogOpenAndEscClosesIt) {
    CListFindDlg dialog(0, nullptr);
    ShowActive(&dialog);
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), platform::app::IDCANCEL);
}

TEST(ListFindDlg, ListsOfOneWindowShareTheirHistory) {
    ListHostDlg host(QStringLiteral("操作员"), true);
    ListHostDlg elsewhere(QStringLiteral("凭证类别"));
    EXPECT_EQ(Search(host.list, QStringLiteral("张三")), platform::app::IDOK);
    // The second list of the same window adds to the same history, behind the first text: oldest
    // first.
    EXPECT_EQ(Search(host.second, QStringLiteral("李四")), platform::app::IDOK);

    CListFindDlg again(0, host.second);
    ShowActive(&again);
    EXPECT_EQ(Entries(&again), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("1000"))->currentText(), QString());
    CListFindDlg other(0, elsewhere.list);
    ShowActive(&other);
    EXPECT_TRUE(Entries(&other).isEmpty());

    platform::io::SettingsKey key(CListFindDlg::HistoryKeyPath(QStringLiteral("操作员")));
    // Texts are stored under value names that count up from 1 in the order they were searched.
    EXPECT_EQ(key.ReadString(QStringLiteral("1")), QStringLiteral("张三"));
    EXPECT_EQ(key.ReadString(QStringLiteral("2")), QStringLiteral("李四"));
}

TEST(ListFindDlg, ATextDifferingOnlyInCaseIsNotAddedAgain) {
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("币种"));
    Search(&owner, QStringLiteral("usd"));
    Search(&owner, QStringLiteral("USD"));
    CListFindDlg dialog(0, &owner);
    // The first spelling stays: USD matches the stored usd and does not replace it.
    EXPECT_EQ(dialog.LoadHistory(), QStringList{QStringLiteral("usd")});
}

TEST(ListFindDlg, KeepsTheFirstFiftyTextsInNumericOrder) {
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("科目"));
    QStringList expected;
    for (int i = 1; i <= 51; ++i) {
        const QString text = QStringLiteral("科目%1").arg(i);
        Search(&owner, text);
        // Once fifty texts are stored a new one is not added, so 科目1 stays and 科目51 is left out.
        if (i <= 50) expected << text;
    }
    CListFindDlg dialog(0, &owner);
    EXPECT_EQ(dialog.LoadHistory(), expected);  // "10" after "9", the 51st not kept
    ShowActive(&dialog);
    EXPECT_EQ(Entries(&dialog), expected);
}

}  // namespace

// Dialogs 835 (ask for a password), 836 (set both) and 837 (confirm), driven offscreen by
// control id.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "platform/app/ScriptedMessages.h"
#include "report/passwords/PasswordDialogs.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::ScriptedMessages;

}  // namespace

// Drives the password dialogs as a person would, typing into controls and clicking buttons by id,
// then checks visibility, result, focus and the messages shown. ScriptedMessages records the
// message boxes and supplies the answers queued with Answer, so it has to exist, and the answer be
// queued, before the click that asks. The dialog that sets passwords opens the confirming one
// modally from inside its button click; such clicks therefore go through WithModalDialog, whose
// second function works on the inner dialog. Accepted passwords are read from m_newRead and
// m_newWrite after closing.
TEST(ReportPasswordDlgTest, OnlyTheExactPasswordOpens) {
    ScriptedMessages messages;
    CReportPasswordDlg dialog(QStringLiteral("资产负债表"), QStringLiteral("Abc1"));
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("密码"));
    ExpectScreenshot(&dialog, QStringLiteral("report_password_835"));
    // An empty entry has a message of its own. The other two are near misses of "Abc1": one
    // differs only in case, one lacks the last character, so neither a comparison that ignores
    // case nor one by prefix would pass.
    const struct {
        const char* typed;
        const char* message;
    } refusals[] = {{"", "请输入密码以进行验证。密码应区分大小写字母。"},
                    {"abc1", "输入的密码不正确。密码应区分大小写字母。"},
                    {"Abc", "输入的密码不正确。密码应区分大小写字母。"}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.typed);
        // Drops the message of the round before, so that the list compared below holds this
        // round's message alone.
        messages.Clear();
        Retype(&dialog, CReportPasswordDlg::kPassword, QString::fromUtf8(refusal.typed));
        ClickButton(&dialog, IDOK);
        ASSERT_EQ(messages.Texts(), QStringList{QString::fromUtf8(refusal.message)});
        EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Qelmar软件"));
        EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(Control(&dialog, CReportPasswordDlg::kPassword)->hasFocus());
    }
    // The same dialog that refused three times takes the right password: refusals neither close
    // nor lock it.
    Retype(&dialog, CReportPasswordDlg::kPassword, QStringLiteral("Abc1"));
    ClickButton(&dialog, IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
}

TEST(ReportPasswordDlgTest, OnlyDigitsAndLettersUpToTwentyCanBeTyped) {
    CReportPasswordDlg dialog(QStringLiteral("表"), QStringLiteral("x"));
    ShowActive(&dialog);
    // The hyphen, the space, the underscore and the Chinese character are dropped as they are
    // typed, while the characters around them stay: "abc1".
    TypeInto(&dialog, CReportPasswordDlg::kPassword, QStringLiteral("a-b c_1中"));
    EXPECT_EQ(LineEdit(&dialog, CReportPasswordDlg::kPassword)->text(), QStringLiteral("abc1"));
    // Of 24 digits typed the first 20 stay and the last four are lost.
    Retype(&dialog, CReportPasswordDlg::kPassword, QStringLiteral("123456789012345678901234"));
    EXPECT_EQ(LineEdit(&dialog, CReportPasswordDlg::kPassword)->text(),
              QStringLiteral("12345678901234567890"));
}

TEST(PasswordSetDlgTest, AReadOnlyPasswordAloneBecomesBothAfterYes) {
    ScriptedMessages messages;
    // Queued before the dialog is used, because the question comes up inside the click on the
    // confirm button and needs its answer there.
    messages.Answer(IDNO);
    CPasswordSetDlg dialog(QStringLiteral("/home/a/资产.QXR"), QString(), QString());
    ShowActive(&dialog);
    ExpectScreenshot(&dialog, QStringLiteral("report_password_set_836"));
    TypeInto(&dialog, CPasswordSetDlg::kRead, QStringLiteral("r00"));
    ClickButton(&dialog, CPasswordSetDlg::kConfirm);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("黄牌警告："));
    // The second button is the default, which in a Yes/No question is No: pressing Enter without
    // reading does not accept.
    EXPECT_TRUE(messages.Shown()[0].buttons & platform::app::MB_DEFBUTTON2);
    EXPECT_TRUE(dialog.isVisible());  // No keeps the dialog open
    // After No the focus is in the field left empty, ready for the second password.
    EXPECT_TRUE(Control(&dialog, CPasswordSetDlg::kWrite)->hasFocus());

    // Forgets the first question, so that the two messages counted at the end both belong to this
    // second attempt.
    messages.Clear();
    messages.Answer(IDYES);
    WithModalDialog(
        [&] { ClickButton(&dialog, CPasswordSetDlg::kConfirm); },
        [&](QWidget* confirm) {
            EXPECT_EQ(confirm->windowTitle(), QStringLiteral("确认密码"));
            // The write password was never typed, so there is nothing to confirm for it, although
            // it will take the value "r00" as well.
            EXPECT_FALSE(Control(confirm, CPasswordConfirmDlg::kConfirmWrite)->isEnabled());
            ExpectScreenshot(confirm, QStringLiteral("report_password_confirm_837"));
            TypeInto(confirm, CPasswordConfirmDlg::kConfirmRead, QStringLiteral("r00"));
            ClickButton(confirm, IDOK);
        });
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.m_newRead, QStringLiteral("r00"));
    EXPECT_EQ(dialog.m_newWrite, QStringLiteral("r00"));
    // The repeated question comes first and the information box second, after the confirmation
    // succeeded.
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[1].icon, platform::app::MB_ICONINFORMATION);
}

TEST(PasswordSetDlgTest, ClearingBothClosesWithoutConfirmationNothingChangedCancels) {
    {
        ScriptedMessages messages;
        CPasswordSetDlg dialog(QStringLiteral("a.QXR"), QStringLiteral("r1"), QStringLiteral("w1"));
        ShowActive(&dialog);
        // The constructor takes the read-only password before the write one: "w1", its third
        // argument, appears in kWrite.
        EXPECT_EQ(LineEdit(&dialog, CPasswordSetDlg::kWrite)->text(), QStringLiteral("w1"));
        Retype(&dialog, CPasswordSetDlg::kWrite, QString());
        Retype(&dialog, CPasswordSetDlg::kRead, QString());
        // Clicked without WithModalDialog, since removing both passwords opens no confirming
        // dialog.
        ClickButton(&dialog, CPasswordSetDlg::kConfirm);
        EXPECT_EQ(dialog.result(), IDOK);
        EXPECT_TRUE(messages.Texts().isEmpty());
        EXPECT_TRUE(dialog.m_newWrite.isEmpty() && dialog.m_newRead.isEmpty());
    }
    {
        CPasswordSetDlg dialog(QStringLiteral("a.QXR"), QStringLiteral("r1"), QStringLiteral("w1"));
        ShowActive(&dialog);
        ClickButton(&dialog, CPasswordSetDlg::kConfirm);
        EXPECT_FALSE(dialog.isVisible());
        // Passwords left as they were close the dialog with IDCANCEL, so the caller sees the same
        // result as for a cancelled dialog and has nothing to store.
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
    {
        ScriptedMessages messages;
        CPasswordSetDlg dialog(QStringLiteral("a.QXR"), QString(), QString());
        ShowActive(&dialog);
        // Typing a character and removing it again must not count as a change: what matters is the
        // text at the time of the click, not that the field was edited.
        TypeInto(&dialog, CPasswordSetDlg::kWrite, QStringLiteral("w"));
        Retype(&dialog, CPasswordSetDlg::kWrite, QString());
        ClickButton(&dialog, CPasswordSetDlg::kConfirm);
        // Both empty as before: nothing changed.
        EXPECT_EQ(dialog.result(), IDCANCEL);
    }
}

TEST(PasswordSetDlgTest, ChangingOnlyTheReadOnlyPasswordConfirmsOnlyItAndCancelStays) {
    ScriptedMessages messages;
    CPasswordSetDlg dialog(QStringLiteral("a.QXR"), QStringLiteral("r1"), QStringLiteral("w1"));
    ShowActive(&dialog);
    // "r1" becomes "r2" while "w1" stays, so the confirming dialog enables just the read-only
    // field.
    Retype(&dialog, CPasswordSetDlg::kRead, QStringLiteral("r2"));
    WithModalDialog(
        [&] { ClickButton(&dialog, CPasswordSetDlg::kConfirm); },
        [&](QWidget* confirm) {
            EXPECT_FALSE(Control(confirm, CPasswordConfirmDlg::kConfirmWrite)->isEnabled());
            EXPECT_TRUE(Control(confirm, CPasswordConfirmDlg::kConfirmRead)->isEnabled());
            // Cancelling the inner dialog returns to the outer one, which stays open and shows no
            // message.
            ClickButton(confirm, IDCANCEL);
        });
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST(PasswordConfirmDlgTest, MismatchesAreNamedAndFocused) {
    // The right entries are "w" and "r". With both wrong the message names neither and the focus
    // goes to the write field; with one wrong the message names that one and the focus goes to its
    // field.
    const struct {
        const char* write;
        const char* read;
        const char* message;
        int focus;
    } cases[] = {
        {"x", "y", "确认的密码与先前输入的不一致。", CPasswordConfirmDlg::kConfirmWrite},
        {"x", "r", "确认的修改密码与先前输入的不一致。", CPasswordConfirmDlg::kConfirmWrite},
        {"w", "y", "确认的只读密码与先前输入的不一致。", CPasswordConfirmDlg::kConfirmRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Messages and dialog are made anew for each case: the fields start empty for TypeInto,
        // and the message list holds one case's text.
        ScriptedMessages messages;
        CPasswordConfirmDlg dialog(QStringLiteral("r"), QStringLiteral("w"));
        ShowActive(&dialog);
        TypeInto(&dialog, CPasswordConfirmDlg::kConfirmWrite, QString::fromUtf8(c.write));
        TypeInto(&dialog, CPasswordConfirmDlg::kConfirmRead, QString::fromUtf8(c.read));
        ClickButton(&dialog, IDOK);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(Control(&dialog, c.focus)->hasFocus());
    }
}

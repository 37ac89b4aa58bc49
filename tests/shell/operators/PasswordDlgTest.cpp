// Dialog 812: the logged-in operator changes or removes his own password.

#include <QLabel>
#include <QLineEdit>

#include "shell/operators/PasswordDlg.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/support/DialogDriving.h"

namespace {

using platform::app::MB_ICONINFORMATION;
using platform::app::MB_ICONSTOP;

// Drives the dialog through its controls and checks the result in the OPR row, the session's copy
// of the password, the messages and the log. The dialog is built in SetUp but shown by each test,
// so that a test can first give operator 101 a password with SetPassword. Enter then serves the
// dialog's two phases: phase 0 takes the old password in edit 1005, phase 1 the new one in 1005
// and its repetition in 1006. Control 1 is the OK button in both.
class PasswordDlgTest : public AdminFixture {
protected:
    void SetUp() override {
        AdminFixture::SetUp();
        dialog = std::make_unique<CPasswordDlg>(Db(), QStringLiteral("101"));
    }

    // Sets the row and the session's copy together, so that the two agree before the dialog checks
    // the old password.
    void SetPassword(const QString& password) {
        Db().Execute(QStringLiteral("Update OPR Set PSD='%1' Where OPNO='101'").arg(password));
        app.GetSession().SetPassword(password);
    }
    // A NULL password comes back as "<null>", which tells a removed password from one stored as an
    // empty string.
    QString StoredPassword() {
        return Text(
            QStringLiteral("Select iif(PSD Is Null,'<null>',PSD) From OPR Where OPNO='101'"));
    }
    // Types the texts into the edit(s) of the current phase and presses OK.
    void Enter(const QString& first, const QString& second = QString()) {
        // A refused try or earlier typing may have left text here. In the first test "a1" stands
        // in the edit before "abc" is entered, and only "abc" may be stored.
        qobject_cast<QLineEdit*>(Control(dialog.get(), 1005))->clear();
        TypeInto(dialog.get(), 1005, first);
        // The phase is read before OK is pressed, because the press may change it. In phase 0 the
        // second text is ignored, as edit 1006 is hidden and disabled then.
        if (dialog->GetPhase() == 1) {
            qobject_cast<QLineEdit*>(Control(dialog.get(), 1006))->clear();
            TypeInto(dialog.get(), 1006, second);
        }
        ClickButton(dialog.get(), 1);
    }

    std::unique_ptr<CPasswordDlg> dialog;
};

TEST_F(PasswordDlgTest, WithoutPasswordAnEmptyOldOnePassesAndANewOneIsSet) {
    ShowActive(dialog.get());
    EXPECT_FALSE(Control(dialog.get(), 1006)->isVisible());
    EXPECT_FALSE(Control(dialog.get(), 1006)->isEnabled());
    Enter(QString());
    EXPECT_EQ(dialog->GetPhase(), 1);
    EXPECT_TRUE(Control(dialog.get(), 1006)->isVisible());
    EXPECT_EQ(qobject_cast<QLabel*>(Control(dialog.get(), 1065))->text(),
              QStringLiteral("输入口令："));

    // Only digits and lower-case letters go in.
    TypeInto(dialog.get(), 1005, QStringLiteral("aB1"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(dialog.get(), 1005))->text(), QStringLiteral("a1"));
    Enter(QStringLiteral("abc"), QStringLiteral("abc"));

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(StoredPassword(), QStringLiteral("abc"));
    EXPECT_EQ(app.GetSession().GetPassword(), QStringLiteral("abc"));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("您的口令设置成功，请牢记之！"));
    EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Qelmar软件"));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONINFORMATION);
    // One log row for the whole change: passing the old-password phase adds none.
    EXPECT_EQ(LogRows(), (std::vector<std::pair<int, QString>>{{3, "操作员(101)设置口令"}}));
}

TEST_F(PasswordDlgTest, ByKeyboardEnterFromAPasswordReachesConfirmAndTheNextEnterConfirms) {
    SetPassword(QStringLiteral("abc"));
    ShowActive(dialog.get());
    TypeInto(dialog.get(), 1005, QStringLiteral("abc"));
    PressEnter(dialog.get());
    EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), 1));
    // Enter in the edit only moves the focus to the button. The old password is checked by the
    // second Enter, so the phase is still 0 here.
    EXPECT_EQ(dialog->GetPhase(), 0);
    PressEnter(dialog.get());
    EXPECT_TRUE(messages.Shown().empty());
    ASSERT_EQ(dialog->GetPhase(), 1);

    // The new password, Enter to its confirmation, Enter to "&S.确认", Enter to save.
    TypeInto(dialog.get(), 1005, QStringLiteral("xyz9"));
    PressEnter(dialog.get());
    EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), 1006));
    TypeInto(dialog.get(), 1006, QStringLiteral("xyz9"));
    PressEnter(dialog.get());
    EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), 1));
    // Reaching the button must not save yet; the third Enter of this phase does.
    EXPECT_TRUE(dialog->isVisible());
    PressEnter(dialog.get());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(StoredPassword(), QStringLiteral("xyz9"));
}

TEST_F(PasswordDlgTest, WrongOldPasswordAndMismatchKeepTheDialogOpenThenEmptyTwiceClearsIt) {
    SetPassword(QStringLiteral("abc"));
    ShowActive(dialog.get());
    Enter(QStringLiteral("abd"));
    EXPECT_EQ(dialog->GetPhase(), 0);
    Enter(QStringLiteral("abc"));
    EXPECT_EQ(dialog->GetPhase(), 1);
    // A mismatch stores nothing and stays in phase 1, so the next call of Enter fills both edits
    // again instead of asking for the old password.
    Enter(QStringLiteral("x1"), QStringLiteral("x2"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(StoredPassword(), QStringLiteral("abc"));
    // Two empty texts agree, and the agreed empty password is stored as NULL.
    Enter(QString(), QString());

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(StoredPassword(), QStringLiteral("<null>"));
    EXPECT_EQ(app.GetSession().GetPassword(), QString());
    // One text for each refusal and one for the removal, in that order; the accepted old password
    // shows none. The icons checked below belong to the two refusals.
    EXPECT_EQ(messages.Texts(), (QStringList{"老口令校验不能通过！", "两次输入不一致！请重新确认。",
                                             "您的口令已被取消!"}));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
    EXPECT_EQ(messages.Shown()[1].icon, MB_ICONSTOP);
    // The refused tries leave no row in the log.
    EXPECT_EQ(LogRows(), (std::vector<std::pair<int, QString>>{{3, "操作员(101)取消口令"}}));
}

TEST_F(PasswordDlgTest, TheSamePasswordAgainClosesWithoutWriting) {
    SetPassword(QStringLiteral("abc"));
    ShowActive(dialog.get());
    Enter(QStringLiteral("abc"));
    Enter(QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_FALSE(dialog->isVisible());
    // Neither the success message nor a log row appears, which is how the test sees that the
    // change was skipped.
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(LogRows().empty());
}

}  // namespace

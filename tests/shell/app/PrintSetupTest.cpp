// File/Print Setup (57606), chosen in the main window's File menu: Qt's print dialog serves to set
// the printer up, and reads so.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/app/FrameworkCommands.h"
#include "tests/shell/support/AdminFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"

namespace {

// The test opens the dialog by its menu command, notes its title and visible buttons while it is
// up, cancels it and checks the notes afterwards.
class PrintSetup : public AdminFixture {};

TEST_F(PrintSetup, TheDialogSetsThePrinterUpInChinese) {
    CQvMainFrm* main = ShowMainFrame(app);
    QString title;
    QStringList buttons;
    // The command does not return while the modal dialog is open, so the second function does its
    // work from inside that wait.
    WithModalDialog([&] { PressCommand(main, platform::app::ID_FILE_PRINT_SETUP); },
                    [&](QWidget* dialog) {
                        title = dialog->windowTitle();
                        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
                            for (QAbstractButton* button : box->buttons())
                                if (button->isVisible()) buttons << button->text();
                        // Without this the dialog would stay open and the command would never
                        // return.
                        qobject_cast<QDialog*>(dialog)->reject();
                    });
    EXPECT_EQ(title, QStringLiteral("打印设置"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("确定"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(u'|').toStdString();
    for (const QString& text : buttons) {
        // The title may contain "打印", but no button may, in Chinese or English, since that would
        // offer to print.
        EXPECT_FALSE(text.contains(QStringLiteral("打印"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Print"))) << text.toStdString();
    }
    // A printer is there even though the dialog was cancelled.
    EXPECT_NE(app.GetPrinter(), nullptr);
}

}  // namespace

// The modal-dialog helpers of the GUI tests (tests/support/DialogDriving.h) take a modal window
// the run opens beyond the dialogs they drive for a fault of the code under test: the running test
// fails, naming the window, and the window is closed, so that the run ends instead of waiting for
// a person and nothing stays open after it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <functional>

#include "platform/app/Message.h"
#include "tests/support/DialogDriving.h"

using namespace platform::app;

namespace {

using Drive = std::function<void(QWidget*)>;

// The failures the statement adds to the running test, without the traces of the test.
QStringList FailuresOf(const std::function<void()>& statement) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        statement();
    }
    QStringList texts;
    for (int i = 0; i < failures.size(); ++i)
        texts << QString::fromUtf8(failures.GetTestPartResult(i).message())
                     .section(QStringLiteral("\nGoogle Test trace:"), 0, 0);
    return texts;
}

TEST(DialogDriving, AModalWindowAfterTheDrivenDialogFailsTheTestNamedAndIsClosed) {
    const struct {
        const char* name;
        std::function<void(const std::function<void()>&, const Drive&)> helper;
    } helpers[] = {
        {"WithModalDialog",
         [](const auto& run, const Drive& drive) { WithModalDialog(run, drive); }},
        {"WithModalDialogs",
         [](const auto& run, const Drive& drive) { EXPECT_EQ(WithModalDialogs(run, {drive}), 1); }},
    };
    QDialog stray;
    stray.setObjectName(QStringLiteral("stray"));
    stray.setWindowTitle(QStringLiteral("多余的窗口"));
    // Each second window returns what closing it as Cancel gives.
    const struct {
        const char* name;
        std::function<int()> openSecond;
        int cancelled;
        QString failure;
    } seconds[] = {
        {"a message box",
         [] {
             return Message(QStringLiteral("凭证已保存。"), QStringLiteral("保存"), MB_OK,
                            MB_ICONINFORMATION);
         },
         IDOK,
         QStringLiteral("Failed\nan unexpected modal window: QMessageBox, title \"保存\", text "
                        "\"凭证已保存。\"")},
        {"a plain dialog", [&] { return stray.exec(); }, QDialog::Rejected,
         QStringLiteral("Failed\nan unexpected modal window: QDialog, title \"多余的窗口\", object "
                        "name \"stray\"")},
    };
    for (const auto& h : helpers) {
        for (const auto& second : seconds) {
            SCOPED_TRACE(std::string(h.name) + ", " + second.name);
            QDialog first;
            first.setWindowTitle(QStringLiteral("第一个"));
            QStringList driven;
            int result = -1;
            const QStringList failures = FailuresOf([&] {
                h.helper(
                    [&] {
                        first.exec();
                        result = second.openSecond();
                    },
                    [&](QWidget* dialog) {
                        driven << dialog->windowTitle();
                        QTest::keyClick(dialog, Qt::Key_Escape);
                    });
            });
            EXPECT_EQ(failures, QStringList{second.failure});
            EXPECT_EQ(driven, QStringList{QStringLiteral("第一个")});
            // The second window was closed as Cancel closes it, and nothing is left open.
            EXPECT_EQ(result, second.cancelled);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            for (const QWidget* window : QApplication::topLevelWidgets())
                EXPECT_FALSE(window->isVisible()) << window->metaObject()->className();
        }
    }
}

}  // namespace

// The dialog base: Enter, OK and validation, the context menu, skins and their control colours,
// and the change of background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Paths.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/ui/dialogs/SampleDialog.h"
#include "tests/ui/images/BmpBuilder.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/frames/CommandIds.h"
#include "ui/images/SkinFiles.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::ScriptedMessages;

// The user's picture folder, private to this test process.
QString UserPictureFolder() {
    // The second entry of the list is used. value() gives an empty string where the list is
    // shorter, instead of failing. mkpath also succeeds when the folder is already there, so each
    // test can call this again.
    const QString folder = platform::io::PictureFolders().value(1);
    QDir().mkpath(folder);
    return folder;
}

// The failure check is an EXPECT because an ASSERT returns without a value and would not compile
// in a function that returns a path. The path therefore comes back even when the write failed, and
// the test goes on.
QString PutPicture(const QString& fileName, const QByteArray& bytes) {
    const QString path = QDir(UserPictureFolder()).filePath(fileName);
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
}

TEST(CQvDlg, HasTheFrameOfADialog) {
    SampleQvDlg orphan(7001);  // dialogs of the menu commands run without a parent window
    QWidget frame;
    SampleQvDlg child(7001, &frame);
    for (SampleQvDlg* dialog : {&orphan, &child}) {
        ShowActive(dialog);
        const Qt::WindowFlags flags = dialog->windowFlags();
        // The type has to be compared under the mask. Qt::Dialog includes the bit of Qt::Window,
        // so a plain test of the bits would also be true for an ordinary window.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(dialog->isSizeGripEnabled());
        dialog->reject();
    }
}

// A dialog that nobody placed opens centred over the window it opens over: its parent, or for one
// without a parent the window that was active when it opened (not the middle of the screen, which
// the main window need not cover); every opening in the same place, wholly on the screen.
TEST(CQvDlg, ADialogNobodyPlacedOpensCentredOverTheWindowItOpensOver) {
    // The first two main windows have their centre near 350,310, where a dialog fits around it.
    // The third has its centre at 900,850, which is beyond the screen the test expects.
    const struct {
        QRect main;
        bool parented;
        bool centred;  // false: the centre lies off the screen, the dialog is pulled onto it
    } cases[] = {
        {QRect(50, 60, 600, 500), false, true},
        {QRect(50, 60, 600, 500), true, true},
        {QRect(600, 600, 600, 500), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parented ? "with a parent" : "without a parent");
        QMainWindow main;
        main.setGeometry(c.main);
        ShowActive(&main);
        QPoint first;
        for (int opening = 0; opening < 3; ++opening) {
            SampleQvDlg dialog(8100, c.parented ? &main : nullptr);
            ShowActive(&dialog);
            const QRect client = dialog.geometry();
            // Each opening uses a new dialog object, so the place cannot come from an earlier
            // position kept in the object. The first opening sets the value the other two are
            // compared with.
            if (opening == 0) first = client.topLeft();
            EXPECT_EQ(client.topLeft(), first) << "opening " << opening + 1;
            const QRect area = dialog.screen()->availableGeometry();
            EXPECT_TRUE(area.contains(dialog.frameGeometry())) << c.main.x();
            if (c.centred) {
                const QPoint offset = client.center() - main.geometry().center();
                // The offset adds the x and y differences. Halving odd sizes can shift either
                // centre by a pixel, so up to 2 in total still counts as centred.
                EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
            } else {
                // The dialog is moved no further than it must be: its bottom right corner, frame
                // included, meets that of the available area.
                EXPECT_EQ(dialog.frameGeometry().bottomRight(), area.bottomRight());
            }
            dialog.reject();
        }
    }
}

TEST(CQvDlg, EnterMovesTheFocusUntilTheOkButtonHasIt) {
    SampleQvDlg dialog(7001);
    ShowActive(&dialog);
    TypeInto(&dialog, 1000, QStringLiteral("现金"));
    PressEnter(&dialog);
    // Enter in the first edit acts like a step to the next control, so the dialog stays open and
    // no validation has run yet.
    EXPECT_EQ(dialog.focusWidget(), Control(&dialog, 1001));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.validations, 0);

    Control(&dialog, 1)->setFocus();
    PressEnter(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
    // The name was typed before the focus moved on. It reaches the member only because confirming
    // pulls the contents of the controls.
    EXPECT_EQ(dialog.name, QStringLiteral("现金"));
}

TEST(CQvDlg, WithTheFlagClearedEnterConfirmsFromAnyControl) {
    SampleQvDlg dialog(7001);
    dialog.SetEnterMovesFocus(false);
    ShowActive(&dialog);
    TypeInto(&dialog, 1001, QStringLiteral("1001"));
    PressEnter(&dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDOK);
    // Exactly one validation means that the key press is not handled twice, once by the edit and
    // once by the dialog.
    EXPECT_EQ(dialog.validations, 1);
}

TEST(CQvDlg, RefusedValidationKeepsTheDialogOpenWithTheInput) {
    SampleQvDlg dialog(7001);
    dialog.valid = false;
    ShowActive(&dialog);
    TypeInto(&dialog, 1000, QStringLiteral("银行存款"));
    ClickButton(&dialog, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.validations, 1);
    EXPECT_EQ(dialog.name, QStringLiteral("银行存款"));  // pulled before the check

    // The dialog would still refuse its input here, as valid remains false. Escape closes it all
    // the same, because cancelling does not depend on the validation.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST(CQvDlg, ContextMenuOffersHelpCalculatorAndBackground) {
    SampleQvDlg dialog(7001);
    // Both settings are made before the menu is created, since the texts and enabled states are
    // read from the finished menu without ever opening it.
    dialog.refusedCommands = {ui::ID_CHANGE_BACKGROUND};
    dialog.renameCalculatorTo = QStringLiteral("计算器...");
    const auto menu = dialog.CreateContextMenu();
    QStringList texts;
    QList<int> ids;
    QList<bool> enabled;
    for (QAction* action : menu->actions()) {
        texts << action->text();
        ids << action->data().toInt();
        enabled << action->isEnabled();
    }
    EXPECT_EQ(menu->objectName(), QStringLiteral("301"));
    EXPECT_EQ(ids, (QList<int>{ui::ID_HELP_TOPICS, ui::ID_CALCULATOR, ui::ID_CHANGE_BACKGROUND}));
    // Qt shows what follows the tab in an action's text as its shortcut, so F1 is part of the text
    // compared here. The second text is the replacement set above, not the menu's own.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("帮助(&H)\tF1"), QStringLiteral("计算器..."),
                                  QStringLiteral("改变背景图案...")}));
    EXPECT_EQ(enabled, (QList<bool>{true, true, false}));
}

TEST(CQvDlg, CalculatorCommandOpensTheCalculatorWithoutSending) {
    SampleQvDlg dialog(7001);
    ShowActive(&dialog);
    // A right click on the dialog itself, off its controls, opens its menu.
    const QPoint free(3, 3);
    // The point has to lie on the dialog's bare surface. Over a child the click would go to that
    // control first, and a control such as an edit can have a menu of its own.
    ASSERT_EQ(dialog.childAt(free), nullptr);
    // The command does not return while the calculator runs modally, so the checks are handed over
    // as a second function that works on the open calculator and closes it with its button 2.
    WithModalDialog([&] { ChooseContextCommand(&dialog, ui::ID_CALCULATOR, free); },
                    [](QWidget* calculator) {
                        EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Qelmar计算器"));
                        EXPECT_FALSE(Control(calculator, 1001)->isEnabled());
                        ClickButton(calculator, 2);
                    });
    EXPECT_TRUE(dialog.isVisible());
}

TEST(CQvDlg, F12OnAControlWithoutAUseForItRunsTheMenusCalculator) {
    // The read-only direction field and the OK button do nothing with F12 themselves.
    for (int focus : {1003, 1}) {
        SCOPED_TRACE(focus);
        SampleQvDlg dialog(7001);
        ShowActive(&dialog);
        Control(&dialog, focus)->setFocus();
        QString caption;
        WithModalDialog([&] { QTest::keyClick(Control(&dialog, focus), Qt::Key_F12); },
                        [&](QWidget* calculator) {
                            // The caption is copied while the calculator is still open, because
                            // the widget need not outlive the call that showed it.
                            caption = calculator->windowTitle();
                            ClickButton(calculator, 2);
                        });
        EXPECT_EQ(caption, QStringLiteral("Qelmar计算器"));
        EXPECT_TRUE(dialog.isVisible());
    }
    // Greyed in the menu, the key does nothing either.
    SampleQvDlg dialog(7001);
    dialog.refusedCommands = {ui::ID_CALCULATOR};
    ShowActive(&dialog);
    Control(&dialog, 1)->setFocus();
    EXPECT_FALSE(dialog.IsContextCommandOffered(ui::ID_CALCULATOR));
    // A calculator would run modally inside the key press; the timer would find and close it.
    bool opened = false;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // qobject_cast gives null both when no modal widget is open and when it is not a QDialog,
        // so those timer passes leave the flag as it is.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            modal->reject();
        }
    });
    // The timer has to run before the key press: if a calculator did open, keyClick would not
    // return until something closed it.
    closer.start();
    QTest::keyClick(Control(&dialog, 1), Qt::Key_F12);
    closer.stop();
    EXPECT_FALSE(opened);
}

TEST(CQvDlg, AltAndTheLetterOfAGreyedButtonTypesNothing) {
    SampleQvDlg dialog(7001);
    ShowActive(&dialog);
    Control(&dialog, 1)->setEnabled(false);  // "&S.确认"
    QLineEdit* name = LineEdit(&dialog, 1000);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(name, Qt::Key_7, Qt::AltModifier);
    // One check covers both keys, a letter that belongs to a greyed button and a digit. Either of
    // them getting through as text would leave the edit non-empty.
    EXPECT_EQ(name->text(), QString());
    EXPECT_TRUE(dialog.isVisible());
    // Letters without Alt are typed as ever, and an enabled button's letter presses it.
    QTest::keyClick(name, Qt::Key_S);
    EXPECT_EQ(name->text(), QStringLiteral("s"));
    QTest::keyClick(name, Qt::Key_X, Qt::AltModifier);  // "&X.取消"
    // The button's press may need the event loop to finish, so this polls until the dialog has
    // gone and gives up after a time limit.
    QTRY_VERIFY(!dialog.isVisible());
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST(CQvDlg, SkinLookupPrefersTheDialogsOwnPicture) {
    // The two colours tell the files apart: red is the shared picture, blue the one for dialog
    // 7002. Dialog 7003 gets no file of its own and so has to fall back to the red one.
    PutPicture(ui::SharedSkinFileName(), SolidBmp(8, 8, QColor(200, 0, 0)));
    PutPicture(ui::DialogSkinFileName(7002), SolidBmp(8, 8, QColor(0, 0, 200)));

    SampleQvDlg own(7002);
    ShowActive(&own);
    ASSERT_TRUE(own.GetSkin().HasBitmap());
    EXPECT_EQ(own.GetSkinMode(), CQvDlg::kSkinStretched);
    // The picture fills the dialog behind its controls.
    const QImage shot = own.grab().toImage();
    // This pixel is near the far corner, outside the area that an 8 by 8 picture would cover if it
    // were drawn once at its own size.
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0, 0, 200));

    SampleQvDlg shared(7003);
    ShowActive(&shared);
    ASSERT_TRUE(shared.GetSkin().HasBitmap());
    EXPECT_EQ(shared.GetSkin().Image().pixelColor(0, 0), QColor(200, 0, 0));
}

TEST(CQvDlg, APictureThatIsNotAWindowsBitmapLeavesTheDialogUnskinned) {
    // A good shared picture is put in place on purpose. The dialogs below must stay without a skin
    // even so: an own file that cannot be used does not lead on to the shared one.
    PutPicture(ui::SharedSkinFileName(), SolidBmp(8, 8, QColor(200, 0, 0)));
    QByteArray notBm = SolidBmp(8, 8, Qt::blue);
    // A bitmap file begins with the letters BM. Only the first is changed, so the rest of the file
    // is still well formed.
    notBm[0] = 'X';
    PutPicture(ui::DialogSkinFileName(7004), notBm);
    BmpSpec os2;
    // A header of 12 bytes is the OS/2 form of a bitmap, while the Windows form starts at 40
    // bytes.
    os2.headerSize = 12;
    PutPicture(ui::DialogSkinFileName(7005), MakeBmp(os2));

    for (unsigned id : {7004u, 7005u}) {
        SampleQvDlg dialog(id);
        ShowActive(&dialog);
        EXPECT_FALSE(dialog.GetSkin().HasBitmap()) << id;
        EXPECT_FALSE(dialog.idLabel->autoFillBackground()) << id;
    }
}

TEST(CQvDlg, OverASkinLabelsWithAnIdAndReadOnlyEditsTakeThePicturesColour) {
    const QColor sand(230, 210, 160);
    // The picture has a single colour, so the controls can be compared exactly with it, whatever
    // part of the picture their colour is taken from.
    PutPicture(ui::DialogSkinFileName(7006), SolidBmp(16, 16, sand));
    SampleQvDlg dialog(7006);
    ShowActive(&dialog);
    ASSERT_TRUE(dialog.GetSkin().HasBitmap());

    EXPECT_FALSE(dialog.plainLabel->autoFillBackground());  // the picture shows through
    EXPECT_TRUE(dialog.idLabel->autoFillBackground());
    EXPECT_EQ(dialog.idLabel->palette().color(QPalette::Window), sand);
    EXPECT_EQ(Control(&dialog, 1003)->palette().color(QPalette::Base), sand);
    // Control 1000 accepts input and keeps its normal background, unlike the read-only 1003 above.
    EXPECT_NE(Control(&dialog, 1000)->palette().color(QPalette::Base), sand);

    // Behind a plain label the picture is seen, and the label's text is drawn over it.
    const QImage shot = dialog.grab().toImage();
    // The point is the label's last column, second row, mapped to the dialog's coordinates because
    // the shot shows the whole dialog.
    const QPoint corner =
        dialog.plainLabel->mapTo(&dialog, QPoint(dialog.plainLabel->width() - 1, 1));
    EXPECT_EQ(shot.pixelColor(corner), sand);
}

TEST(CQvDlg, ChangingTheBackgroundCopiesThePictureOverTheDialogsOwnFile) {
    const unsigned id = 7010;
    const QString target = ui::DialogSkinTarget(id);
    // The guard is set up before anything can write the file, so an ASSERT that leaves the test
    // early still removes it. It is declared after target, which it captures by reference, and so
    // runs while target still exists.
    const auto cleanup = qScopeGuard([&] { QFile::remove(target); });
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("花纹.bmp"));
    const QByteArray picture = SolidBmp(10, 10, QColor(0, 160, 0));
    ASSERT_TRUE(WriteFile(chosen, picture));

    SampleQvDlg dialog(id);
    ShowActive(&dialog);
    ScriptedMessages messages;
    dialog.pictureToChoose = chosen;
    const QPoint free(3, 3);
    ASSERT_EQ(dialog.childAt(free), nullptr);
    ASSERT_TRUE(ChooseContextCommand(&dialog, ui::ID_CHANGE_BACKGROUND, free));
    EXPECT_TRUE(messages.Texts().isEmpty());
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy has to match byte for byte, which a picture loaded and saved again need not do.
    EXPECT_EQ(copy.readAll(), picture);
    ASSERT_TRUE(dialog.GetSkin().HasBitmap());
    EXPECT_EQ(dialog.GetSkin().Image().pixelColor(0, 0), QColor(0, 160, 0));

    // Choosing the dialog's own file changes nothing; a copy that fails says so and keeps the
    // skin.
    EXPECT_FALSE(dialog.ApplyBackgroundPicture(target));
    EXPECT_FALSE(dialog.ApplyBackgroundPicture(dir.filePath(QStringLiteral("missing.bmp"))));
    // A single text after two refused calls shows that choosing the own file is refused silently
    // and only the missing source is reported.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("拷贝文件失败！")});
    EXPECT_EQ(dialog.GetSkin().Image().pixelColor(0, 0), QColor(0, 160, 0));
}

TEST(CQvDlg, InitialisationSetsTheIconAndLabelMnemonics) {
    SampleQvDlg dialog(7001);
    ShowActive(&dialog);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // Copies of a QIcon that share their data have the same cache key, so this tells that the
    // dialog carries the program's icon itself and not just some icon.
    EXPECT_EQ(dialog.windowIcon().cacheKey(), ui::ProgramIcon().cacheKey());
    EXPECT_EQ(dialog.plainLabel->buddy(), Control(&dialog, 1000));  // "&1.科目名称："
    EXPECT_EQ(dialog.idLabel->buddy(), nullptr);                    // no mnemonic
}

TEST(CQvDlg, ARightClickOnTheDialogShowsItsMenuAndRunsTheChosenCommand) {
    SampleQvDlg dialog(7001);
    ShowActive(&dialog);
    QString shownMenu;
    bool calculatorOpened = false;
    // The timer is queued before the click is sent, because showing the menu holds up sendEvent.
    // The function then runs inside the menu's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        shownMenu = menu->objectName();
        // The calculator the chosen command opens is closed as soon as it shows.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                calculatorOpened = modal->windowTitle() == QStringLiteral("Qelmar计算器");
                ClickButton(modal, 2);
            }
        });
        // Index 1 is the calculator, the second of the three commands. Return then takes the
        // active item just as a user at the keyboard would.
        menu->setActiveAction(menu->actions()[1]);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    const QPoint at = dialog.plainLabel->mapTo(&dialog, QPoint(2, 2));
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, dialog.mapToGlobal(at));
    // The click is sent to the label, not to the dialog. Qt passes a context menu event that a
    // widget ignores on to its parent, which is how the dialog comes to show its menu.
    QApplication::sendEvent(dialog.plainLabel, &click);
    EXPECT_EQ(shownMenu, QStringLiteral("301"));
    EXPECT_TRUE(calculatorOpened);

    // From the keyboard the dialog shows no menu of its own.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2),
                          dialog.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&dialog, &key);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace

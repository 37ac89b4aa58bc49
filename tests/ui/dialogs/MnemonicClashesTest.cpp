// The GUI test programs' watch over the Alt letters of dialogs (tests/support/MnemonicClashes.h):
// a letter that two shown, enabled controls of a dialog share fails the case, when the dialog
// becomes active and when a later change makes the clash and Alt is pressed; controls that no
// letter reaches, hidden or disabled ones and those of a window inside the dialog are not counted.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "tests/support/DialogDriving.h"
#include "tests/support/MnemonicClashes.h"

namespace {

TEST(MnemonicClashes, ADialogWhoseLetterTwoControlsShareFailsTheCase) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("查询选取账户"));
    auto* layout = new QVBoxLayout(&dialog);
    const auto add = [&](QWidget* control) {
        layout->addWidget(control);
        return control;
    };
    // Alt+P: a check box and a button.
    add(new QCheckBox(QStringLiteral("&P.包含未复核凭证")));
    add(new QPushButton(QStringLiteral("&P.属性")));
    // Alt+N: a label with its buddy, a group box and a radio button, the letter in either case;
    // a label without a buddy takes no letter.
    auto* name = new QLabel(QStringLiteral("&N.名称："));
    name->setBuddy(add(new QLineEdit));
    add(name);
    add(new QGroupBox(QStringLiteral("&n.数量")));
    add(new QRadioButton(QStringLiteral("&N.数量金额")));
    add(new QLabel(QStringLiteral("&A.说明")));
    add(new QPushButton(QStringLiteral("&A.新增")));
    // Alt+X: the visible button only, for now; Alt+S: the dialog's, not its inner window's.
    add(new QPushButton(QStringLiteral("&X.关闭")));
    auto* hidden = add(new QPushButton(QStringLiteral("&X.后退")));
    hidden->hide();
    auto* disabled = add(new QPushButton(QStringLiteral("&X.退出")));
    disabled->setEnabled(false);
    add(new QPushButton(QStringLiteral("&S.确认")));
    auto* inner = new QDialog(&dialog);
    new QPushButton(QStringLiteral("&S.保存"), inner);
    inner->show();

    EXPECT_NONFATAL_FAILURE(
        ShowActive(&dialog),
        "An Alt letter belongs to two controls of the dialog QDialog \"查询选取账户\": "
        "Alt+N: QGroupBox \"&n.数量\", QLabel \"&N.名称：\", QRadioButton \"&N.数量金额\"; "
        "Alt+P: QCheckBox \"&P.包含未复核凭证\", QPushButton \"&P.属性\"");
    // The clash was reported: Alt pressed again says nothing more.
    QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);

    // A button enabled while the dialog is open clashes by the next Alt key.
    disabled->setEnabled(true);
    EXPECT_NONFATAL_FAILURE(QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier),
                            "Alt+X: QPushButton \"&X.关闭\", QPushButton \"&X.退出\"");
    EXPECT_EQ(MnemonicClashes(&dialog).size(), 3);
    inner->close();
    dialog.close();
}

}  // namespace

/*
 * Prints from an open preview by clicks and typed keys. PrintFromPreview clicks the print button
 * under WithModalDialog, with AnswerPrintDialog as the answer to the dialog which that click
 * opens.
 */
#include "tests/support/PrintDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <QToolBar>

#include "tests/support/DialogDriving.h"

// A name field that exists but is hidden counts as missing, since nobody could type into it.
void AnswerPrintDialog(QWidget* dialog, const QString& pdfPath) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!name || !buttons || !name->isVisible()) {
        ADD_FAILURE() << "no file name to print to in " << dialog->metaObject()->className();
        dialog->close();
        return;
    }
    name->setFocus();
    // Selected first, so that the typed path replaces a name already there.
    name->selectAll();
    PressKeys(name, pdfPath);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

int PrintFromPreview(QWidget* dialog, const QString& pdfPath) {
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    auto* bar = dialog->findChild<QToolBar*>();
    QAction* print = nullptr;
    // The caption is matched in either language; without a toolbar the loop runs over an empty
    // list and print stays null.
    for (QAction* action : bar ? bar->actions() : QList<QAction*>())
        if (action->text() == QStringLiteral("Print") || action->text() == QStringLiteral("打印"))
            print = action;
    if (!qobject_cast<QPrintPreviewDialog*>(dialog) || !preview || !print) {
        ADD_FAILURE() << "no preview with a print button in " << dialog->metaObject()->className();
        dialog->close();
        return -1;
    }
    // Read before the click, while the preview is surely still open.
    const int pages = preview->pageCount();
    WithModalDialog([&] { QTest::mouseClick(bar->widgetForAction(print), Qt::LeftButton); },
                    [&](QWidget* asked) { AnswerPrintDialog(asked, pdfPath); });
    return pages;
}

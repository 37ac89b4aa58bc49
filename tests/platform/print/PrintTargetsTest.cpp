// Where a printout goes: printing directly to PDF settings asks nothing and takes the next free
// file of the direct-print folder, while an ordinary printout still asks for the file, in a
// question that speaks Chinese throughout and proposes the document's title.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "platform/app/View.h"
#include "platform/io/ChooserFolder.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrintInfo.h"
#include "platform/print/PrintTargets.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"

namespace {

using namespace platform::print;

TEST(PrintTargets, DirectPdfPrintsTakeTheNextFreeFileWithoutAsking) {
    QTemporaryDir dir;
    SetDirectPrintFolder(dir.filePath(QStringLiteral("打印")));
    PrintHost host;
    int width = 2100, length = 2970, dpi = 0;
    ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpi, dpi));
    PrintInfo info;
    info.printer = host.GetPrinter();
    info.direct = true;
    ScriptedPrintTargets script;
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    const QString first = dir.filePath(QStringLiteral("打印/直接打印0001.pdf"));
    EXPECT_EQ(info.printer->outputFileName(), first);
    // A name stays taken once its file exists, also after a gap.
    for (const char* name : {"直接打印0001.pdf", "直接打印0003.pdf"}) {
        QFile file(dir.filePath(QStringLiteral("打印/") + QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    EXPECT_EQ(info.printer->outputFileName(),
              dir.filePath(QStringLiteral("打印/直接打印0002.pdf")));
    EXPECT_TRUE(script.Asked().empty());

    info.direct = false;
    script.PrintToPdf(dir.filePath(QStringLiteral("asked.pdf")));
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    EXPECT_EQ(script.Asked(), std::vector<PrintQuestion>{PrintQuestion::PdfFile});
    EXPECT_EQ(info.printer->outputFileName(), dir.filePath(QStringLiteral("asked.pdf")));

    // A folder that cannot be made stops the printout.
    SetDirectPrintFolder(QStringLiteral("/proc/no/such/folder"));
    info.direct = true;
    EXPECT_FALSE(ChoosePrintTarget(info, nullptr));
    SetDirectPrintFolder(QString());
}

// The words a person reads in the dialog: labels, buttons, the file-type list, the columns and
// the rows of the detailed file list.
QStringList ShownWords(QWidget* dialog) {
    QStringList words;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible()) words << label->text();
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible()) words << button->text() << button->toolTip();
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; combo->isVisible() && i < combo->count(); ++i) words << combo->itemText(i);
    for (QTreeView* tree : dialog->findChildren<QTreeView*>()) {
        if (!tree->isVisible()) continue;
        const QAbstractItemModel* model = tree->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (!tree->isColumnHidden(column))
                words << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
            words << model->index(row, 2, tree->rootIndex()).data().toString();
    }
    return words;
}

TEST(PrintTargets, ThePrintToFileQuestionIsChineseWideEnoughAndProposesTheDocumentsTitle) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("凭证")));
    platform::io::RememberChooserFolder(dir.path());
    platform::app::MainFrame frame;
    frame.resize(900, 600);
    frame.show();
    platform::app::DocTemplate summaries(
        1, [] { return new platform::app::Document; }, [] { return new platform::app::View; });
    platform::app::Document* document = summaries.OpenDocumentFile(QString());
    ASSERT_NE(document, nullptr);
    document->SetTitle(QStringLiteral("记账凭证汇总表:2007/03"));

    PrintHost host;
    int width = 2100, length = 2970, dpi = 0;
    ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpi, dpi));
    PrintInfo info;
    info.printer = host.GetPrinter();
    bool chosen = false;
    WithModalDialog(
        [&] { chosen = ChoosePrintTarget(info, &frame); },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印出到文件"));
            // The title, without the character a file name cannot hold.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QStringLiteral("记账凭证汇总表_2007_03.pdf"));

            dialog->setViewMode(QFileDialog::Detail);  // its "Detail View" button
            auto* tree = dialog->findChild<QTreeView*>();
            ASSERT_NE(tree, nullptr);
            QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 1);
            const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
            for (const QString& word : ShownWords(dialog)) {
                if (word.startsWith(u'/')) continue;  // a folder's path, as the user named it
                QString rest = word;
                rest.remove(QStringLiteral("PDF")).remove(QStringLiteral("pdf"));
                EXPECT_FALSE(rest.contains(english)) << word.toStdString();
            }
            // Every file-type text fits its box, the drop-down arrow beside it.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < types->count(); ++i)
                EXPECT_LE(types->fontMetrics().horizontalAdvance(types->itemText(i)) + 40,
                          types->width())
                    << types->itemText(i).toStdString();
            dialog->reject();
        });
    EXPECT_FALSE(chosen);
    document->OnCloseDocument();
}

}  // namespace

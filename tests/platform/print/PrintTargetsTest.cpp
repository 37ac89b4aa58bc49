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
#include <QListView>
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
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

namespace {

using namespace platform::print;

// Exercises ChoosePrintTarget, which gives the printer in a PrintInfo its output file and returns
// false when the printout must not go on. The first test answers its questions from a script that
// also records them; the other two open the real file dialog, examine it while it is shown and
// reject it. The direct-print folder and the remembered chooser folder are set through free
// functions and not tied to a host, so each test sets the one it relies on before asking.
TEST(PrintTargets, DirectPdfPrintsTakeTheNextFreeFileWithoutAsking) {
    QTemporaryDir dir;
    // This folder does not exist yet and the test never makes it: the files opened in it below
    // depend on ChoosePrintTarget having made it.
    SetDirectPrintFolder(dir.filePath(QStringLiteral("打印")));
    PrintHost host;
    // Paper sizes are in tenths of a millimetre, so this is A4, 210 by 297 mm. One variable takes
    // both resolutions, as they are not looked at here.
    int width = 2100, length = 2970, dpi = 0;
    // The host has no printer until a paper is set up, so this must succeed before info takes the
    // pointer.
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
    // With 0001 and 0003 present the answer is 0002: the lowest free number counts, not the one
    // after the highest.
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    EXPECT_EQ(info.printer->outputFileName(),
              dir.filePath(QStringLiteral("打印/直接打印0002.pdf")));
    EXPECT_TRUE(script.Asked().empty());

    info.direct = false;
    script.PrintToPdf(dir.filePath(QStringLiteral("asked.pdf")));
    ASSERT_TRUE(ChoosePrintTarget(info, nullptr));
    // The script has recorded since the start of the test, so exactly one question also shows that
    // the direct printouts added none.
    EXPECT_EQ(script.Asked(), std::vector<PrintQuestion>{PrintQuestion::PdfFile});
    EXPECT_EQ(info.printer->outputFileName(), dir.filePath(QStringLiteral("asked.pdf")));

    // A folder that cannot be made stops the printout.
    SetDirectPrintFolder(QStringLiteral("/proc/no/such/folder"));
    // Direct printing has to be on again, or the file would be asked for and the impossible folder
    // never tried.
    info.direct = true;
    EXPECT_FALSE(ChoosePrintTarget(info, nullptr));
    // Takes the impossible folder out of the setting, which outlasts this test.
    SetDirectPrintFolder(QString());
}

// The words a person reads in the dialog: labels, buttons, the file-type list, the columns and
// the rows of the detailed file list.
QStringList ShownWords(QWidget* dialog) {
    // Only visible widgets count, as Qt's file dialog also holds hidden ones, such as the view of
    // the mode not in use.
    QStringList words;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->isVisible()) words << label->text();
    // Tool tips are read as well, since a button with only an icon has its words there.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible()) words << button->text() << button->toolTip();
    // The visibility check sits in the loop condition, so a hidden box adds nothing.
    for (QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; combo->isVisible() && i < combo->count(); ++i) words << combo->itemText(i);
    for (QTreeView* tree : dialog->findChildren<QTreeView*>()) {
        if (!tree->isVisible()) continue;
        const QAbstractItemModel* model = tree->model();
        for (int column = 0; column < model->columnCount(); ++column)
            if (!tree->isColumnHidden(column))
                words << model->headerData(column, Qt::Horizontal).toString();
        // Column 2 is the file type. The names in column 0 are left out, being the user's own
        // words and free to be in any language.
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
            words << model->index(row, 2, tree->rootIndex()).data().toString();
    }
    return words;
}

TEST(PrintTargets, ThePrintToFileQuestionIsChineseWideEnoughAndProposesTheDocumentsTitle) {
    QTemporaryDir dir;
    // Gives the file list its one row, so that there is a file type to read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("凭证")));
    // The dialog opens in the folder last chosen in, so this leads it to the temporary one, whose
    // content is known.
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
            // The colon and the slash each become an underscore, so :2007/03 turns into _2007_03,
            // and the ending .pdf is added.
            EXPECT_EQ(name->text(), QStringLiteral("记账凭证汇总表_2007_03.pdf"));

            dialog->setViewMode(QFileDialog::Detail);  // its "Detail View" button
            auto* tree = dialog->findChild<QTreeView*>();
            ASSERT_NE(tree, nullptr);
            // Qt's file system model reads the folder in the background, so the row may arrive
            // only after the dialog is shown.
            QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 1);
            // Two Latin letters in a row count as English; a single one, such as a shortcut letter
            // in brackets, passes.
            const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}"));
            for (const QString& word : ShownWords(dialog)) {
                if (word.startsWith(u'/')) continue;  // a folder's path, as the user named it
                // Works on a copy, so that the message still shows the full text. PDF is allowed
                // in either case: "PDF 文件" leaves only the Chinese word.
                QString rest = word;
                rest.remove(QStringLiteral("PDF")).remove(QStringLiteral("pdf"));
                EXPECT_FALSE(rest.contains(english)) << word.toStdString();
            }
            // Every file-type text fits its box, the drop-down arrow beside it.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            // A text 200 pixels wide, for example, needs a box of at least 240.
            for (int i = 0; i < types->count(); ++i)
                EXPECT_LE(types->fontMetrics().horizontalAdvance(types->itemText(i)) + 40,
                          types->width())
                    << types->itemText(i).toStdString();
            // Ends the modal dialog as a cancel, which has to come back from ChoosePrintTarget as
            // false.
            dialog->reject();
        });
    EXPECT_FALSE(chosen);
    // The test's own clearing up, no step of what it tests: the next test starts without it.
    document->OnCloseDocument();
}

}  // namespace

namespace {

// Under a locale that is not Chinese (the tests run under "C"), the file list's types and dates
// are in the Chinese forms, and every column and the side panel are as wide as their texts.
TEST(PrintTargets, ThePrintToFileListSpeaksChineseAndFitsItsTexts) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("凭证")));
    QFile earlier(dir.filePath(QStringLiteral("记账凭证汇总表_2007_03.pdf")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // More than a kilobyte, so that the size column has a unit whose wording can be checked.
    earlier.write(QByteArray(2500, 'x'));
    earlier.close();
    platform::io::RememberChooserFolder(dir.path());
    QWidget window;
    window.setWindowTitle(QStringLiteral("记账凭证汇总表"));
    window.resize(900, 600);
    window.show();
    PrintHost host;
    int width = 2100, length = 2970, dpi = 0;
    ASSERT_TRUE(host.SetupPrinterPaper(width, length, dpi, dpi));
    PrintInfo info;
    info.printer = host.GetPrinter();
    WithModalDialog(
        [&] { ChoosePrintTarget(info, &window); },
        [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setViewMode(QFileDialog::Detail);
            auto* tree = dialog->findChild<QTreeView*>();
            ASSERT_NE(tree, nullptr);
            const QAbstractItemModel* model = tree->model();
            // Waits for both entries, the subfolder and the PDF, since the folder is read in the
            // background.
            QTRY_COMPARE(model->rowCount(tree->rootIndex()), 2);
            QStringList headers;
            for (int column = 0; column < model->columnCount(); ++column)
                headers << model->headerData(column, Qt::Horizontal).toString();
            ASSERT_EQ(headers.size(), 4);
            EXPECT_EQ(headers[0], QStringLiteral("名称"));
            EXPECT_EQ(headers[2], QStringLiteral("类型"));
            EXPECT_EQ(headers[3], QStringLiteral("修改日期"));
            // The size column's title is held only to having no Latin letters, not to one exact
            // wording.
            EXPECT_FALSE(headers[1].contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
            // The order of the rows is not taken for granted: the PDF is found by its ending.
            int pdfRow = -1;
            for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row)
                if (model->index(row, 0, tree->rootIndex())
                        .data()
                        .toString()
                        .endsWith(QStringLiteral(".pdf")))
                    pdfRow = row;
            ASSERT_GE(pdfRow, 0);
            const auto cell = [&](int row, int column) {
                return model->index(row, column, tree->rootIndex()).data().toString();
            };
            EXPECT_EQ(cell(pdfRow, 2), QStringLiteral("PDF 文件"));
            // There are just rows 0 and 1, so 1 - pdfRow is the other one, the folder: 1 when the
            // PDF is in row 0.
            EXPECT_EQ(cell(1 - pdfRow, 2), QStringLiteral("文件夹"));
            const QString date = cell(pdfRow, 3);
            // Month, day and hour may have one digit, the minutes need two, and seconds are not
            // allowed: 2007/3/5 9:07 passes, 2007/3/5 9:7 does not.
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$"))
                    .match(date)
                    .hasMatch())
                << date.toStdString();
            // Catches a spelled-out unit such as "bytes", while capitals such as KB pass.
            EXPECT_FALSE(cell(pdfRow, 1).contains(QRegularExpression(QStringLiteral("[a-z]{2,}"))))
                << cell(pdfRow, 1).toStdString();
            // Every column as wide as its title and its texts, once the file list, read, has
            // widened them.
            const QFontMetrics metrics = tree->fontMetrics();
            const auto needed = [&](int column) {
                // QTreeView makes sizeHintForColumn protected, while its base class
                // QAbstractItemView has it public, hence the cast. The larger of cells and title
                // decides.
                return std::max(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column),
                                tree->header()->sectionSizeHint(column));
            };
            // The PDF row's text is also measured directly, so the check does not rest on the
            // view's own size hints alone.
            const auto wideEnough = [&](int column) {
                return tree->columnWidth(column) >= needed(column) &&
                       tree->columnWidth(column) >= metrics.horizontalAdvance(cell(pdfRow, column));
            };
            // The macro evaluates its expression again until it holds, so the lambda is called on
            // the spot and measures the widths afresh each time.
            QTRY_VERIFY([&] {
                // Starts at 1, leaving the column of names out of the width check.
                for (int column = 1; column < model->columnCount(); ++column)
                    if (!wideEnough(column)) return false;
                return true;
            }());
            for (int column = 1; column < model->columnCount(); ++column) {
                EXPECT_GE(tree->columnWidth(column), needed(column)) << column;
                EXPECT_GE(tree->columnWidth(column),
                          metrics.horizontalAdvance(cell(pdfRow, column)))
                    << column;
            }
            // The side panel's places, each as wide as it shows.
            auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            ASSERT_NE(sidebar, nullptr);
            QStringList places;
            for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
                const QModelIndex place = sidebar->model()->index(row, 0);
                places << place.data().toString();
                // The right end counts, not just the width: an entry starting at 4 with a hint of
                // 100 needs a viewport of at least 104.
                EXPECT_LE(
                    sidebar->visualRect(place).left() + sidebar->sizeHintForIndex(place).width(),
                    sidebar->viewport()->width())
                    << place.data().toString().toStdString();
            }
            // Without any places the loop below would pass without checking anything.
            EXPECT_FALSE(places.isEmpty());
            const QString home = QDir::home().dirName();  // the user's folder, as named
            for (const QString& place : places) {
                // The home folder appears under its own name, which may well be in Latin letters
                // and is not for the dialog to translate.
                if (place == home) continue;
                EXPECT_FALSE(place.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
                    << place.toStdString();
            }
            // Taken before the reject, while the dialog is still shown and its columns have their
            // final widths.
            ExpectScreenshot(dialog, QStringLiteral("print_to_file_dialog"));
            dialog->reject();
        });
}

}  // namespace

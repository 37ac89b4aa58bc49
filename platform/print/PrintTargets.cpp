/*
 * Settles where a printout goes before its document starts, leaving the output file in the printer
 * settings and the page range in the PrintInfo. A direct print is decided without a question, an
 * active script answers in place of the user, and otherwise the print dialog or the PDF file
 * dialog is shown. The active script and the direct-print folder are shared by the whole program.
 */
#include "platform/print/PrintTargets.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "platform/io/ChooserFolder.h"
#include "platform/io/Paths.h"
#include "platform/print/PdfFileDialog.h"
#include "platform/print/PrintInfo.h"

namespace platform::print {
namespace {

ScriptedPrintTargets* activeScript = nullptr;

// An empty value means that no folder was set; DirectPrintFolder then uses the one in the data
// root.
QString& DirectFolderSetting() {
    static QString folder;
    return folder;
}

// Clamps as int before narrowing to 16 bits: with pages 1 to 5, 70000 gives 5, where narrowing
// first would wrap it to 4464. minPage must not exceed maxPage, which DoPreparePrinting sees to
// before it asks for a target.
quint16 ClampPage(int page, const PrintInfo& info) {
    return quint16(std::clamp(page, int(info.minPage), int(info.maxPage)));
}

// The file name the print-to-file question proposes: the active document's title, else the
// title of the window that prints, with the characters a file name cannot hold replaced.
QString ProposedPdfName(const QWidget* parent) {
    const platform::app::MainFrame* frame = platform::app::MainFrame::Get();
    const platform::app::Document* document = frame ? frame->GetActiveDocument() : nullptr;
    QString title = document ? document->GetTitle() : QString();
    if (title.isEmpty() && QApplication::activeModalWidget())
        title = QApplication::activeModalWidget()->windowTitle();
    if (title.isEmpty() && parent) title = parent->window()->windowTitle();
    title = title.trimmed();
    if (title.isEmpty()) title = QStringLiteral("打印");
    // Characters are replaced one for one, so "A/B:1" becomes "A_B_1".
    for (QChar& c : title)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'_';
    return title + QStringLiteral(".pdf");
}

QString AskPdfFile(QWidget* parent) {
    PdfFileDialog dialog(parent, platform::io::ChooserFolder());
    dialog.selectFile(ProposedPdfName(parent));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    platform::io::RememberChooserFolder(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

bool ShowPrintDialog(PrintInfo& info, QWidget* parent) {
    QPrintDialog dialog(info.printer, parent);
    dialog.setMinMax(info.minPage, info.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    // With any other choice the range stays as the caller set it, which from DoPreparePrinting is
    // the whole printout.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        info.fromPage = ClampPage(info.printer->fromPage(), info);
        info.toPage = ClampPage(info.printer->toPage(), info);
    }
    return true;
}

}  // namespace

bool ChoosePrintTarget(PrintInfo& info, QWidget* parent) {
    if (!info.printer) return false;
    const bool pdf = info.printer->outputFormat() == QPrinter::PdfFormat;
    // Direct printing is settled before the script is looked at, so it neither records a question
    // nor uses up an answer.
    if (info.direct) {
        if (!pdf) return true;
        const QString path = NextDirectPrintFile();
        if (path.isEmpty()) return false;
        info.printer->setOutputFileName(path);
        return true;
    }

    if (ScriptedPrintTargets* script = ScriptedPrintTargets::Active()) {
        const PrintTargetAnswer answer =
            script->Play(pdf ? PrintQuestion::PdfFile : PrintQuestion::PrintDialog);
        if (!answer.accept) return false;
        if (pdf) info.printer->setOutputFileName(answer.pdfPath);
        // The two ends are clamped but not sorted: 5 to 2 stays that way, and the print loop then
        // prints backwards.
        if (answer.fromPage != 0) {
            info.fromPage = ClampPage(answer.fromPage, info);
            info.toPage = ClampPage(answer.toPage, info);
        }
        return true;
    }

    if (!pdf) return ShowPrintDialog(info, parent);
    const QString path = AskPdfFile(parent);
    if (path.isEmpty()) return false;
    info.printer->setOutputFileName(path);
    return true;
}

QString DirectPrintFolder() {
    const QString& folder = DirectFolderSetting();
    return folder.isEmpty() ? platform::io::DataRoot() + QStringLiteral("/打印") : folder;
}

void SetDirectPrintFolder(const QString& folder) {
    DirectFolderSetting() = folder;
}

// Picks the lowest free number, so a gap left by a deleted file is filled again: with 0001 and
// 0003 present it returns 0002. The name is only chosen here; no file is created to reserve it.
// When all 9999 names are taken the result is empty too, and ChoosePrintTarget treats that like a
// cancelled question.
QString NextDirectPrintFile() {
    const QString folder = DirectPrintFolder();
    if (!QDir().mkpath(folder)) return {};
    const QDir dir(folder);
    for (int n = 1; n <= 9999; ++n) {
        const QString path =
            dir.filePath(QStringLiteral("直接打印%1.pdf").arg(n, 4, 10, QChar(u'0')));
        if (!QFileInfo::exists(path)) return path;
    }
    return {};
}

ScriptedPrintTargets::ScriptedPrintTargets() : m_outer(activeScript) {
    activeScript = this;
}

ScriptedPrintTargets::~ScriptedPrintTargets() {
    // Puts back the script that was active at construction, so nested scripts must end in the
    // reverse order of their creation, as nested scopes do.
    activeScript = m_outer;
}

ScriptedPrintTargets* ScriptedPrintTargets::Active() {
    return activeScript;
}

ScriptedPrintTargets& ScriptedPrintTargets::PrintToPdf(const QString& path, int fromPage,
                                                       int toPage) {
    m_answers.push_back({true, path, fromPage, toPage});
    return *this;
}

ScriptedPrintTargets& ScriptedPrintTargets::Cancel() {
    // A default answer has accept false, which is what makes it a cancel.
    m_answers.push_back({});
    return *this;
}

PrintTargetAnswer ScriptedPrintTargets::Play(PrintQuestion question) {
    // The question is recorded before the queue is checked, so Asked also lists questions that
    // came after the script had run out.
    m_asked.push_back(question);
    if (m_answers.empty()) return {};
    const PrintTargetAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

}  // namespace platform::print

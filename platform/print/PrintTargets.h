#pragma once
// Where a printout goes, as the user chooses it: the print dialog for an installed printer, or
// the name of the file for PDF settings (the print-to-file question "印出到文件", in Chinese
// throughout, proposing the active document's title as the file name). Tests replace both questions
// with a script (ScriptedPrintTargets), so that nothing waits for a user.

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace platform::print {

struct PrintInfo;

// Asks where info's printer settings print: for PDF settings the output file, for a printer the
// print dialog with info's page range. On success the file and the chosen pages (fromPage,
// toPage) are in the settings and in info; false when cancelled. Printing directly asks nothing:
// a printer prints all pages, and PDF settings write the next free file "直接打印0001.pdf",
// "直接打印0002.pdf", ... of the direct-print folder.
bool ChoosePrintTarget(PrintInfo& info, QWidget* parent);

// The folder of direct PDF printouts: "打印" in the data root unless set (tests set their own).
QString DirectPrintFolder();
void SetDirectPrintFolder(const QString& folder);
// The next free file of the folder (created when missing); empty when it cannot be created.
QString NextDirectPrintFile();

// The question asked, as a script sees it.
enum class PrintQuestion { PrintDialog, PdfFile };

// One scripted answer: cancel, or accept with the PDF file (for a PDF question) and, when
// fromPage is not 0, the page range the user typed.
struct PrintTargetAnswer {
    bool accept = false;
    QString pdfPath;
    int fromPage = 0;
    int toPage = 0;
};

// While an object lives, ChoosePrintTarget shows nothing: it records the question and gives the
// next answer; with the script used up it cancels. Objects nest; the innermost one answers.
class ScriptedPrintTargets {
public:
    ScriptedPrintTargets();
    ~ScriptedPrintTargets();
    ScriptedPrintTargets(const ScriptedPrintTargets&) = delete;
    ScriptedPrintTargets& operator=(const ScriptedPrintTargets&) = delete;

    ScriptedPrintTargets& PrintToPdf(const QString& path, int fromPage = 0, int toPage = 0);
    ScriptedPrintTargets& Cancel();

    const std::vector<PrintQuestion>& Asked() const { return m_asked; }

    static ScriptedPrintTargets* Active();
    PrintTargetAnswer Play(PrintQuestion question);

private:
    ScriptedPrintTargets* m_outer;
    std::deque<PrintTargetAnswer> m_answers;
    std::vector<PrintQuestion> m_asked;
};

}  // namespace platform::print

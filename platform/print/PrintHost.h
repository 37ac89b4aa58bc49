#pragma once
// The application's side of printing, as every printout reaches it: the printer settings built
// for a paper size, the printer offsets, the orientation, the printer setup and the main window.
//
// The host installed by default prints to PDF files: it accepts every paper size exactly, has no
// unprintable border (both offsets 0) and draws at 600 dots per inch. The application installs
// its own host (SetPrintHost), which uses an installed printer and falls back to the PDF host's
// behaviour when there is none. Sizes are in tenths of a millimetre, width before length.

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace platform::print {

class PrintHost {
public:
    PrintHost();
    virtual ~PrintHost();
    PrintHost(const PrintHost&) = delete;
    PrintHost& operator=(const PrintHost&) = delete;

    // Builds the printer settings for the paper nearest width × length (both updated to the size
    // used), portrait; the resolutions in dots per inch. FALSE when there is nothing to print on.
    virtual bool SetupPrinterPaper(int& width, int& length, int& resolutionX, int& resolutionY);
    // Half the unprintable width and length of the paper, tenths of a millimetre.
    virtual int GetPrinterOffsetX() const { return 0; }
    virtual int GetPrinterOffsetY() const { return 0; }
    // Landscape or portrait for the settings SetupPrinterPaper built.
    virtual void SetPrintOrientation(bool landscape);
    // The settings SetupPrinterPaper built; null before.
    virtual QPrinter* GetPrinter() const;
    // The printer setup command (57606).
    virtual void OnFilePrintSetup(QWidget* parent);
    // The window disabled while pages print and whose caption names the document: the
    // program's main window when there is one, else the active window, else null.
    virtual QWidget* GetMainWindow() const;
    // The title of a printed PDF file: the main window's caption here; the application's host
    // leaves out what only this machine should know.
    virtual QString GetDocumentTitle() const;

    // The PDF settings of this host (PDF output, exact paper size, 600 dots per inch).
    static constexpr int kPdfResolution = 600;

protected:
    bool SetupPdfPaper(int width, int length, int& resolutionX, int& resolutionY);
    QPrinter* GetPdfPrinter() const { return m_pdfPrinter.get(); }

private:
    std::unique_ptr<QPrinter> m_pdfPrinter;
};

// The installed host; the PDF host until another is installed.
PrintHost& GetPrintHost();
// Installs a host (not owned); null goes back to the PDF host.
void SetPrintHost(PrintHost* host);

}  // namespace platform::print

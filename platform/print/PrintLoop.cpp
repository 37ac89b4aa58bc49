#include "platform/print/PrintLoop.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "platform/app/Message.h"
#include "platform/io/Gbk.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrintTargets.h"

namespace platform::print {
namespace {

constexpr int kDocumentNameBytes = 31;

// Disables the main window for the length of the printed pages. Disabling takes the keyboard
// focus from the control that had it; enabling gives it back, so that the person goes on where
// they printed from (and the pane they printed stays the one commands reach).
class DisabledWindow {
public:
    explicit DisabledWindow(QWidget* window)
        : m_window(window), m_focus(window ? window->focusWidget() : nullptr) {
        if (m_window) m_window->setEnabled(false);
    }
    ~DisabledWindow() { Enable(); }
    void Enable() {
        if (!m_window) return;
        m_window->setEnabled(true);
        if (m_focus && !m_window->focusWidget() && m_focus->isEnabled() && m_focus->isVisible())
            m_focus->setFocus();
        m_window = nullptr;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_focus;
};

}  // namespace

PrintJobHooks::~PrintJobHooks() = default;

bool PrintJobHooks::DoPreparePrinting(PrintInfo& info) {
    if (info.maxPage < info.minPage) info.maxPage = info.minPage;
    info.printer = GetPrintHost().GetPrinter();
    if (!info.printer) return false;
    info.fromPage = info.minPage;
    info.toPage = info.maxPage;
    if (info.preview) return true;
    return ChoosePrintTarget(info, GetPrintHost().GetMainWindow());
}

void PrintJobHooks::OnPrepareDC(PrinterDC&, PrintInfo&) {}
void PrintJobHooks::OnBeginPrinting(PrinterDC&, PrintInfo&) {}
void PrintJobHooks::OnPrint(PrinterDC&, PrintInfo&) {}
void PrintJobHooks::OnEndPrinting(PrinterDC&, PrintInfo&) {}

QString PrintDocumentName(const QString& caption) {
    return platform::io::GbkLeft(caption, kDocumentNameBytes);
}

void RunPrintLoop(PrintJobHooks& job, int commandId) {
    PrintInfo info;
    info.direct = commandId == ID_FILE_PRINT_DIRECT;
    if (!job.OnPreparePrinting(info) || !info.printer) return;

    QWidget* mainWindow = GetPrintHost().GetMainWindow();
    const QString caption = mainWindow ? mainWindow->windowTitle() : QString();
    // A printer's queue shows the job under the short name; a PDF file keeps the name as its
    // title, which readers show whole and which goes wherever the file is sent.
    const bool toPdf = info.printer->outputFormat() == QPrinter::PdfFormat;
    const QString documentName =
        toPdf ? GetPrintHost().GetDocumentTitle() : PrintDocumentName(caption);

    PrinterDC dc(*info.printer);
    job.OnBeginPrinting(dc, info);
    DisabledWindow disabled(mainWindow);
    if (!dc.StartDoc(documentName)) {
        disabled.Enable();
        job.OnEndPrinting(dc, info);
        platform::app::Message(QStringLiteral("无法启动打印作业。"), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONEXCLAMATION);
        return;
    }

    // The pages in the order chosen: a to-page before the from-page prints backwards.
    const quint16 fromPage = std::clamp(info.fromPage, info.minPage, info.maxPage);
    const quint16 toPage = std::clamp(info.toPage, info.minPage, info.maxPage);
    const int step = toPage < fromPage ? -1 : 1;
    const quint16 endMark =
        toPage == PrintInfo::kUnknownPage ? toPage : quint16(int(toPage) + step);

    bool error = false;
    for (info.currentPage = fromPage; info.currentPage != endMark;
         info.currentPage = quint16(int(info.currentPage) + step)) {
        job.OnPrepareDC(dc, info);
        if (!info.continuePrinting) break;
        info.drawRect = QRect(0, 0, dc.HorizontalResolution(), dc.VerticalResolution());
        if (dc.StartPage() < 0) {
            error = true;
            break;
        }
        job.OnPrepareDC(dc, info);
        job.OnPrint(dc, info);
        if (dc.EndPage() < 0) {
            error = true;
            break;
        }
        // Between pages the program keeps painting its windows; the user cannot act on them.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    bool ended = true;
    if (error) {
        dc.AbortDoc();
    } else {
        ended = dc.EndDoc();
    }
    disabled.Enable();
    job.OnEndPrinting(dc, info);
    if (!ended)
        platform::app::Message(dc.ErrorText(), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONEXCLAMATION);
}

}  // namespace platform::print

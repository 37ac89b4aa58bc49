#pragma once
// CRootApp: the thin base of the application: the printer settings it keeps for every printout,
// their orientation and the print-setup command (57606). The application is the last target of
// the command route (platform/app/CommandTarget.h).

#include <memory>

#include "platform/app/CommandTarget.h"

class QPrinter;
class QWidget;

class CRootApp : public platform::app::CommandTarget {
public:
    CRootApp();
    virtual ~CRootApp();
    CRootApp(const CRootApp&) = delete;
    CRootApp& operator=(const CRootApp&) = delete;

    // The application's current printer settings, null until a printer was chosen.
    QPrinter* GetPrinter() const { return m_printer.get(); }
    // Landscape when non-zero, else portrait; nothing while there are no printer settings.
    void SetPrintOrientation(bool landscape);
    // File/Print Setup (57606): the print-setup dialog on the application's printer settings.
    void OnFilePrintSetup(QWidget* parent = nullptr);

protected:
    std::unique_ptr<QPrinter> m_printer;
};

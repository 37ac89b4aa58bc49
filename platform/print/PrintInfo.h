#pragma once
// What a print job knows about one printout while it runs: the printer it prints on, the page
// range the user chose, whether to go on, the page being printed and its drawing rectangle. Page
// numbers are 16-bit and unsigned, as the print dialog gives them; 0xFFFF as the maximum page
// means "not known yet".

#include <QRect>
#include <QString>
#include <QtGlobal>

class QPrinter;

namespace platform::print {

struct PrintInfo {
    static constexpr quint16 kUnknownPage = 0xFFFF;

    // The printer settings the pages go to; chosen by DoPreparePrinting, owned by the print host.
    QPrinter* printer = nullptr;

    quint16 minPage = 1;
    quint16 maxPage = kUnknownPage;
    quint16 fromPage = 1;
    quint16 toPage = kUnknownPage;

    // Print on the chosen printer without asking (the print-directly command).
    bool direct = false;
    // The pages go to a print preview: the printer is chosen without asking.
    bool preview = false;
    // Set to false by a job's OnPrepareDC to end the printout before the current page.
    bool continuePrinting = true;
    quint16 currentPage = 1;
    // The whole printable area of the current page, in device units.
    QRect drawRect;
};

}  // namespace platform::print

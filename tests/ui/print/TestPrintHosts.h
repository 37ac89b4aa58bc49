#pragma once
// Print hosts for tests: one without any printer, one whose printer has an unprintable border,
// installed for the length of a scope. Without them printouts go to the PDF host.

#include <QPrinter>

#include "platform/print/PrintHost.h"

// Nothing to print on: every paper setup fails.
class NoPrinterHost : public platform::print::PrintHost {
public:
    bool SetupPrinterPaper(int&, int&, int&, int&) override { return false; }
};

// PDF output from a printer said to leave a border of `offset` tenths of a millimetre on every
// side unprinted.
class BorderedPrinterHost : public platform::print::PrintHost {
public:
    explicit BorderedPrinterHost(int offset) : m_offset(offset) {}
    int GetPrinterOffsetX() const override { return m_offset; }
    int GetPrinterOffsetY() const override { return m_offset; }

private:
    int m_offset;
};

class InstalledPrintHost {
public:
    explicit InstalledPrintHost(platform::print::PrintHost& host) {
        platform::print::SetPrintHost(&host);
    }
    ~InstalledPrintHost() { platform::print::SetPrintHost(nullptr); }
    InstalledPrintHost(const InstalledPrintHost&) = delete;
    InstalledPrintHost& operator=(const InstalledPrintHost&) = delete;
};

#pragma once
// CCoordMapPrintJob: prints the coordinate map that helps to measure a pre-printed form: a grid
// of squares 50 device units apart with scale numbers every 200 units down the left edge and
// along the top, in the printer's own device units.

#include "ui/print/CPrintJob.h"

class CCoordMapPrintJob : public CPrintJob {
public:
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
};

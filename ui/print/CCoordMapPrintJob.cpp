/*
 * Draws one page on the printer's painter: first a block of white squares from 50 to 2000 across
 * and 50 to 2400 down, then the scale numbers, with the painter's state saved before and restored
 * after.
 */
#include "ui/print/CCoordMapPrintJob.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "platform/print/PrintFonts.h"

void CCoordMapPrintJob::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo&) {
    QPainter& painter = dc.Painter();
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    for (int top = 50; top <= 2350; top += 50)
        for (int left = 50; left <= 1950; left += 50) painter.drawRect(left, top, 50, 50);

    // The scale numbers stand with their top-left corner at the point, as text drawn on a
    // device context does.
    painter.setFont(platform::print::FaceFont(QStringLiteral("宋体"), 30, 400, false, false, false,
                                              &dc.Printer()));
    // drawText takes the baseline, so text() adds the ascent, measured for the printer, to turn y
    // into the top.
    const QFontMetrics metrics(painter.font(), &dc.Printer());
    const auto text = [&](int x, int y, int number) {
        painter.drawText(QPoint(x, y + metrics.ascent()), QString::number(number));
    };
    for (int y = 200; y <= 2400; y += 200) text(0, y - 10, y);
    for (int x = 200; x <= 2000; x += 200) text(x - 20, 20, x);
    painter.restore();
}

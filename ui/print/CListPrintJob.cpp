/*
 * Lays out a list as a ruled table and draws it page by page. OnPreparePrinting loads the
 * settings, refuses layouts that cannot be printed and sets the page range; OnBeginPrinting turns
 * the measures into printer pixels; OnPrint then draws a single page. These steps share
 * m_settings, which is converted in place, so its numbers are tenths of a millimetre before
 * OnBeginPrinting and pixels after it, and the conversion must run only once on the same loaded
 * values. RowsPerPage ties page count and drawing together: both must use its result, or items
 * would be skipped or repeated between pages.
 */
#include "ui/print/CListPrintJob.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/print/PrintFonts.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrinterTools.h"
#include "ui/dialogs/Messages.h"
#include "ui/print/ColorRef.h"
#include "ui/print/ListPrintSource.h"

using platform::print::PrinterDC;
using platform::print::PrintInfo;

namespace {

// Pixels per tenth of a millimetre per pixel per inch, and font pixels per height unit.
constexpr double kTenthsPerInch = 0.003937824;
constexpr double kFontFactor = 0.01;
// The most pages the print dialog counts.
constexpr int kMostPages = PrintInfo::kUnknownPage - 1;

QFont PartFont(const LogFont& font, const QPaintDevice* device) {
    return platform::print::FaceFont(font.lfFaceName, font.lfHeight, font.lfWeight,
                                     font.lfItalic != 0, font.lfUnderline != 0,
                                     font.lfStrikeOut != 0, device);
}

// A text drawn opaque and clipped to its rectangle, its cell's top at `top`, anchored at x by
// the alignment (left: x is the left end, right: the right end, centred: the middle).
void DrawText(QPainter& painter, const QRect& clip, int x, int top, int alignment,
              const QString& text) {
    // Measured with the painter's current font, so callers set the font before calling.
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    if (alignment == ListPrintSource::kRight) {
        // With x = 500 and a text 120 wide, right alignment starts the text at 380 and centring at
        // 440.
        x -= width;
    } else if (alignment == ListPrintSource::kCentre) {
        x -= width / 2;
    }
    // Saving and restoring confines the clip to this one text; otherwise it would cut off whatever
    // is drawn next.
    painter.save();
    painter.setClipRect(clip);
    // drawText takes the baseline, not the top, of the text, hence the added ascent.
    painter.drawText(QPoint(x, top + metrics.ascent()), text);
    painter.restore();
}

// Rounds up: with 20 rows a page, 40 items give 39 / 20 + 1 = 2 pages and 41 give 40 / 20 + 1 = 3.
// An empty list gives -1 / 20 = 0, plus 1, so a page with the headings is still printed. The cap
// keeps the count below kUnknownPage.
int PageCount(int items, int rowsPerPage) {
    if (rowsPerPage <= 0) return 1;
    return std::min((items - 1) / rowsPerPage + 1, kMostPages);
}

}  // namespace

CListPrintJob::CListPrintJob() = default;

CListPrintJob::~CListPrintJob() = default;

// On page 2 of 5, "%0/%1" becomes "2/5". Only one digit is looked at, so "%10" gives "5" followed
// by "0". In "%%0" the first "%" is dropped and the second starts a new mark, giving "2"; a
// literal "%" can't be printed.
QString CListPrintJob::ExpandPageNumbers(const QString& line, int page, int pageCount) {
    QString result;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('%')) {
            result += line[i];
            continue;
        }
        if (i + 1 >= line.size()) break;
        const QChar next = line[i + 1];
        if (next == QLatin1Char('0')) {
            result += QString::number(page);
            ++i;
        } else if (next == QLatin1Char('1')) {
            result += QString::number(pageCount);
            ++i;
        }
        // Any other character: the "%" goes and scanning goes on at that character.
    }
    return result;
}

// A lone "\n" doesn't split. Since an empty text still counts as one line, an empty page head or
// page foot takes up one row height on the page.
QStringList CListPrintJob::SplitAtLineBreaks(const QString& text) {
    return text.split(QStringLiteral("\r\n"));
}

bool CListPrintJob::PrepareLayout() {
    if (m_database) {
        try {
            m_settings.Load(*m_database);
        } catch (const platform::db::DbException& error) {
            ui::Stop(platform::db::EngineErrorText(error));
            return false;
        }
    }
    // The column lists are emptied first, so that preparing again doesn't append the same columns
    // a second time.
    m_columnWidths.clear();
    m_columnAlignments.clear();
    m_headings.RemoveAll();
    if (m_list) {
        int alignment = 0;
        int width = 0;
        QString heading;
        // Columns are read until GetColumn returns false. The three lists grow together and share
        // the column index.
        for (int column = 0; m_list->GetColumn(column, alignment, width, heading); ++column) {
            // A negative width counts as 0, so that it can't reduce the total by which the columns
            // are scaled.
            m_columnWidths.append(std::max(width, 0));
            // Only the two lowest bits are kept for the comparison with the ListPrintSource
            // alignments; 6, for example, becomes 2.
            m_columnAlignments.append(alignment & 3);
            m_headings.Add(heading);
        }
    }
    m_headLines = SplitAtLineBreaks(m_settings.texts[ListPrintInfo::kPageHead]);
    m_footLines = SplitAtLineBreaks(m_settings.texts[ListPrintInfo::kPageFoot]);
    return true;
}

// Works in either unit because it only divides one length by another. The body height is taken off
// once more for the heading row. For example, paper 2970, top and bottom margins 100 each, title
// 100, one head and one foot line of 50 each and body 60 leave 2510, which is 41 rows.
int CListPrintJob::RowsPerPage() const {
    const ListPrintInfo& s = m_settings;
    const int body = s.rowHeights[ListPrintInfo::kBody];
    if (body <= 0) return 0;
    const int available = s.paperLength - s.margins[ListPrintInfo::kTop] -
                          s.margins[ListPrintInfo::kBottom] -
                          s.rowHeights[ListPrintInfo::kPageHead] * int(m_headLines.size()) -
                          s.rowHeights[ListPrintInfo::kPageFoot] * int(m_footLines.size()) -
                          s.rowHeights[ListPrintInfo::kTitle] - body;
    // The comparison also catches a negative remainder: -300 with a body height of 60 would
    // otherwise give -5 rows.
    return available < body ? 0 : available / body;
}

bool CListPrintJob::OnPreparePrinting(PrintInfo& info) {
    if (!PrepareLayout()) return false;
    if (m_settings.rowHeights[ListPrintInfo::kBody] <= 0) {
        ui::Stop(QStringLiteral("正文行高不能为0！"));
        return false;
    }
    // The total is the divisor when OnBeginPrinting shares out the page width, so 0 has to be
    // refused here.
    int totalWidth = 0;
    for (int width : m_columnWidths) totalWidth += width;
    if (totalWidth <= 0) {
        ui::Stop(QStringLiteral("列表栏目的总宽度为0，无法打印！"));
        return false;
    }
    const int rowsPerPage = RowsPerPage();
    if (rowsPerPage <= 0) {
        ui::Stop(QStringLiteral("纸张长度太小！"));
        return false;
    }
    info.minPage = 1;
    // Counted in tenths of a millimetre; OnBeginPrinting counts again in pixels and corrects the
    // range if needed.
    info.maxPage = quint16(PageCount(m_list ? m_list->GetItemCount() : 0, rowsPerPage));

    // The paper is asked for as listed; the orientation turns it.
    ListPrintInfo& s = m_settings;
    const bool landscape = s.orientation == 1;
    // The layout uses paperWidth across the page in both orientations. A landscape page 2970
    // across and 2100 down is therefore swapped back and asked for as 2100 x 2970.
    if (!(landscape ? SetupPrinterPaper(s.paperLength, s.paperWidth)
                    : SetupPrinterPaper(s.paperWidth, s.paperLength)))
        return false;

    platform::print::PrintHost& host = platform::print::GetPrintHost();
    const int offsetX = host.GetPrinterOffsetX();
    const int offsetY = host.GetPrinterOffsetY();
    QString sides;
    if (s.margins[ListPrintInfo::kLeft] < offsetX) sides += QStringLiteral("左");
    if (s.margins[ListPrintInfo::kTop] < offsetY) sides += QStringLiteral("上");
    if (s.margins[ListPrintInfo::kRight] < offsetX) sides += QStringLiteral("右");
    if (s.margins[ListPrintInfo::kBottom] < offsetY) sides += QStringLiteral("下");
    // Only a warning: printing goes on after it, unlike after the refusals above.
    if (!sides.isEmpty()) ui::Stop(sides + QStringLiteral("边纸边距太小！"));

    host.SetPrintOrientation(landscape);
    return DoPreparePrinting(info);
}

void CListPrintJob::OnBeginPrinting(PrinterDC& dc, PrintInfo& info) {
    // At 600 pixels per inch this is about 2.363 pixels per tenth of a millimetre, so a row height
    // of 60 becomes 141, the fraction being cut off.
    const double fx = dc.LogicalPixelsX() * kTenthsPerInch;
    const double fy = dc.LogicalPixelsY() * kTenthsPerInch;
    // Font heights have their own scale: at 600 pixels per inch the factor is 6, and a height of
    // 12 becomes 72 pixels.
    const double fontFactor = dc.LogicalPixelsX() * kFontFactor;
    const platform::print::PrintHost& host = platform::print::GetPrintHost();
    const int mh = host.GetPrinterOffsetX();
    const int mv = host.GetPrinterOffsetY();

    ListPrintInfo& s = m_settings;
    for (int part = 0; part < ListPrintInfo::kPartCount; ++part) {
        s.rowHeights[part] = int(s.rowHeights[part] * fy);
        s.fonts[part].lfHeight = int(s.fonts[part].lfHeight * fontFactor);
    }
    // A body row thinner than a pixel would leave no row to count pages by.
    s.rowHeights[ListPrintInfo::kBody] = std::max(s.rowHeights[ListPrintInfo::kBody], 1);
    // Margins count from the paper's edge, but drawing starts at the printable area, so the
    // unprintable border is taken off first. At 600 pixels per inch, a margin of 100 with a border
    // of 42 becomes 58 * 2.363 = 137 pixels. A margin smaller than the border turns negative.
    s.margins[ListPrintInfo::kLeft] = int((s.margins[ListPrintInfo::kLeft] - mh) * fx);
    s.margins[ListPrintInfo::kRight] = int((s.margins[ListPrintInfo::kRight] - mh) * fx);
    s.margins[ListPrintInfo::kTop] = int((s.margins[ListPrintInfo::kTop] - mv) * fy);
    s.margins[ListPrintInfo::kBottom] = int((s.margins[ListPrintInfo::kBottom] - mv) * fy);
    // The border is lost on both sides, hence twice the offset.
    s.paperWidth = int((s.paperWidth - 2 * mh) * fx);
    s.paperLength = int((s.paperLength - 2 * mv) * fy);

    const int available =
        s.paperWidth - s.margins[ListPrintInfo::kRight] - s.margins[ListPrintInfo::kLeft];
    qint64 total = 0;
    for (int width : m_columnWidths) total += width;
    if (total > 0) {
        // The product is formed in 64 bits so that it can't overflow an int. Each share is rounded
        // down: widths 100, 200 and 300 on 4000 pixels become 666, 1333 and 2000, one pixel short
        // of the right margin.
        for (int& width : m_columnWidths) width = int(qint64(width) * available / total);
    }

    // Rounding to pixels may change how many rows fit; the pages follow the rows drawn, so that
    // no item is left off the last page.
    const quint16 pages =
        quint16(PageCount(m_list ? m_list->GetItemCount() : 0, std::max(RowsPerPage(), 1)));
    // A range that ended at the old last page follows the new one: if 3 pages become 4, toPage 3
    // becomes 4, while a chosen toPage of 2 stays. The comparisons need the old maxPage, so it is
    // replaced last.
    if (pages != info.maxPage) {
        if (info.toPage == info.maxPage) info.toPage = pages;
        if (info.fromPage == info.maxPage && info.fromPage > pages) info.fromPage = pages;
        info.maxPage = pages;
    }
}

// Draws from top to bottom, each block starting where the one before ends. It relies on
// OnBeginPrinting having turned m_settings into pixels.
void CListPrintJob::OnPrint(PrinterDC& dc, PrintInfo& info) {
    const ListPrintInfo& s = m_settings;
    const int left = s.margins[ListPrintInfo::kLeft];
    const int right = s.paperWidth - s.margins[ListPrintInfo::kRight];
    const int top = s.margins[ListPrintInfo::kTop];
    const int titleHeight = s.rowHeights[ListPrintInfo::kTitle];
    const int headHeight = s.rowHeights[ListPrintInfo::kPageHead];
    const int bodyHeight = s.rowHeights[ListPrintInfo::kBody];
    const int page = info.currentPage;
    const int pageCount = info.maxPage;

    QPainter& painter = dc.Painter();
    painter.save();
    // Text is painted on a white ground, so anything already drawn beneath it doesn't show
    // through.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);

    // Title, centred.
    painter.setFont(PartFont(s.fonts[ListPrintInfo::kTitle], &dc.Printer()));
    painter.setPen(ColorOfColorRef(s.colours[ListPrintInfo::kTitle]));
    DrawText(painter, QRect(left, top, right - left, titleHeight), (left + right) / 2,
             top + (titleHeight - s.fonts[ListPrintInfo::kTitle].lfHeight) / 2,
             ListPrintSource::kCentre, s.texts[ListPrintInfo::kTitle]);

    DrawLines(painter, m_headLines, ListPrintInfo::kPageHead, top + titleHeight, page, pageCount);

    const int tableTop = top + titleHeight + int(m_headLines.size()) * headHeight;
    const int rows = RowsPerPage();
    const int pen = platform::print::GetPrintScale(&dc.Printer());
    DrawTable(painter, tableTop, rows, pen);
    DrawRows(painter, tableTop, rows, pen, page);
    // The page foot starts below the heading row and all body rows, even when the last page has
    // fewer items. The two extra pen widths clear the outer frame, which reaches one and a half
    // pen widths below the table.
    DrawLines(painter, m_footLines, ListPrintInfo::kPageFoot,
              tableTop + (rows + 1) * bodyHeight + 2 * pen, page, pageCount);
    painter.restore();
}

// Each line is centred vertically in its row. A font taller than the row gives a negative offset,
// and the clip in DrawText cuts off what sticks out.
void CListPrintJob::DrawLines(QPainter& painter, const QStringList& lines, int part, int top,
                              int page, int pageCount) {
    const ListPrintInfo& s = m_settings;
    const int left = s.margins[ListPrintInfo::kLeft];
    const int right = s.paperWidth - s.margins[ListPrintInfo::kRight];
    const int height = s.rowHeights[part];
    painter.setFont(PartFont(s.fonts[part], painter.device()));
    painter.setPen(ColorOfColorRef(s.colours[part]));
    for (const QString& line : lines) {
        DrawText(painter, QRect(left, top, right - left, height), left,
                 top + (height - s.fonts[part].lfHeight) / 2, ListPrintSource::kLeft,
                 ExpandPageNumbers(line, page, pageCount));
        top += height;
    }
}

// Rules the full grid for every row that fits, whether or not an item fills it, so that all pages
// look alike.
void CListPrintJob::DrawTable(QPainter& painter, int top, int rows, int pen) {
    const ListPrintInfo& s = m_settings;
    const int left = s.margins[ListPrintInfo::kLeft];
    const int right = s.paperWidth - s.margins[ListPrintInfo::kRight];
    const int rowHeight = s.rowHeights[ListPrintInfo::kBody];
    const int bottom = top + (rows + 1) * rowHeight;

    painter.save();
    painter.setPen(QPen(Qt::black, pen, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // The outer rectangle lies one pen width outside the inner one, so the two strokes touch and
    // form a frame of double thickness.
    painter.drawRect(QRectF(left - pen, top - pen, right - left + 2 * pen, bottom - top + 2 * pen));
    painter.drawRect(QRectF(left, top, right - left, bottom - top));
    for (int i = 1; i <= rows; ++i)
        painter.drawLine(left, top + i * rowHeight, right, top + i * rowHeight);
    int x = left;
    // Each line stands at the right end of its column.
    for (int width : m_columnWidths) {
        x += width;
        painter.drawLine(x, top, x, bottom);
    }
    painter.restore();
}

void CListPrintJob::DrawRows(QPainter& painter, int top, int rows, int pen, int page) {
    const ListPrintInfo& s = m_settings;
    const LogFont& font = s.fonts[ListPrintInfo::kBody];
    const int rowHeight = s.rowHeights[ListPrintInfo::kBody];
    const int textOffset = (rowHeight - font.lfHeight) / 2;
    painter.setFont(PartFont(font, painter.device()));
    painter.setPen(ColorOfColorRef(s.colours[ListPrintInfo::kBody]));

    const int items = m_list ? m_list->GetItemCount() : 0;
    // With 20 rows a page, page 3 starts at item 40, counted from 0.
    const int firstItem = (page - 1) * rows;
    int x = s.margins[ListPrintInfo::kLeft];
    for (int column = 0; column < int(m_columnWidths.size()); ++column) {
        const int width = m_columnWidths[column];
        // The text stays inside the cell's ruling with a little air on every side.
        const auto textRect = [&](int cellTop) {
            return QRect(QPoint(x + pen + 4, cellTop + pen),
                         QPoint(x + width - 5 - 1, cellTop + rowHeight - pen - 4 - 1));
        };
        const QRect heading = textRect(top);
        // Headings are centred whatever the alignment of their column.
        DrawText(painter, heading, heading.center().x(), heading.top() + textOffset,
                 ListPrintSource::kCentre, m_headings.GetAt(column));
        const int alignment = m_columnAlignments[column];
        // Stops at the last item, leaving the remaining rows blank. Without a list the item count
        // is 0, so m_list isn't touched here.
        for (int r = 0; r < rows && firstItem + r < items; ++r) {
            // Row 0 of the table holds the heading, so item rows start one row lower.
            const QRect cell = textRect(top + (r + 1) * rowHeight);
            // The right anchor is one past right(), which is the last pixel inside the cell; the
            // text then ends exactly on that pixel.
            const int anchor = alignment == ListPrintSource::kCentre  ? cell.center().x()
                               : alignment == ListPrintSource::kRight ? cell.right() + 1
                                                                      : cell.left();
            DrawText(painter, cell, anchor, cell.top() + textOffset, alignment,
                     m_list->GetItemText(firstItem + r, column));
        }
        x += width;
    }
}

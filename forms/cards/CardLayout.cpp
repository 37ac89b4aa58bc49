/*
 * Lays out a card, a title box above a set of item boxes with border lines and text, and draws it
 * scaled to the screen or to one printed page. CalculateScale finds the bounds of the items and
 * the screen scale; PreparePrinting derives the printer scale from those same bounds. ItemRect
 * maps a box with either scale, and Draw paints through it, so CalculateScale has to run before
 * both drawing and printing. LoadPrintSettings and EditPageSetup fill the paper, margin, font and
 * colour fields that the other steps read.
 */
#include "forms/cards/CardLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/print/PrintFonts.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrintInfo.h"
#include "shell/app/SystemApp.h"
#include "ui/print/CListViewPageSetupDlg.h"
#include "ui/print/ColorRef.h"
#include "ui/print/ListViewPrintInfo.h"

namespace {

// Times the printer resolution, this gives the dots in one unit of paper size and margin: about
// 2.36 at a resolution of 600.
constexpr double kCardDotsPerTenth = 0.003937824;

QFont MakeFont(const LogFont& lf, double scale) {
    // lfHeight may be negative, as in Windows font records, so its size alone counts. The floor of
    // 1 keeps a small scale from truncating the height to 0.
    const int height = std::max(1, int(std::abs(lf.lfHeight) * scale));
    return platform::print::FaceFont(lf.lfFaceName, height, lf.lfWeight, lf.lfItalic,
                                     lf.lfUnderline, lf.lfStrikeOut);
}

}  // namespace

// --- CardItemRecord ---

void CardItemRecord::Set(const QString& text, int left, int top, int right, int bottom,
                         int leftLine, int topLine, int rightLine, int bottomLine, int printOnForm,
                         int attr1, int attr2, int align, int attr4, int attr5, int attr6,
                         int attr7) {
    sText = text;
    nLeft = left;
    nTop = top;
    nRight = right;
    nBottom = bottom;
    nLeftLine = leftLine;
    nTopLine = topLine;
    nRightLine = rightLine;
    nBottomLine = bottomLine;
    bPrintOnForm = printOnForm;
    nAttr1 = attr1;
    nAttr2 = attr2;
    nAlign = align;
    nAttr3 = attr4;
    nAttr5 = attr5;
    nAttr6 = attr6;
    nAttr7 = attr7;
}

QStringList CardItemRecord::Lines() const {
    // A backslash in the text is a line break and cannot be shown itself. An empty text still
    // gives one empty line, so the line count is never 0.
    return sText.split(QLatin1Char('\\'));
}

std::vector<QRect> CardItemRecord::TextBands(const QRect& box, int lines, int lineWidth) {
    std::vector<QRect> bands;
    if (lines < 1) return bands;
    // Integer division leaves the remainder unused at the bottom: a height of 50 with 3 lines
    // gives bands of 16 and 2 spare rows.
    const int height = box.height() / lines;
    for (int k = 0; k < lines; ++k)
        bands.emplace_back(box.left() + 2 * lineWidth, box.top() + k * height,
                           std::max(0, box.width() - 4 * lineWidth), height);
    return bands;
}

void CardItemRecord::Draw(QPainter& p, const QRect& box, const QFont& font, const QColor& colour,
                          bool onForm, int w, const QColor& band) const {
    p.save();
    const int left = box.left(), top = box.top(), right = box.right(), bottom = box.bottom();
    QRect area = box;
    // On a pre-printed form the paper already has the lines, so no border is drawn.
    if (!onForm) {
        p.setPen(QPen(Qt::black, w, Qt::SolidLine));
        if (nLeftLine > 0) {
            p.drawLine(left, top, left, bottom);
            // A value of 2 makes a double line. The second stroke lies w further in at the left
            // and top, but w further out at the right and bottom.
            if (nLeftLine == 2) p.drawLine(left + w, top, left + w, bottom);
            // Moves the text area off the line. Only the left and top edges are shifted; the right
            // and bottom ones stay.
            area.setLeft(area.left() + 1);
        }
        if (nTopLine > 0) {
            p.drawLine(left, top, right, top);
            if (nTopLine == 2) p.drawLine(left, top + w, right, top + w);
            area.setTop(area.top() + 1);
        }
        if (nRightLine > 0) {
            // Running w past the bottom lets this line meet the bottom line, which likewise runs w
            // past the right edge, in the corner.
            p.drawLine(right, top, right, bottom + w);
            if (nRightLine == 2) p.drawLine(right + w, top, right + w, bottom + w);
        }
        if (nBottomLine > 0) {
            p.drawLine(left, bottom, right + w, bottom);
            if (nBottomLine == 2) p.drawLine(left, bottom + w, right + w, bottom + w);
        }
    }
    // On a form, text appears only for items marked bPrintOnForm; everywhere else it is always
    // drawn.
    if (!(onForm && !bPrintOnForm)) {
        p.setFont(font);
        p.setPen(colour);
        // Measured for the device being painted. Screen metrics would misplace centred and
        // right-aligned text on a printer.
        const QFontMetrics metrics(font, p.device());
        const QStringList lines = Lines();
        const std::vector<QRect> bands = TextBands(area, int(lines.size()), w);
        for (int k = 0; k < int(bands.size()); ++k) {
            const QRect& b = bands[k];
            p.save();
            // Text too long for its band is cut off here instead of running into a neighbouring
            // box; the inner save and restore confine the clip to this line.
            p.setClipRect(b);
            if (band.isValid()) p.fillRect(b, band);
            const int width = metrics.horizontalAdvance(lines[k]);
            // Alignment 0 starts at the left, 2 ends near the right edge, and other values centre:
            // a text 40 wide in an area 100 wide starts 30 in.
            int x = area.left() + 2 * w + 3;
            if (nAlign == 2)
                x = area.right() - 5 - width;
            else if (nAlign != 0)
                x = area.left() + (area.width() - width) / 2;
            // drawText expects the baseline, so the ascent is added to the centred top. A band 20
            // high with a font height of 12 and an ascent of 10 puts it 14 below the band's top.
            const int y = b.top() + (b.height() - metrics.height()) / 2 + metrics.ascent();
            p.drawText(x, y, lines[k]);
            p.restore();
        }
    }
    p.restore();
}

// --- CCardLayout ---

CCardLayout::CCardLayout() {
    // Gives the card usable fonts even before any settings are loaded.
    const ListViewPrintInfo defaults;
    m_titleFont = defaults.fonts[ListViewPrintInfo::kTitleFont];
    m_bodyFont = defaults.fonts[ListViewPrintInfo::kBodyFont];
}

// Only the height matters for placing the title, since ItemRect stretches it over the full width
// of the items. With bPrintOnForm at 0 the title is left out when printing on a form.
CardItemRecord CCardLayout::MakeTitleItem(int height, const QString& text) {
    CardItemRecord item;
    item.sText = text;
    item.nBottom = height;
    item.nLeftLine = item.nTopLine = item.nRightLine = item.nBottomLine = 0;
    item.nAttr1 = 0;
    item.bPrintOnForm = 0;
    return item;
}

// Changes the title height and possibly the screen size, both of which CalculateScale reads, so
// the screen scale is stale until that runs again.
void CCardLayout::LoadPrintSettings(int key, int titleHeight, const QString& defaultTitle) {
    m_nSettingsKey = key;
    ListViewPrintInfo info;
    info.printId = key;
    // Without a database, info keeps its defaults and the copying below still takes place.
    if (platform::db::Database* database = GetParamDatabase()) {
        try {
            info.Load(*database);
        } catch (const platform::db::DbException&) {
            // Unreadable settings leave the card as constructed.
        }
    }
    m_titleItem = MakeTitleItem(titleHeight, info.title.isEmpty() ? defaultTitle : info.title);
    // Both sizes must be non-zero to be taken; otherwise the card keeps the screen size it has.
    if (info.screenWidth != 0 && info.screenHeight != 0) {
        m_screenWidth = info.screenWidth;
        m_screenHeight = info.screenHeight;
    }
    std::copy(std::begin(info.margins), std::end(info.margins), m_printMargins);
    m_paperWidth = info.paperWidth;
    m_paperLength = info.paperLength;
    m_titleColour = info.colours[ListViewPrintInfo::kTitleFont];
    m_bodyColour = info.colours[ListViewPrintInfo::kBodyFont];
    m_titleFont = info.fonts[ListViewPrintInfo::kTitleFont];
    m_bodyFont = info.fonts[ListViewPrintInfo::kBodyFont];
    m_bLandscape = info.orientation;
}

void CCardLayout::CalculateScale() {
    if (m_items.empty()) {
        // An empty QRect has its right edge one less than its left, so the width below becomes -1
        // and the horizontal scale 0.
        m_bounds = QRect();
    } else {
        // Starts from the first item rather than from 0, which would wrongly pull the origin into
        // the bounds of a card lying away from it.
        int left = m_items[0].nLeft, top = m_items[0].nTop, right = m_items[0].nRight,
            bottom = m_items[0].nBottom;
        for (const CardItemRecord& item : m_items) {
            left = std::min(left, item.nLeft);
            top = std::min(top, item.nTop);
            right = std::max(right, item.nRight);
            bottom = std::max(bottom, item.nBottom);
        }
        // Built from two corners so that right() and bottom() return the items' own edges.
        // QRect::width() would add 1, which is why the extents are found by subtracting edges.
        m_bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    const int width = m_bounds.right() - m_bounds.left();
    const int height = TitleHeight() + m_bounds.bottom() - m_bounds.top();
    // Margins run left, top, right, bottom. A screen width of 800 with side margins of 20 and
    // items spanning 380 gives a scale of 2.
    m_screenScaleX =
        width > 0 ? double(m_screenWidth - m_screenMargins[0] - m_screenMargins[2]) / width : 0;
    m_screenScaleY =
        height > 0 ? double(m_screenHeight - m_screenMargins[1] - m_screenMargins[3]) / height : 0;
}

// A negative index means the title. Other indexes are not checked here, so callers must keep them
// in range.
QRect CCardLayout::ItemRect(int index, bool printing) const {
    const double sx = printing ? m_printScaleX : m_screenScaleX;
    const double sy = printing ? m_printScaleY : m_screenScaleY;
    const double ux = printing ? m_unitX : 1.0, uy = printing ? m_unitY : 1.0;
    // Printer coordinates begin at the printable area, not at the paper's edge, so the printer's
    // offset comes off the margin.
    const int lm = printing ? m_printMargins[0] - m_printOffsetX : m_screenMargins[0];
    const int tm = printing ? m_printMargins[1] - m_printOffsetY : m_screenMargins[1];
    const int titleLeft = int(lm * ux), titleTop = int(tm * uy);
    // The print scales already contain the dots per unit, so ux and uy apply to the margins only.
    const int titleRight = titleLeft + int((m_bounds.right() - m_bounds.left()) * sx);
    const int titleBottom = titleTop + int(TitleHeight() * sy);
    if (index < 0) return QRect(QPoint(titleLeft, titleTop), QPoint(titleRight, titleBottom));
    const CardItemRecord& item = m_items[index];
    // Each edge is scaled from its own layout coordinate rather than from a rounded width, so two
    // items sharing an edge also share it after truncation.
    return QRect(QPoint(titleLeft + int((item.nLeft - m_bounds.left()) * sx),
                        titleBottom + int((item.nTop - m_bounds.top()) * sy)),
                 QPoint(titleLeft + int((item.nRight - m_bounds.left()) * sx),
                        titleBottom + int((item.nBottom - m_bounds.top()) * sy)));
}

QRect CCardLayout::GetItemScreenRect(int index, bool title) const {
    if (title) return ItemRect(-1, false);
    if (index < 0 || index >= int(m_items.size())) return QRect();
    return ItemRect(index, false);
}

void CCardLayout::Draw(QPainter& painter, bool printing, bool onForm, const QColor& band) const {
    const double fontScale = printing ? m_fontScale : 1.0;
    const int w = printing ? m_printLineWidth : 1;
    // The form mode has no effect on the screen, and the band colour below none on paper.
    const bool formMode = printing && onForm;
    m_titleItem.Draw(painter, ItemRect(-1, printing), MakeFont(m_titleFont, fontScale),
                     ColorOfColorRef(m_titleColour), formMode, w);
    const QFont body = MakeFont(m_bodyFont, fontScale);
    for (int i = 0; i < int(m_items.size()); ++i)
        m_items[i].Draw(painter, ItemRect(i, printing), body, ColorOfColorRef(m_bodyColour),
                        formMode, w, printing ? QColor() : band);
}

// Works on the dialog's copy of the settings and takes it back only on OK, so cancelling changes
// nothing and returns 0. After a 1 the screen size may differ, and CalculateScale must run again
// before drawing.
int CCardLayout::EditPageSetup(QWidget* parent) {
    CListViewPageSetupDlg dialog(parent);
    dialog.SetDatabase(GetParamDatabase());
    ListViewPrintInfo& info = dialog.PrintInfo();
    info.printId = m_nSettingsKey;
    info.title = m_titleItem.sText;
    info.fonts[ListViewPrintInfo::kTitleFont] = m_titleFont;
    info.fonts[ListViewPrintInfo::kBodyFont] = m_bodyFont;
    info.colours[ListViewPrintInfo::kTitleFont] = m_titleColour;
    info.colours[ListViewPrintInfo::kBodyFont] = m_bodyColour;
    std::copy(std::begin(m_printMargins), std::end(m_printMargins), info.margins);
    info.paperWidth = m_paperWidth;
    info.paperLength = m_paperLength;
    info.screenWidth = m_screenWidth;
    info.screenHeight = m_screenHeight;
    info.orientation = m_bLandscape;
    if (dialog.DoModal() != platform::app::IDOK) return 0;
    std::copy(std::begin(info.margins), std::end(info.margins), m_printMargins);
    m_screenWidth = info.screenWidth;
    m_screenHeight = info.screenHeight;
    m_paperWidth = info.paperWidth;
    m_paperLength = info.paperLength;
    m_titleColour = info.colours[ListViewPrintInfo::kTitleFont];
    m_bodyColour = info.colours[ListViewPrintInfo::kBodyFont];
    m_titleFont = info.fonts[ListViewPrintInfo::kTitleFont];
    m_bodyFont = info.fonts[ListViewPrintInfo::kBodyFont];
    m_bLandscape = info.orientation;
    m_titleItem.sText = info.title;
    return 1;
}

int CCardLayout::PreparePrinting(platform::print::PrintInfo& info) {
    using platform::app::Message;
    platform::print::PrintHost& host = platform::print::GetPrintHost();
    // Landscape swaps the sides: paper of 2100 by 2970 is treated as 2970 wide and 2100 long.
    int width = m_bLandscape ? m_paperLength : m_paperWidth;
    int length = m_bLandscape ? m_paperWidth : m_paperLength;
    int resolutionX = 0, resolutionY = 0;
    if (!host.SetupPrinterPaper(width, length, resolutionX, resolutionY)) {
        Message(QStringLiteral("未安装打印机！"), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);
        return 0;
    }
    m_printOffsetX = host.GetPrinterOffsetX();
    m_printOffsetY = host.GetPrinterOffsetY();
    const int offsets[4] = {m_printOffsetX, m_printOffsetY, m_printOffsetX, m_printOffsetY};
    static const char* const sides[4] = {"左", "上", "右", "下"};
    // One message at most: if the left and bottom margins are both too small, only the bottom one
    // is named. Printing goes on after the warning.
    int lastSmall = -1;
    for (int i = 0; i < 4; ++i)
        if (m_printMargins[i] < offsets[i]) lastSmall = i;
    if (lastSmall >= 0)
        Message(QString::fromUtf8(sides[lastSmall]) + QStringLiteral("边纸边距太小！"), QString(),
                platform::app::MB_OK, platform::app::MB_ICONSTOP);

    const int boundsWidth = m_bounds.right() - m_bounds.left();
    const int boundsHeight = TitleHeight() + m_bounds.bottom() - m_bounds.top();
    // Read from the members again, so the scale rests on the chosen paper whatever the setup call
    // did with its arguments.
    const int paperWidth = m_bLandscape ? m_paperLength : m_paperWidth;
    const int paperLength = m_bLandscape ? m_paperWidth : m_paperLength;
    // Paper 2100 wide with side margins of 100 and items spanning 950 gives 2, which the unit step
    // below turns into about 4.73 dots at a resolution of 600. Empty bounds give 0 instead of a
    // division by zero.
    m_printScaleX = boundsWidth > 0
                        ? double(paperWidth - m_printMargins[0] - m_printMargins[2]) / boundsWidth
                        : 0;
    m_printScaleY = boundsHeight > 0
                        ? double(paperLength - m_printMargins[1] - m_printMargins[3]) / boundsHeight
                        : 0;
    m_unitX = resolutionX * kCardDotsPerTenth;
    m_unitY = resolutionY * kCardDotsPerTenth;
    m_printScaleX *= m_unitX;
    m_printScaleY *= m_unitY;
    // At a resolution of 600 the factor is 6, so a font height of 16 becomes 96 dots.
    m_fontScale = resolutionY * 0.01;
    // The card is fitted to the paper as a whole, so there is exactly one page.
    info.minPage = info.maxPage = 1;
    host.SetPrintOrientation(m_bLandscape != 0);
    return 1;
}

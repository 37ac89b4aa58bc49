/*
 * Turns the paper group of a page-setup dialog into values and checks them. ReadPaper gets a size
 * out of the paper text, and CheckPaperFits then tests such a size against the margins. Each
 * returns true to go on or the result of RefuseAt at the control concerned.
 */
#include "ui/print/PageSetupDlgBase.h"

#include "ui/print/PaperSizes.h"

namespace {

enum Margin { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

}  // namespace

void CPageSetupDlgBase::ExchangeOrientation(bool save, int portraitId, int landscapeId,
                                            int& orientation) {
    // Any value other than 1 shows as portrait, and the two flags start out opposite.
    int portrait = orientation == 1 ? 0 : 1;
    int landscape = 1 - portrait;
    ExchangeCheck(save, portraitId, portrait);
    ExchangeCheck(save, landscapeId, landscape);
    if (save) orientation = landscape ? 1 : 0;
}

bool CPageSetupDlgBase::ReadPaper(const QString& paperText, int paperBoxId, int& width,
                                  int& length) {
    if (ParsePaperText(paperText, width, length)) return true;
    return RefuseAt(paperBoxId, QStringLiteral("未录入有效的纸张宽度！"));
}

bool CPageSetupDlgBase::CheckPaperFits(int width, int length, const int margins[4], int paperBoxId,
                                       int firstMarginId, const QString& tooSmall) {
    if (width < kSmallestPaper || length < kSmallestPaper) return RefuseAt(paperBoxId, tooSmall);
    // Margins that use up the whole width still pass: 500 wide with 300 and 200 is accepted, 499
    // is refused.
    if (width < margins[kLeft] + margins[kRight])
        return RefuseAt(firstMarginId + kLeft, QStringLiteral("纸张宽度无法与纸边距匹配！"));
    if (length < margins[kTop] + margins[kBottom])
        return RefuseAt(firstMarginId + kTop, QStringLiteral("纸张长度无法与纸边距匹配！"));
    return true;
}

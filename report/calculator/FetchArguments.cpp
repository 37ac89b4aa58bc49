// The report-cell arguments of the calculator: cell addresses and ranges.

#include "core/text/IntegerText.h"
#include "core/text/TextHelpers.h"
#include "report/calculator/CaculateChild.h"

// Turns cell texts such as "B12" or "A1:C5" into zero-based column and row numbers; a range is cut
// at its first colon and both halves go through the address parser, which sets kErrArea before it
// returns false.
bool CCaculateChild::ParseCellAddress(const QString& address, int& column, int& row) {
    column = 0;
    row = 0;
    qsizetype letters = 0;
    while (letters < address.size() && (address[letters] < u'0' || address[letters] > u'9')) {
        // Capital letters alone are accepted, so "b12" is refused here.
        if (address[letters] < u'A' || address[letters] > u'Z') {
            SetError(kErrArea);
            return false;
        }
        ++letters;
    }
    const QStringView digits = QStringView(address).mid(letters);
    // The row is read whole: "A1B" is no address rather than cell A1.
    if (letters < 1 || letters > 2 || digits.isEmpty() || digits.size() > 3 ||
        !IsAllDigits(digits) || ReadDigits(digits) < 1) {
        SetError(kErrArea);
        return false;
    }
    // Rows 1 to 999 become 0 to 998: "B12" gives row 11.
    row = ReadDigits(digits) - 1;
    column = ColumnLettersToIndex(address.left(letters));
    return true;
}

bool CCaculateChild::ParseCellRange(const QString& range, int& firstColumn, int& firstRow,
                                    int& lastColumn, int& lastRow) {
    // The corners stay as written: "C5:A1" yields a first column greater than the last.
    const qsizetype colon = range.indexOf(u':');
    if (colon < 0) {
        if (!ParseCellAddress(range, firstColumn, firstRow)) return false;
        lastColumn = firstColumn;
        lastRow = firstRow;
        return true;
    }
    return ParseCellAddress(range.left(colon), firstColumn, firstRow) &&
           ParseCellAddress(range.mid(colon + 1), lastColumn, lastRow);
}

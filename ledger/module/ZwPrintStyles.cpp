// The general ledger's default print styles: the voucher and the books print landscape on A4,
// each with its own column widths; a book key's field mode chooses between the narrow layout
// (eight columns) and the wide one with quantity or foreign-currency columns (fourteen).

#include "ledger/ZwDataType.h"
#include "shell/app/PrintStyleTables.h"
#include "ui/print/CPrintStyle.h"

namespace {

void Landscape(CPrintStyle& style) {
    style.PageWidth = 2970;
    style.PageLength = 2100;
    style.PageCopies = 0;
}

// Layout B (narrow) for keys 105 and 106 while the mode divided by 4 is 0, for 102 and 260 with
// mode 0 or 9 to 12.
bool UsesNarrowBook(int templateNo, int mode) {
    if (templateNo == 105 || templateNo == 106) return mode / 4 == 0;
    return mode == 0 || (mode >= 9 && mode <= 12);
}

}  // namespace

void CZwDataType::GetDefaultPrintStyle(int templateNo, const QString& fieldMode,
                                       CPrintStyle& style) {
    bool isNumber = false;
    int mode = fieldMode.trimmed().toInt(&isNumber);
    if (!isNumber) mode = 0;
    switch (templateNo) {
        case 100:
            Landscape(style);
            style.PageLeft = 600;
            style.PageTop = 500;
            style.PageRight = 200;
            style.PageBottom = 450;
            style.PageRow = 22;
            style.Fonts[CPrintStyle::kBodyFont].lfHeight = -14;
            style.SetColumnWidths({30, 40, 12, 12});
            break;
        case 101:
            Landscape(style);
            style.SetColumnWidths({20, 40, 12, 12});
            break;
        case 102:
        case 105:
        case 106:
        case 260:
            SetAccountBookPrintStyle(style, UsesNarrowBook(templateNo, mode));
            break;
        case 107:
            style.SetColumnWidths({3, 3, 4, 30, 35, 2, 12});
            break;
        case 109:
            style.SetColumnWidths({14, 42, 4, 4, 8, 10});
            break;
        default:
            break;
    }
}

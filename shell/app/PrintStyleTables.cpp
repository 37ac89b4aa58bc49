#include "shell/app/PrintStyleTables.h"

void CreateDefaultPrintStyles(platform::db::Database& database,
                              const std::vector<int>& templateNumbers) {
    const QString defaultKey = QStringLiteral("0");
    for (int templateNo : templateNumbers) {
        // A fresh style each time, so that widths one template's module set do not carry over
        // into the next template's style.
        CPrintStyle style;
        style.LoadDefaults(templateNo, defaultKey);
        style.Save(database, templateNo, defaultKey);
    }
}

void SetAccountBookPrintStyle(CPrintStyle& style, bool narrow) {
    style.PageCopies = 0;
    style.PageWidth = 2970;
    style.PageLength = 2100;
    style.PageBottom = 150;
    style.PageRow = 22;
    if (narrow) {
        style.Fonts[CPrintStyle::kBodyFont].lfHeight = -14;
        style.SetColumnWidths({3, 3, 4, 40, 12, 12, 2, 12});
    } else {
        style.Fonts[CPrintStyle::kHeadFont].lfHeight = -12;
        style.Fonts[CPrintStyle::kBodyFont].lfHeight = -10;
        style.Fonts[CPrintStyle::kFootFont].lfHeight = -12;
        style.SetColumnWidths({3, 3, 4, 36, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12});
    }
}

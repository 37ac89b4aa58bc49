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

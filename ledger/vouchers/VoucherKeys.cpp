#include "ledger/vouchers/VoucherKeys.h"

#include "core/text/TextArray.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"

QString LoggedInOperator() {
    CSystemApp* app = AfxGetApp();
    return app ? app->GetSession().GetOperatorNo() : QString();
}

std::vector<KeyReference> VoucherReferences(const QString& key) {
    std::vector<KeyReference> references;
    CSystemApp* app = AfxGetApp();
    if (!app) return references;
    for (CQvDataType* dataType : app->GetDataTypes()) {
        CTextArray tables;
        CTextArray columns;
        dataType->GetKeyReferences(key, tables, columns);
        for (int j = 0; j < tables.GetSize() && j < columns.GetSize(); ++j) {
            const QString list = columns.GetAt(j);
            const int comma = list.indexOf(',');
            if (comma < 0 || comma + 1 >= list.size()) continue;
            const QString rest = list.mid(comma + 1);
            const int next = rest.indexOf(',');
            references.push_back({tables.GetAt(j), list.left(comma).trimmed(),
                                  (next < 0 ? rest : rest.left(next)).trimmed(),
                                  next < 0 ? QString() : rest.mid(next + 1).trimmed()});
        }
    }
    return references;
}

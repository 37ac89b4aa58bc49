#include "business/generator/DataFileLayout.h"

#include <algorithm>

#include "business/customers/Frd.h"
#include "business/documents/GoodsDocuments.h"
#include "business/goods/ChSubt.h"
#include "business/warehouses/Warehouses.h"
#include "core/catalog/QvDataTable.h"
#include "platform/db/ColumnDef.h"
#include "platform/db/Database.h"

namespace {

// The document types the goods document chooser lists: purchases, sales, gains and losses. Only
// their note columns are read.
constexpr int kListedDocumentTypes[] = {0, 1, 5};

// A catalogue's table and columns as its record names them.
DataFileTable CatalogTable(CQvData&& record) {
    const TableDescription table = record.DescribeTable();
    DataFileTable described{table.m_table, {}};
    for (int i = 0; i < table.m_names.GetSize(); ++i) described.columns << table.m_names[i];
    return described;
}

QStringList Numbered(const QString& prefix, int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names << prefix + QString::number(i);
    return names;
}

// The columns of the list the table lacks (without regard to case).
QStringList MissingColumns(platform::db::Database& dataSet, const DataFileTable& table) {
    QStringList present;
    for (const platform::db::ColumnDef& column : dataSet.Columns(table.name))
        present << column.name.toUpper();
    QStringList missing;
    for (const QString& column : table.columns)
        if (!present.contains(column.toUpper())) missing << column;
    return missing;
}

const DataFileTable kParameters{"SysCsTab", {"CS", "CSN", "CSNA", "CSVAL"}};

// As many note columns as the listed document types have notes; none while the parameters cannot
// be read.
int DocumentNoteColumns(platform::db::Database& dataSet) {
    if (!dataSet.HasTable(kParameters.name) || !MissingColumns(dataSet, kParameters).isEmpty())
        return 0;
    int notes = 0;
    for (int type : kListedDocumentTypes) notes = std::max(notes, GoodsDocNoteCount(type, dataSet));
    return notes;
}

}  // namespace

QList<DataFileTable> DataFileTables(platform::db::Database& dataSet) {
    return {
        kParameters,
        CatalogTable(CChSubt()),
        {"GdLib", QStringList{"KNO", "NA"} + Numbered(QStringLiteral("NT"), kWarehouseNoteColumns)},
        CatalogTable(CFrd()),
        {"OPR", {"OPNO", "NA", "PSD"}},
        {"MoneyDir", {"KNO", "NA", "MNO"}},
        {"GdDir", QStringList{"Yw", "GNo", "PTT", "PT", "TT", "T", "Cer", "STT", "ST", "SCer",
                              "DPY", "DNo", "FNo", "Op0", "Op1", "Op2", "Op3"} +
                      Numbered(QStringLiteral("Nt"), DocumentNoteColumns(dataSet))},
        {"P3",
         {"YW", "GNO", "PTT", "TT", "CER", "FNO", "CNO", "KNO", "MRY", "NU", "F", "MY", "MYM",
          "MyPercent", "MYS", "TAX", "RN"}},
        {"MoneySheetDir", {"Yw", "JTT", "JT", "JNo", "FNo", "Op2", "TT", "Cer", "Op3"}},
        {"MoneySheet",
         {"Yw", "JTT", "JNo", "FNo", "TT", "Cer", "KNo", "PY", "PTT", "PT", "GNo", "F", "My"}},
        // A changed goods or warehouse code is carried into these.
        {"GdPrice", {"KNO"}},
        {"GdNum", {"KNO"}},
        {"BenToZw", {"CNO"}},
    };
}

QStringList MissingOfDataFile(platform::db::Database& dataSet) {
    QStringList tables;
    QStringList columns;
    for (const DataFileTable& table : DataFileTables(dataSet)) {
        if (!dataSet.HasTable(table.name)) {
            tables << table.name;
            continue;
        }
        const QStringList missing = MissingColumns(dataSet, table);
        if (!missing.isEmpty())
            columns << QStringLiteral("数据表%1缺少字段：%2")
                           .arg(table.name, missing.join(QStringLiteral("、")));
    }
    if (!tables.isEmpty())
        columns.prepend(QStringLiteral("缺少数据表：") + tables.join(QStringLiteral("、")));
    return columns;
}

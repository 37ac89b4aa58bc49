#include "ledger/stdinterface/CurrencyFile.h"

#include <QDir>
#include <vector>

#include "core/files/GbkTextFile.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "ledger/currencies/CurrencyStore.h"
#include "platform/io/Gbk.h"

using platform::db::Database;

namespace {

const QString kCurrencySection = QStringLiteral("货币");
const QString kCurrencyCodeField = QStringLiteral("货币代码");
// The currency file has at least its code field.
constexpr int kCurrencyFieldsAtLeast = 1;

}  // namespace

bool ExportCurrencies(Database& database, const QString& folder) {
    CThreeTextArray currencies;
    LoadCurrencies(currencies, database);
    QString text;
    for (const ThreeTextRecord& currency : currencies)
        text += currency.m_code + '\t' + currency.m_name + "\t0\n";
    return WriteGbkTextFile(QDir(folder).filePath(QString::fromUtf16(kCurrencyFileName)), text);
}

void ImportCurrencies(const QString& description, Database& database, const QString& folder) {
    const QString section = GetIniSection(description, kCurrencySection);
    if (section.isEmpty()) return;
    const QString path = StdInterfaceDataFile(section, folder);
    if (path.isEmpty()) return;
    const int fieldCount = StdInterfaceFieldCount(description, kCurrencySection);
    if (fieldCount < kCurrencyFieldsAtLeast) return;
    const std::vector<int> columns = StdInterfaceFieldPositions(
        section, fieldCount,
        {kCurrencyCodeField, QStringLiteral("货币名称"), QStringLiteral("是否本位币")});
    const int codeColumn = columns[0];
    const int nameColumn = columns[1];
    const int homeColumn = columns[2];
    if (codeColumn < 0) return;

    StdInterfaceFileReader data(path, StdInterfaceFieldNames(section, fieldCount));
    // The whole file is checked before the first currency is written.
    std::vector<ThreeTextRecord> currencies;
    data.Read([&](const StdInterfaceLine& line) {
        if (data.Integer(line, homeColumn, 0, 1, QStringLiteral("不是0或1"), true) != 0) return;
        // Codes are 1 to 9999 in four digits; anything else would be a row no one can name.
        const int number =
            data.Integer(line, codeColumn, 1, 9999, QStringLiteral("不是1至9999的货币代码"));
        const QString code = QString::asprintf("%04d", number);
        const QString name =
            nameColumn >= 0 ? platform::io::GbkLeft(line.fields[nameColumn], 10) : QString();
        currencies.push_back(ThreeTextRecord(code, name, QString()));
    });
    for (const ThreeTextRecord& currency : currencies) InsertCurrency(currency, database);
}

void CheckCurrencySection(const QString& description, const QString& folder) {
    const StdInterfaceSectionCheck check(description, folder, kCurrencySection);
    check.RequireNoDataWithout({QString::fromUtf16(kCurrencyFileName)});
    if (!check.Exists()) return;
    check.RequirePositions(check.FieldCount(kCurrencyFieldsAtLeast), {kCurrencyCodeField},
                           {QStringLiteral("货币名称"), QStringLiteral("是否本位币")});
    check.RequireDataFile();
}

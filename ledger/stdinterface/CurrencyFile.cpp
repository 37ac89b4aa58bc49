#include "ledger/stdinterface/CurrencyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <vector>

#include "core/files/GbkTextFile.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "ledger/currencies/CurrencyStore.h"
#include "platform/io/Gbk.h"

using platform::db::Database;

namespace {

// The integer at the start of the text, as C's atoi reads it: blanks, a sign, digits; 0 when
// there are none.
int LeadingInt(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > 1000000000) break;
    }
    return int(negative ? -value : value);
}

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
    const QString section = GetIniSection(description, QStringLiteral("货币"));
    if (section.isEmpty()) return;
    const QFileInfo file(
        QDir(folder).filePath(GetIniValue(section, QStringLiteral("文件名"), 0).trimmed()));
    if (!file.exists() || file.isDir()) return;
    const int fieldCount = LeadingInt(GetIniValue(section, QStringLiteral("字段数"), 0).left(3));
    if (fieldCount < 1) return;

    const QString names[] = {QStringLiteral("货币代码"), QStringLiteral("货币名称"),
                             QStringLiteral("是否本位币")};
    int columns[] = {-1, -1, -1};
    for (int i = 0; i < fieldCount; ++i) {
        const QStringList parts = GetIniValue(section, QStringLiteral("字段"), i).split(',');
        for (int n = 0; n < 3; ++n) {
            if (parts.value(0) != names[n]) continue;
            const int position = LeadingInt(parts.value(1).left(3));
            if (position >= 0 && position < fieldCount) columns[n] = position;
        }
    }
    const int codeColumn = columns[0];
    const int nameColumn = columns[1];
    const int homeColumn = columns[2];
    if (codeColumn < 0) return;

    StdInterfaceFileReader data(file.filePath(), StdInterfaceFieldNames(section, fieldCount));
    // The whole file is checked before the first currency is written.
    std::vector<ThreeTextRecord> currencies;
    const bool opened = data.Read([&](const StdInterfaceLine& line) {
        if (data.Integer(line, homeColumn, 0, 1, QStringLiteral("不是0或1"), true) != 0) return;
        // Codes are 1 to 9999 in four digits; anything else would be a row no one can name.
        const int number =
            data.Integer(line, codeColumn, 1, 9999, QStringLiteral("不是1至9999的货币代码"));
        const QString code = QString::asprintf("%04d", number);
        const QString name =
            nameColumn >= 0 ? platform::io::GbkLeft(line.fields[nameColumn], 10) : QString();
        currencies.push_back(ThreeTextRecord(code, name, QString()));
    });
    if (!opened) return;
    for (const ThreeTextRecord& currency : currencies) InsertCurrency(currency, database);
}

#include "ledger/stdinterface/CurrencyFile.h"

#include <QDir>
#include <map>
#include <vector>

#include "core/files/GbkTextFile.h"
#include "core/stdinterface/StdInterfaceFields.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceIndexCheck.h"
#include "core/stdinterface/StdInterfaceLayout.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "ledger/currencies/CurrencyStore.h"
#include "platform/io/Gbk.h"

using platform::db::Database;

namespace {

enum class CurrencyField { kCode, kName, kHome, kCount };

const StdInterfaceLayoutOf<CurrencyField>& Currencies() {
    using enum CurrencyField;
    using enum StdInterfaceFieldKind;
    constexpr StdInterfaceFieldUse kNeeded = StdInterfaceFieldUse::Needed;
    constexpr StdInterfaceFieldUse kWhereGiven = StdInterfaceFieldUse::WhereGiven;
    // Without a name the currency is stored nameless, without the flag it is a foreign one.
    static const StdInterfaceLayoutOf<CurrencyField> layout(
        u"货币", kCurrencyFileName, 1,
        {{u"货币代码", kCode, kNeeded, WholeNumber},
         {u"货币名称", kName, kWhereGiven, Text},
         {u"是否本位币", kHome, kWhereGiven, Flag}});
    return layout;
}

}  // namespace

const StdInterfaceLayout& CurrencyLayout() {
    return Currencies();
}

bool ExportCurrencies(Database& database, const QString& folder) {
    CThreeTextArray currencies;
    LoadCurrencies(currencies, database);
    QString text;
    for (const ThreeTextRecord& currency : currencies)
        text += currency.m_code + '\t' + currency.m_name + "\t0\n";
    return WriteGbkTextFile(QDir(folder).filePath(QString::fromUtf16(kCurrencyFileName)), text);
}

void ImportCurrencies(const QString& description, Database& database, const QString& folder) {
    using enum CurrencyField;
    const StdInterfaceSectionCheck check(description, folder, Currencies().Section());
    if (!check.Exists()) return;
    const StdInterfaceColumnsOf<CurrencyField> at = check.Columns(Currencies());
    const QString path = StdInterfaceDataFile(check.Section(), folder);
    if (path.isEmpty()) return;

    StdInterfaceFileReader data(path, at.Names());
    // The whole file is checked before the first currency is written.
    std::vector<ThreeTextRecord> currencies;
    std::map<int, int> lineOfCode;
    data.Read([&](const StdInterfaceLine& line) {
        if (data.Integer(line, at[kHome], 0, 1, QStringLiteral("不是0或1"), true) != 0) return;
        // Codes are 1 to 9999 in four digits; anything else would be a row no one can name.
        const int number =
            data.Integer(line, at[kCode], 1, 9999, QStringLiteral("不是1至9999的货币代码"));
        // A second currency of one code would be passed over as a code already there, its
        // name lost without a word.
        if (const auto [first, isNew] = lineOfCode.try_emplace(number, line.number); !isNew) {
            data.Refuse(line, at[kCode],
                        QStringLiteral("与第%1行的货币代码相同").arg(first->second));
        }
        const QString code = QString::asprintf("%04d", number);
        const QString name =
            at[kName] >= 0 ? platform::io::GbkLeft(line.fields[at[kName]], 10) : QString();
        currencies.push_back(ThreeTextRecord(code, name, QString()));
    });
    for (const ThreeTextRecord& currency : currencies) InsertCurrency(currency, database);
}

void CheckCurrencySection(const QString& description, const QString& folder) {
    const StdInterfaceSectionCheck check(description, folder, Currencies().Section());
    check.RequireNoDataWithout({Currencies().DataFile()});
    if (!check.Exists()) return;
    check.Columns(Currencies());
    check.RequireDataFile();
}

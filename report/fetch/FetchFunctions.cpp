#include "report/fetch/FetchFunctions.h"

#include <QHash>
#include <QStringList>
#include <utility>
#include <vector>

#include "report/fetch/FetchNames.h"

namespace {

struct Registered {
    const void* owner;
    FetchFunction function;
};

QHash<QString, std::vector<Registered>>& Table() {
    // Never destroyed: a module may take its names out while the program's statics go.
    static auto* table = new QHash<QString, std::vector<Registered>>;
    return *table;
}

// The forms after the name itself under which a written name may be registered.
QStringList OtherKeys(const QString& name) {
    QStringList keys;
    const auto add = [&](const QString& key) {
        if (key != name && !keys.contains(key)) keys << key;
    };
    if (name.startsWith(u"xm")) {
        QString form = name.mid(2);
        if (ParseLedgerFetchName(form) >= 0) add(QStringLiteral("xm") + form);
    }
    QString letters = name;
    QString digits;
    if (SplitFetchNameDigits(letters, digits)) {
        QString normal = letters;
        add(ParseLedgerFetchName(normal) >= 0 ? normal : letters);
    }
    return keys;
}

int CallUnder(const QString& key, CFetchContext& context, const QString& name,
              const QString& arguments, QString& result, int& type) {
    const auto found = Table().constFind(key);
    if (found == Table().cend()) return 0;
    for (const Registered& entry : *found)
        if (const int answer = entry.function(context, name, arguments, result, type))
            return answer;
    return 0;
}

}  // namespace

void RegisterFetchFunctions(const void* owner, std::initializer_list<const char16_t*> names,
                            FetchFunction function) {
    for (const char16_t* text : names) {
        std::vector<Registered>& entries = Table()[QString::fromUtf16(text)];
        bool replaced = false;
        for (Registered& entry : entries)
            if (entry.owner == owner) {
                entry.function = function;
                replaced = true;
            }
        if (!replaced) entries.push_back({owner, function});
    }
}

void UnregisterFetchFunctions(const void* owner) {
    for (auto it = Table().begin(); it != Table().end();) {
        std::erase_if(it.value(),
                      [owner](const Registered& entry) { return entry.owner == owner; });
        it = it.value().empty() ? Table().erase(it) : std::next(it);
    }
}

int CallFetchFunction(CFetchContext& context, const QString& name, const QString& arguments,
                      QString& result, int& type) {
    // The functions' own names come first: most calls find their function at once.
    if (const int answer = CallUnder(name, context, name, arguments, result, type)) return answer;
    for (const QString& key : OtherKeys(name))
        if (const int answer = CallUnder(key, context, name, arguments, result, type))
            return answer;
    return 0;
}

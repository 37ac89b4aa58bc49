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

// The functions a written name finds, in the order they are asked, kept by written name: a report
// asks the same few names for every cell. Any change of the table forgets them. The pointers stay
// valid until then: an entry moves only when the table changes.
using Found = QList<const FetchFunction*>;

QHash<QString, Found>& Resolved() {
    static auto* resolved = new QHash<QString, Found>;
    return *resolved;
}

Found Resolve(const QString& name) {
    QHash<QString, Found>& resolved = Resolved();
    if (const auto found = resolved.constFind(name); found != resolved.cend()) return *found;
    Found functions;
    const auto collect = [&functions](const QString& key) {
        if (const auto found = Table().constFind(key); found != Table().cend())
            for (const Registered& entry : *found) functions << &entry.function;
    };
    collect(name);
    for (const QString& key : OtherKeys(name)) collect(key);
    if (resolved.size() >= 4096) resolved.clear();
    resolved.insert(name, functions);
    return functions;
}

}  // namespace

void RegisterFetchFunctions(const void* owner, std::initializer_list<const char16_t*> names,
                            FetchFunction function) {
    Resolved().clear();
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
    Resolved().clear();
    for (auto it = Table().begin(); it != Table().end();) {
        std::erase_if(it.value(),
                      [owner](const Registered& entry) { return entry.owner == owner; });
        it = it.value().empty() ? Table().erase(it) : std::next(it);
    }
}

int CallFetchFunction(CFetchContext& context, const QString& name, const QString& arguments,
                      QString& result, int& type) {
    // A copy (shared, not copied): the functions may evaluate formulas that resolve other names.
    const Found functions = Resolve(name);
    for (const FetchFunction* function : functions)
        if (const int answer = (*function)(context, name, arguments, result, type)) return answer;
    return 0;
}

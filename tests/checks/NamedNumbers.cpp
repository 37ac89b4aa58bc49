#include "tests/checks/NamedNumbers.h"

#include <algorithm>
#include <map>
#include <set>

#include "tests/checks/IntegerExpression.h"

namespace treecheck {

namespace {

const std::set<std::string> kQualifiers = {"static",    "inline",      "extern",   "constexpr",
                                           "constinit", "const",       "volatile", "mutable",
                                           "register",  "thread_local"};
// Words that start no declaration of a named number, though a name may follow them.
const std::set<std::string> kNoSpecifiers = {
    "return",    "case",     "goto",     "throw",    "co_return", "co_yield", "co_await",
    "delete",    "new",      "else",     "do",       "sizeof",    "typedef",  "using",
    "friend",    "operator", "template", "class",    "struct",    "union",    "enum",
    "namespace", "if",       "while",    "for",      "switch",    "public",   "private",
    "protected", "default",  "break",    "continue", "try",       "catch",    "static_assert",
    "requires",  "concept",  "typename", "explicit", "virtual",   "override", "final",
    "decltype",  "alignof",  "noexcept"};
const std::set<std::string> kIntegerWords = {"int", "long", "short", "unsigned", "signed"};
const std::set<std::string> kIntegerNames = {
    "size_t",  "ssize_t",   "ptrdiff_t",  "intptr_t",  "uintptr_t", "intmax_t", "uintmax_t",
    "qint8",   "qint16",    "qint32",     "qint64",    "quint8",    "quint16",  "quint32",
    "quint64", "qlonglong", "qulonglong", "qsizetype", "qintptr",   "quintptr", "qptrdiff",
    "uint",    "ushort",    "ulong",      "uchar",     "UINT",      "WORD",     "DWORD",
    "LONG",    "ULONG",     "UINT_PTR",   "INT_PTR",   "WPARAM",    "LPARAM",   "LRESULT",
    "USHORT",  "BYTE"};
// Types whose values are no ids: characters (a char16_t of 0x8000 is a text marker), truth
// values and floating numbers.
const std::set<std::string> kOtherWords = {"char",     "wchar_t", "char8_t", "char16_t",
                                           "char32_t", "bool",    "float",   "double"};

std::string LastPart(const std::string& name) {
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool IsFixedWidth(const std::string& word) {
    // int8_t .. uint64_t, int_fast16_t, uint_least32_t
    std::string rest = word;
    if (!rest.empty() && rest[0] == 'u') rest = rest.substr(1);
    if (rest.rfind("int", 0) != 0 || rest.size() < 5 || rest.substr(rest.size() - 2) != "_t")
        return false;
    rest = rest.substr(3, rest.size() - 5);
    for (const char* width : {"8", "16", "32", "64", "_fast8", "_fast16", "_fast32", "_fast64",
                              "_least8", "_least16", "_least32", "_least64"})
        if (rest == width) return true;
    return false;
}

// The words of a type ("unsigned long", "std::uint16_t") without qualifiers.
std::vector<std::string> TypeWords(const std::string& type) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= type.size()) {
        const size_t blank = type.find(' ', start);
        const std::string word =
            type.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        if (!word.empty() && !kQualifiers.count(word)) words.push_back(word);
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return words;
}

bool IsOtherType(const std::string& type) {
    for (const std::string& word : TypeWords(type))
        if (kOtherWords.count(LastPart(word))) return true;
    return false;
}

bool IsIdentifier(const CppToken& token) {
    return token.kind == CppToken::kName && !kNoSpecifiers.count(token.text);
}

// Skips attributes ([[...]], alignas(...), __attribute__((...))) starting at `at`.
size_t AfterAttributes(const std::vector<CppToken>& code, size_t at) {
    while (at < code.size()) {
        if (at + 1 < code.size() && code[at].Is("[") && code[at + 1].Is("[")) {
            int depth = 0;
            size_t i = at;
            for (; i < code.size(); ++i) {
                if (code[i].Is("[")) ++depth;
                if (code[i].Is("]") && --depth == 0) break;
            }
            at = i + 1;
        } else if ((code[at].IsName("alignas") || code[at].IsName("__attribute__")) &&
                   at + 1 < code.size() && code[at + 1].Is("(")) {
            int depth = 0;
            size_t i = at + 1;
            for (; i < code.size(); ++i) {
                if (code[i].Is("(")) ++depth;
                if (code[i].Is(")") && --depth == 0) break;
            }
            at = i + 1;
        } else {
            return at;
        }
    }
    return at;
}

// The index of the bracket closing the one opened at `open`; code.size() when none does.
size_t Close(const std::vector<CppToken>& code, size_t open) {
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i].Is("(") || code[i].Is("[") || code[i].Is("{")) ++depth;
        if ((code[i].Is(")") || code[i].Is("]") || code[i].Is("}")) && --depth == 0) return i;
    }
    return code.size();
}

// Where a declaration may start: the file's start, after ";", "{", "}" or an access label, and
// at the start of a line (after a macro such as Q_OBJECT that takes no ";").
bool StartsStatement(const std::vector<CppToken>& code, size_t at) {
    if (at == 0 || code[at].firstOnLine) return true;
    const CppToken& before = code[at - 1];
    if (before.Is(";") || before.Is("{") || before.Is("}")) return true;
    return before.Is(":") && at >= 2 &&
           (code[at - 2].IsName("public") || code[at - 2].IsName("private") ||
            code[at - 2].IsName("protected") || code[at - 2].IsName("slots") ||
            code[at - 2].IsName("signals") || code[at - 2].IsName("Q_SLOTS") ||
            code[at - 2].IsName("Q_SIGNALS"));
}

// Where an initializer after "=" ends (the "," or ";" after it); code.size() when a bracket
// closes first, as in a parameter's default value.
size_t InitializerEnd(const std::vector<CppToken>& code, size_t at) {
    for (; at < code.size() && !code[at].Is(",") && !code[at].Is(";"); ++at) {
        if (code[at].Is(")") || code[at].Is("}") || code[at].Is("]")) return code.size();
        if (code[at].Is("(") || code[at].Is("{") || code[at].Is("[")) {
            at = Close(code, at);
            if (at == code.size()) return at;
        }
    }
    return at;
}

bool HoldsText(const std::vector<CppToken>& tokens, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
        if (tokens[i].kind == CppToken::kText) return true;
    return false;
}

NamedNumber Named(const std::string& file, const CppToken& name) {
    NamedNumber number;
    number.file = file;
    number.name = name.text;
    number.offset = name.offset;
    return number;
}

}  // namespace

std::string NamedNumber::ShortName() const {
    return LastPart(name);
}

std::vector<const NamedNumber*> NamedNumbers::All() const {
    std::vector<const NamedNumber*> all;
    for (const size_t n : order_) all.push_back(&numbers_[n]);
    return all;
}

void NamedNumbers::Add(const std::string& file, const std::string& source) {
    Source read{file, CppTokens(source), {}};
    for (const CppToken& token : read.tokens)
        if (token.directive == 0) read.code.push_back(token);
    sources_.push_back(std::move(read));
}

bool NamedNumbers::IsIntegerType(const std::string& type) const {
    const std::vector<std::string> words = TypeWords(type);
    if (words.empty()) return false;
    if (words.size() > 1) {
        for (const std::string& word : words)
            if (!kIntegerWords.count(word)) return false;
        return true;
    }
    const std::string word = LastPart(words[0]);
    return kIntegerWords.count(word) || kIntegerNames.count(word) || IsFixedWidth(word) ||
           typeNames_.count(word);
}

void NamedNumbers::ReadTypes(const std::vector<CppToken>& code) {
    for (size_t i = 0; i + 2 < code.size(); ++i) {
        if (code[i].IsName("enum")) {
            size_t at = i + 1;
            if (at < code.size() && (code[at].IsName("class") || code[at].IsName("struct"))) ++at;
            at = AfterAttributes(code, at);
            if (at < code.size() && code[at].kind == CppToken::kName)
                typeNames_.insert(code[at].text);
        } else if (code[i].IsName("using") && code[i + 1].kind == CppToken::kName &&
                   code[i + 2].Is("=")) {
            size_t end = i + 3;
            std::string type;
            for (; end < code.size() && (code[end].kind == CppToken::kName || code[end].Is("::"));
                 ++end) {
                const bool word = code[end].kind == CppToken::kName;
                if (word && !type.empty() && type.back() != ':') type += ' ';
                type += code[end].text;
            }
            if (end < code.size() && code[end].Is(";") && IsIntegerType(type))
                typeNames_.insert(code[i + 1].text);
        } else if (code[i].IsName("typedef")) {
            size_t end = i + 1;
            std::string type;
            while (end + 1 < code.size() && code[end + 1].kind == CppToken::kName)
                type += (type.empty() ? "" : " ") + code[end++].text;
            if (end + 1 < code.size() && code[end].kind == CppToken::kName &&
                code[end + 1].Is(";") && IsIntegerType(type))
                typeNames_.insert(code[end].text);
        }
    }
}

NamedNumbers::Written NamedNumbers::WrittenIn(const std::vector<CppToken>& tokens, size_t begin,
                                              size_t end) {
    Written written;
    written.tokens = &tokens;
    written.begin = begin;
    written.end = end;
    return written;
}

void NamedNumbers::Keep(NamedNumber number, Written written) {
    order_.push_back(numbers_.size());
    numbers_.push_back(std::move(number));
    written_.push_back(written);
}

void NamedNumbers::ReadEnums(const Source& source) {
    const std::vector<CppToken>& code = source.code;
    for (size_t i = 0; i < code.size(); ++i) {
        if (!code[i].IsName("enum")) continue;
        size_t at = i + 1;
        while (at < code.size() && !code[at].Is("{") && !code[at].Is(";") && !code[at].Is("("))
            ++at;
        if (at >= code.size() || !code[at].Is("{")) continue;
        const size_t close = Close(code, at);
        std::optional<size_t> previous;
        for (size_t member = at + 1; member < close;) {
            size_t next = member;
            while (next < close && !code[next].Is(",")) {
                if (code[next].Is("(") || code[next].Is("{") || code[next].Is("["))
                    next = Close(code, next);
                ++next;
            }
            const size_t nameEnd = AfterAttributes(code, member + 1);
            if (code[member].kind == CppToken::kName && nameEnd <= next) {
                NamedNumber number = Named(source.file, code[member]);
                Written written = WrittenIn(code, 0, 0);
                if (nameEnd < next && code[nameEnd].Is("=")) {
                    written.begin = nameEnd + 1;
                    written.end = next;
                    number.mustRead = true;
                    number.alias = !LoneName(code, written.begin, written.end).empty();
                } else {
                    written.countsOn = true;
                    written.previous = previous;
                }
                previous = numbers_.size();
                Keep(number, written);
            }
            member = next + 1;
        }
        i = close;
    }
}

void NamedNumbers::ReadMacros(const Source& source) {
    const std::vector<CppToken>& tokens = source.tokens;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        const int directive = tokens[i].directive;
        if (directive == 0 || !tokens[i].Is("#") || !tokens[i + 1].IsName("define") ||
            tokens[i + 2].directive != directive || tokens[i + 2].kind != CppToken::kName)
            continue;
        size_t end = i + 3;
        while (end < tokens.size() && tokens[end].directive == directive) ++end;
        const size_t begin = i + 3;
        // A macro taking arguments, an empty one and one holding a text name no number.
        if (begin == end || (tokens[begin].Is("(") && !tokens[begin].spaced) ||
            HoldsText(tokens, begin, end))
            continue;
        NamedNumber number = Named(source.file, tokens[i + 2]);
        number.mustRead = true;
        number.alias = !LoneName(tokens, begin, end).empty();
        Keep(number, WrittenIn(tokens, begin, end));
    }
}

void NamedNumbers::ReadConstants(const Source& source) {
    for (size_t i = 0; i < source.code.size(); ++i)
        if (StartsStatement(source.code, i)) ReadDeclaration(source, i);
}

// Reads "specifiers declarator init, declarator init ...;" starting at `at`, when that is what
// stands there; anything else is left alone.
void NamedNumbers::ReadDeclaration(const Source& source, size_t at) {
    const std::vector<CppToken>& code = source.code;
    size_t i = AfterAttributes(code, at);
    if (i + 1 < code.size() && code[i].IsName("template") && code[i + 1].Is("<")) {
        int depth = 0;
        for (; i < code.size(); ++i) {
            if (code[i].Is("<")) ++depth;
            if (code[i].Is(">") && --depth == 0) break;
            if (code[i].Is(">>") && (depth -= 2) <= 0) break;
        }
        i = AfterAttributes(code, i + 1);
    }
    // The qualified names in a row: all but the last are the specifiers, the last the declarator.
    std::vector<std::pair<size_t, size_t>> names;
    while (i < code.size() && (IsIdentifier(code[i]) || code[i].Is("::"))) {
        const size_t end = QualifiedNameEnd(code, i, code.size(), true);
        if (end == i) return;
        names.push_back({i, end});
        i = AfterAttributes(code, end);
    }
    if (names.size() < 2 || i >= code.size()) return;
    std::string type;
    bool constant = false;
    for (size_t n = 0; n + 1 < names.size(); ++n) {
        const std::string word = Joined(code, names[n].first, names[n].second);
        if (word == "const" || word == "constexpr" || word == "constinit") constant = true;
        type += (type.empty() ? "" : " ") + word;
    }
    if (TypeWords(type).empty() || IsOtherType(type)) return;
    NamedNumber kind;
    kind.file = source.file;
    kind.constant = constant;
    const bool automatic = TypeWords(type) == std::vector<std::string>{"auto"};
    kind.integerType = automatic || IsIntegerType(type);
    // An integer type's value must be readable when given with "=" or braces; auto's need not
    // be an integer at all.
    kind.mustRead = kind.integerType && !automatic;
    ReadDeclarators(source, names.back().first, names.back().second, kind);
}

// The declarators from the one at code[name, nameEnd) to the ";" that ends the declaration, each
// with its initializer; none when the tokens turn out to be no declaration.
void NamedNumbers::ReadDeclarators(const Source& source, size_t name, size_t nameEnd,
                                   const NamedNumber& kind) {
    const std::vector<CppToken>& code = source.code;
    std::vector<std::pair<NamedNumber, Written>> declared;
    while (true) {
        NamedNumber number = kind;
        number.name = Joined(code, name, nameEnd);
        number.offset = code[name].offset;
        number.mustRead = false;
        Written written;
        size_t after = nameEnd;
        if (code[nameEnd].Is("=")) {
            after = InitializerEnd(code, nameEnd + 1);
            if (after == code.size()) return;
            written = WrittenIn(code, nameEnd + 1, after);
            number.mustRead = kind.mustRead;
        } else if (code[nameEnd].Is("{") || code[nameEnd].Is("(")) {
            const size_t close = Close(code, nameEnd);
            written = WrittenIn(code, nameEnd + 1, close);
            number.mustRead = kind.mustRead && code[nameEnd].Is("{");
            after = close + 1;
        }
        if (after >= code.size()) return;
        if (written.tokens && written.end > written.begin &&
            !HoldsText(code, written.begin, written.end)) {
            number.alias = !LoneName(code, written.begin, written.end).empty();
            declared.push_back({number, written});
        }
        if (code[after].Is(";")) break;
        if (!code[after].Is(",") || after + 1 >= code.size()) return;
        name = after + 1;
        nameEnd = QualifiedNameEnd(code, name, code.size(), false);
        if (nameEnd == name || nameEnd >= code.size()) return;
    }
    for (auto& [number, written] : declared) Keep(number, written);
}

std::optional<long long> NamedNumbers::ValueOf(const std::string& written) const {
    const std::string name = written.rfind("::", 0) == 0 ? written.substr(2) : written;
    const auto endsWith = [](const std::string& text, const std::string& tail) {
        return text == tail || (text.size() > tail.size() + 2 &&
                                text.compare(text.size() - tail.size() - 2, 2, "::") == 0 &&
                                text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
    };
    // Every number of that name must agree; those whose qualified names match the use decide
    // when there are any.
    std::set<long long> all;
    std::set<long long> matching;
    const auto found = byName_.find(LastPart(name));
    if (found == byName_.end()) return std::nullopt;
    for (const size_t index : found->second) {
        const NamedNumber& number = numbers_[index];
        if (!number.value) {
            if (strict_) return std::nullopt;
            continue;
        }
        all.insert(*number.value);
        if (endsWith(name, number.name) || endsWith(number.name, name))
            matching.insert(*number.value);
    }
    const std::set<long long>& values = matching.empty() ? all : matching;
    if (values.size() != 1) return std::nullopt;
    return *values.begin();
}

void NamedNumbers::Resolve() {
    for (const Source& source : sources_) ReadTypes(source.code);
    for (const Source& source : sources_) {
        const size_t first = numbers_.size();
        ReadMacros(source);
        ReadConstants(source);
        ReadEnums(source);
        // Each file's numbers in the order of its text.
        std::stable_sort(order_.begin() + first, order_.end(), [this](size_t a, size_t b) {
            return numbers_[a].offset < numbers_[b].offset;
        });
    }
    for (size_t n = 0; n < numbers_.size(); ++n) byName_[numbers_[n].ShortName()].push_back(n);
    const IntegerNames names{[this](const std::string& name) { return ValueOf(name); },
                             [this](const std::string& type) { return IsIntegerType(type); }};
    // First only from names whose every declaration is known, then from what is known.
    strict_ = true;
    for (bool changed = true; changed || strict_;) {
        if (!changed) strict_ = false;
        changed = false;
        for (size_t n = 0; n < numbers_.size(); ++n) {
            if (numbers_[n].value) continue;
            const Written& written = written_[n];
            std::optional<long long> value;
            if (written.countsOn) {
                if (!written.previous)
                    value = 0;
                else if (numbers_[*written.previous].value)
                    value = *numbers_[*written.previous].value + 1;
            } else {
                value = IntegerValue(*written.tokens, written.begin, written.end, names);
            }
            if (value) {
                numbers_[n].value = value;
                changed = true;
            }
        }
    }
}

}  // namespace treecheck

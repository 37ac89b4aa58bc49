/*
 * Finds the integer constants, enumerators, macros and number-bearing types that C++ sources
 * declare, and works out their values across all files. Add only splits a source into tokens;
 * Resolve does the rest and has to follow the last Add. It collects and expands the function-like
 * macros, learns the integer type names, and stores each declaration as a number beside a record
 * of the tokens its value is written in. It then evaluates those records in rounds, each round
 * using the values found so far, until nothing new comes out. The records point into the stored
 * token lists, so the sources must stay unchanged once declarations have been read.
 */
#include "tests/checks/NamedNumbers.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "tests/checks/IntegerExpression.h"

namespace treecheck {

namespace {

// TypeWords drops these, so that "static const unsigned" is judged as "unsigned" and a row of
// qualifiers alone leaves no type at all.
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
// These may be combined with each other, as in "unsigned long". The names in the next set count as
// a type when they stand alone.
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

// "app::ids::kFirst" gives "kFirst". Numbers are filed under this last part, so every lookup by
// name goes through here.
std::string LastPart(const std::string& name) {
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

bool IsFixedWidth(const std::string& word) {
    // int8_t .. uint64_t, int_fast16_t, uint_least32_t
    std::string rest = word;
    // "uint16_t" loses its "u", then "int" and "_t", and "16" is left to compare. The least length
    // of 5 keeps the cut below from running past the end: "int_t" leaves an empty width, which
    // matches none.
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
    // Splits at single blanks, as the callers join the words. Two blanks in a row would give an
    // empty word, which is dropped.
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

// One such word decides for the whole type: "unsigned char" is refused here although "unsigned"
// alone is an integer type.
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
    // Several attributes may stand in a row, so the loop goes on until something else comes. One
    // that is never closed gives an index beyond code.size(), so callers have to compare with "<".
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
    // One counter serves all three kinds of bracket, without checking that the kinds match. Angle
    // brackets are not counted, since "<" may be a comparison. `open` has to be the index of an
    // opening bracket.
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
    // This is only a place to try. ReadDeclaration decides whether a declaration really stands
    // there, so a continued line may pass here.
    if (at == 0 || code[at].firstOnLine) return true;
    const CppToken& before = code[at - 1];
    if (before.Is(";") || before.Is("{") || before.Is("}")) return true;
    // Other colons, as in "case 1:" or "a ? b : c", start nothing.
    return before.Is(":") && at >= 2 &&
           (code[at - 2].IsName("public") || code[at - 2].IsName("private") ||
            code[at - 2].IsName("protected") || code[at - 2].IsName("slots") ||
            code[at - 2].IsName("signals") || code[at - 2].IsName("Q_SLOTS") ||
            code[at - 2].IsName("Q_SIGNALS"));
}

// Where an initializer after "=" ends (the "," or ";" after it); code.size() when a bracket
// closes first, as in a parameter's default value.
// A template argument list ("integral_constant<int, 5>", "kOffset<1, 2>") counts as one
// bracket when it closes before the statement ends.
size_t InitializerEnd(const std::vector<CppToken>& code, size_t at) {
    // The first ";" bounds the search for a closing ">", so that the "<" of a comparison is not
    // paired with a ">" in a later statement.
    size_t statementEnd = at;
    while (statementEnd < code.size() && !code[statementEnd].Is(";")) ++statementEnd;
    for (; at < code.size() && !code[at].Is(",") && !code[at].Is(";"); ++at) {
        if (code[at].Is(")") || code[at].Is("}") || code[at].Is("]")) return code.size();
        if (code[at].Is("(") || code[at].Is("{") || code[at].Is("[")) {
            // Commas inside brackets belong to the initializer: in "= Max(1, 2), b" the end is the
            // comma before "b". The index is left on the closing bracket, and the loop steps past
            // it.
            at = Close(code, at);
            if (at == code.size()) return at;
        } else if (code[at].kind == CppToken::kName && at + 1 < statementEnd &&
                   code[at + 1].Is("<")) {
            size_t after = statementEnd;
            // `after` lies behind the ">", and the loop adds one, hence the step back. When no
            // argument list can be read, the "<" is passed over as an operator.
            if (TemplateArguments(code, at + 1, statementEnd, after)) at = after - 1;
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
    // The offset is kept because Resolve sorts each file's numbers by it. Type, value and flags
    // are left for the caller to fill in.
    NamedNumber number;
    number.file = file;
    number.name = name.text;
    number.offset = name.offset;
    return number;
}

// The parameters of a template head "template <...>" whose "<" is at `open`: each one's name
// (the last name before "=", "," or ">") and its default's range (empty when none). `after`
// receives the index after the head.
bool TemplateHead(const std::vector<CppToken>& code, size_t open, size_t& after,
                  std::vector<std::string>& names,
                  std::vector<std::pair<size_t, size_t>>& defaults) {
    const auto arguments = TemplateArguments(code, open, code.size(), after);
    if (!arguments) return false;
    // "template <int N = 4, class T>" gives the names "N" and "T", with the range of "4" and an
    // empty range as defaults. Both lists grow together, and InstanceOf reads them by the same
    // index.
    for (const auto& [begin, end] : *arguments) {
        size_t stop = end;
        for (size_t i = begin; i < end; ++i)
            if (code[i].Is("=")) {
                stop = i;
                break;
            }
        std::string name;
        for (size_t i = begin; i < stop; ++i)
            if (code[i].kind == CppToken::kName) name = code[i].text;
        names.push_back(name);
        defaults.push_back(stop < end ? std::make_pair(stop + 1, end) : std::make_pair(end, end));
    }
    return true;
}

// The range of the value of "integral_constant<T, N>" when the name at `at` starts one.
std::optional<std::pair<size_t, size_t>> IntegralConstantAt(const std::vector<CppToken>& code,
                                                            size_t at, size_t end) {
    // The test is made at the name itself, so callers try each token in turn and a "std::" in
    // front is passed over. For "integral_constant<int, 5>" the answer is the range holding "5".
    if (at + 1 >= end || !code[at].IsName("integral_constant") || !code[at + 1].Is("<"))
        return std::nullopt;
    size_t after = end;
    const auto arguments = TemplateArguments(code, at + 1, end, after);
    if (!arguments || arguments->size() != 2) return std::nullopt;
    return (*arguments)[1];
}

// A token pasted from two ("##"): a name, a number or a punctuator as its first character says.
CppToken Pasted(const CppToken& left, const CppToken& right) {
    // The result keeps the left token's place and spacing: "k" and "Max" give the name "kMax"
    // where "k" stood.
    CppToken token = left;
    token.text = left.text + right.text;
    // The character functions are undefined for negative values, which a plain char may hold, so
    // the character is made unsigned first.
    const unsigned char first =
        static_cast<unsigned char>(token.text.empty() ? ' ' : token.text[0]);
    token.kind = std::isdigit(first)                     ? CppToken::kNumber
                 : (std::isalpha(first) || first == '_') ? CppToken::kName
                                                         : CppToken::kPunct;
    return token;
}

}  // namespace

std::string NamedNumber::ShortName() const {
    return LastPart(name);
}

// The pointers go into numbers_ and hold until another number is added. The order is that of the
// files as added and, within each, of the text.
std::vector<const NamedNumber*> NamedNumbers::All() const {
    std::vector<const NamedNumber*> all;
    for (const size_t n : order_) all.push_back(&numbers_[n]);
    return all;
}

void NamedNumbers::Add(const std::string& file, const std::string& source) {
    Source read{file, CppTokens(source), {}};
    // `tokens` keeps everything, as the macro readers need the directives. `code` holds what
    // stands outside them, so a #define in the middle of a declaration does not break it up.
    for (const CppToken& token : read.tokens)
        if (token.directive == 0) read.code.push_back(token);
    sources_.push_back(std::move(read));
}

bool NamedNumbers::IsIntegerType(const std::string& type) const {
    const std::vector<std::string> words = TypeWords(type);
    if (words.empty()) return false;
    // In a type of several words each has to be a built-in integer word: "unsigned long" passes,
    // "unsigned DWORD" does not.
    if (words.size() > 1) {
        for (const std::string& word : words)
            if (!kIntegerWords.count(word)) return false;
        return true;
    }
    // A single word may be qualified, as in "std::uint16_t". The names ReadTypes learned count
    // too, so the answer for an enum or alias depends on that step having run.
    const std::string word = LastPart(words[0]);
    return kIntegerWords.count(word) || kIntegerNames.count(word) || IsFixedWidth(word) ||
           typeNames_.count(word);
}

void NamedNumbers::ReadFunctionMacros(const Source& source) {
    const std::vector<CppToken>& tokens = source.tokens;
    for (size_t i = 0; i + 3 < tokens.size(); ++i) {
        const int directive = tokens[i].directive;
        // The "(" has to touch the name: "#define A (1)" is a plain macro with the value "(1)",
        // while "#define A(x) x" takes an argument. Tokens of one directive share its number, so a
        // change of number marks the end.
        if (directive == 0 || !tokens[i].Is("#") || !tokens[i + 1].IsName("define") ||
            tokens[i + 2].kind != CppToken::kName || !tokens[i + 3].Is("(") ||
            tokens[i + 3].spaced || tokens[i + 3].directive != directive)
            continue;
        FunctionMacro macro;
        size_t at = i + 4;
        for (; at < tokens.size() && tokens[at].directive == directive && !tokens[at].Is(")");
             ++at) {
            if (tokens[at].kind == CppToken::kName) macro.parameters.push_back(tokens[at].text);
            if (tokens[at].Is("...")) macro.variadic = true;
        }
        // The parameter list does not close within its directive, so there is no macro to keep.
        if (at >= tokens.size() || tokens[at].directive != directive) continue;
        for (++at; at < tokens.size() && tokens[at].directive == directive; ++at)
            macro.body.push_back(tokens[at]);
        functionMacros_.insert({tokens[i + 2].text, macro});
    }
}

// The tokens[begin, end) with every use of a macro taking arguments replaced as the preprocessor
// replaces it: arguments put in for parameters (expanded first, but beside "#" and "##"), "#"
// making a text, "##" pasting two tokens, the result read again for more macros but the ones
// being replaced.
std::vector<CppToken> NamedNumbers::Expanded(const std::vector<CppToken>& tokens, size_t begin,
                                             size_t end, std::set<std::string>& active,
                                             int depth) const {
    std::vector<CppToken> out;
    for (size_t i = begin; i < end; ++i) {
        const CppToken& use = tokens[i];
        const auto found =
            use.kind == CppToken::kName ? functionMacros_.find(use.text) : functionMacros_.end();
        // A name is left as it stands when no "(" follows it, when it is already being replaced,
        // or when the nesting is too deep. The second test is what ends a macro that names itself,
        // as "#define F(x) F(x)" does.
        if (found == functionMacros_.end() || active.count(use.text) || depth > 32 ||
            i + 1 >= end || !tokens[i + 1].Is("(")) {
            out.push_back(use);
            continue;
        }
        const FunctionMacro& macro = found->second;
        // The arguments: split at the commas outside parentheses.
        std::vector<std::pair<size_t, size_t>> arguments;
        // Counting starts at the opening parenthesis itself, so the nesting is 1 between top-level
        // arguments and the matching ")" brings it to 0.
        size_t close = i + 1;
        int nesting = 0;
        size_t start = i + 2;
        for (; close < end; ++close) {
            if (tokens[close].Is("(")) ++nesting;
            if (tokens[close].Is(")") && --nesting == 0) break;
            // Once a variadic macro's named parameters are filled, further commas stay in the
            // rest: for "F(a, ...)" the use "F(1, 2, 3)" gives "1" and "2, 3".
            if (nesting == 1 && tokens[close].Is(",") &&
                !(macro.variadic && arguments.size() >= macro.parameters.size())) {
                arguments.push_back({start, close});
                start = close + 1;
            }
        }
        // The ")" lies outside the range, so only the name is copied and the following tokens are
        // read as usual.
        if (close >= end) {
            out.push_back(use);
            continue;
        }
        // "F()" gives no argument to a macro without parameters, but one empty argument to a macro
        // with one. The count below depends on this difference.
        if (start < close || !arguments.empty() || !macro.parameters.empty())
            arguments.push_back({start, close});
        const size_t wanted = macro.parameters.size() + (macro.variadic ? 1 : 0);
        // A use with too few or too many arguments is left as written rather than guessed at.
        if (arguments.size() < macro.parameters.size() || arguments.size() > wanted) {
            out.push_back(use);
            continue;
        }
        // Finds the argument tokens for a name in the body, or null for a name that is no
        // parameter. The pointer goes into `arguments`, which no longer changes here.
        const auto argumentOf = [&](const std::string& name) -> const std::pair<size_t, size_t>* {
            for (size_t p = 0; p < macro.parameters.size(); ++p)
                if (macro.parameters[p] == name) return &arguments[p];
            if (name == "__VA_ARGS__" && macro.variadic && arguments.size() == wanted)
                return &arguments.back();
            return nullptr;
        };
        std::vector<CppToken> replaced;
        const std::vector<CppToken>& body = macro.body;
        for (size_t b = 0; b < body.size(); ++b) {
            const bool pasted =
                (b > 0 && body[b - 1].Is("##")) || (b + 1 < body.size() && body[b + 1].Is("##"));
            if (body[b].Is("#") && b + 1 < body.size() && argumentOf(body[b + 1].text)) {
                const auto [from, to] = *argumentOf(body[b + 1].text);
                // The argument becomes one text token, with a single blank where the source had
                // space between tokens. Being a text, it makes HoldsText turn the declaration or
                // macro value around it away.
                CppToken text = body[b];
                text.kind = CppToken::kText;
                text.text.clear();
                for (size_t a = from; a < to; ++a)
                    text.text += (a > from && tokens[a].spaced ? " " : "") + tokens[a].text;
                replaced.push_back(text);
                // The parameter after "#" has been used up.
                ++b;
            } else if (const auto* argument = argumentOf(body[b].text);
                       argument && body[b].kind == CppToken::kName) {
                // Beside "##" the argument goes in as written. Expanding it first would change the
                // name being pasted together.
                if (pasted) {
                    replaced.insert(replaced.end(), tokens.begin() + argument->first,
                                    tokens.begin() + argument->second);
                } else {
                    // The macro's own name is not yet marked as active here, so in "F(F(1))" the
                    // inner use is replaced too.
                    const std::vector<CppToken> expanded =
                        Expanded(tokens, argument->first, argument->second, active, depth + 1);
                    replaced.insert(replaced.end(), expanded.begin(), expanded.end());
                }
            } else {
                replaced.push_back(body[b]);
            }
        }
        // Pasting runs from left to right onto the last token, so "a ## b ## c" first gives "ab"
        // and then "abc". A "##" without a neighbour on either side stays as a token.
        std::vector<CppToken> joined;
        for (size_t r = 0; r < replaced.size(); ++r) {
            if (replaced[r].Is("##") && !joined.empty() && r + 1 < replaced.size())
                joined.back() = Pasted(joined.back(), replaced[++r]);
            else
                joined.push_back(replaced[r]);
        }
        // Where the use stood, so that what it declares is read there.
        for (CppToken& token : joined) {
            // All tokens take the place of the use, so numbers declared by one macro share an
            // offset. Clearing firstOnLine keeps StartsStatement from seeing a line start inside
            // the replacement.
            token.offset = use.offset;
            token.directive = use.directive;
            token.firstOnLine = false;
        }
        if (!joined.empty()) {
            joined.front().firstOnLine = use.firstOnLine;
            joined.front().spaced = use.spaced;
        }
        // The name is blocked for this second reading only. Left in the set, it would keep later
        // uses of the macro in the same range from being replaced.
        active.insert(use.text);
        const std::vector<CppToken> again = Expanded(joined, 0, joined.size(), active, depth + 1);
        active.erase(use.text);
        out.insert(out.end(), again.begin(), again.end());
        // The loop goes on behind the closing parenthesis of the use.
        i = close;
    }
    return out;
}

void NamedNumbers::ExpandMacros(Source& source) const {
    // `code` was already filled by Add, so without macros there is nothing to change.
    if (functionMacros_.empty()) return;
    std::set<std::string> active;
    std::vector<CppToken> tokens;
    std::vector<CppToken> plain;
    const std::vector<CppToken>& in = source.tokens;
    for (size_t i = 0; i < in.size();) {
        // Takes a run of tokens with the same directive number: one whole directive, or the code
        // between two.
        size_t end = i + 1;
        while (end < in.size() && in[end].directive == in[i].directive) ++end;
        if (in[i].directive == 0) {
            // Code is gathered across the whole file and expanded in one go at the end, so that a
            // macro use with a directive between its arguments is still seen whole.
            for (size_t k = i; k < end; ++k) plain.push_back(in[k]);
            tokens.insert(tokens.end(), in.begin() + i, in.begin() + end);
        } else if (end - i >= 4 && in[i + 1].IsName("define") &&
                   !(in[i + 3].Is("(") && !in[i + 3].spaced)) {
            // An object-like macro's value, with the macros it uses put in.
            tokens.insert(tokens.end(), in.begin() + i, in.begin() + i + 3);
            // "#", "define" and the name are copied untouched, and only the value is expanded.
            // Other directives, including the macros taking arguments, are copied as they are.
            const std::vector<CppToken> body = Expanded(in, i + 3, end, active, 0);
            tokens.insert(tokens.end(), body.begin(), body.end());
        } else {
            tokens.insert(tokens.end(), in.begin() + i, in.begin() + end);
        }
        i = end;
    }
    // `in` refers to source.tokens, so the new list may replace it only after the loop.
    source.tokens = std::move(tokens);
    source.code = Expanded(plain, 0, plain.size(), active, 0);
}

void NamedNumbers::ReadConstantTypes(const Source& source) {
    const std::vector<CppToken>& code = source.code;
    for (size_t i = 0; i + 3 < code.size(); ++i) {
        // The end of the code stands for "no declaration found", which the test after the three
        // cases relies on.
        size_t name = code.size();
        std::optional<std::pair<size_t, size_t>> value;
        std::string alias;
        if (code[i].IsName("using") && code[i + 1].kind == CppToken::kName && code[i + 2].Is("=")) {
            // using X = std::integral_constant<int, 5>; using Y = X;
            name = i + 1;
            size_t at = i + 3;
            const size_t end = QualifiedNameEnd(code, at, code.size(), true);
            for (; at < end && !value; ++at) value = IntegralConstantAt(code, at, end);
            // An alias of another type counts only when that type is already known here, so "using
            // Y = X;" has to be read after X.
            if (!value && end < code.size() && code[end].Is(";")) alias = Joined(code, i + 3, end);
            if (end >= code.size() || !code[end].Is(";")) continue;
        } else if (code[i].IsName("typedef")) {
            // typedef std::integral_constant<int, 5> X;
            const size_t end = QualifiedNameEnd(code, i + 1, code.size(), true);
            // The range runs over the whole type, and the name declared follows it directly.
            // Anything else before the ";" is passed over.
            for (size_t at = i + 1; at < end && !value; ++at)
                value = IntegralConstantAt(code, at, end);
            if (end + 1 >= code.size() || code[end].kind != CppToken::kName ||
                !code[end + 1].Is(";"))
                continue;
            name = end;
        } else if ((code[i].IsName("struct") || code[i].IsName("class")) &&
                   code[i + 1].kind == CppToken::kName) {
            // struct X : public std::integral_constant<int, 5> {};
            size_t at = i + 2;
            if (at < code.size() && code[at].IsName("final")) ++at;
            if (at >= code.size() || !code[at].Is(":")) continue;
            // Searches the list of bases and stops at the class body, so that a use of
            // integral_constant inside the class does not make the class a number.
            for (; at < code.size() && !code[at].Is("{") && !code[at].Is(";") && !value; ++at)
                value = IntegralConstantAt(code, at, code.size());
            name = i + 1;
        }
        if (name >= code.size() ||
            (!value && (alias.empty() || !constantTypes_.count(LastPart(alias)))))
            continue;
        NamedNumber number = Named(source.file, code[name]);
        // Marks the number as reachable through its type, as in "X::value", and not by the bare
        // name in an expression: ValueOf leaves such entries out.
        number.isType = true;
        number.mustRead = true;
        // ReadDeclaration asks this set, so that an object declared of the type gets its number.
        constantTypes_.insert(number.name);
        Written written = WrittenIn(code, 0, 0);
        if (value) {
            written.begin = value->first;
            written.end = value->second;
        } else {
            // No tokens are recorded for an alias. Evaluate sees the type's name first and takes
            // the value from there.
            written.ofType = alias;
        }
        Keep(number, written);
    }
}

void NamedNumbers::ReadTypes(const std::vector<CppToken>& code) {
    for (size_t i = 0; i + 2 < code.size(); ++i) {
        if (code[i].IsName("enum")) {
            size_t at = i + 1;
            // "enum class Color" and "enum [[x]] Color" both give "Color". An enum without a name
            // has another token here, and nothing is recorded.
            if (at < code.size() && (code[at].IsName("class") || code[at].IsName("struct"))) ++at;
            at = AfterAttributes(code, at);
            if (at < code.size() && code[at].kind == CppToken::kName)
                typeNames_.insert(code[at].text);
        } else if (code[i].IsName("using") && code[i + 1].kind == CppToken::kName &&
                   code[i + 2].Is("=")) {
            size_t end = i + 3;
            std::string type;
            // Joins the parts as the source means them: "std::uint16_t" without blanks, "unsigned
            // long" with one. A "*" or "<" ends the row, and the missing ";" then rules the alias
            // out.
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
            // A word is taken as long as another name follows, so in "typedef unsigned long Id;"
            // the type becomes "unsigned long" and the index stops on "Id".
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

// The one way numbers come in, which keeps numbers_ and written_ in step. Sorting touches only
// order_, so an index stored elsewhere, such as an enumerator's previous one, stays good.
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
        // Passes the name and the underlying type. A ";" or "(" before any "{" means there is no
        // list of members here.
        while (at < code.size() && !code[at].Is("{") && !code[at].Is(";") && !code[at].Is("("))
            ++at;
        if (at >= code.size() || !code[at].Is("{")) continue;
        const size_t close = Close(code, at);
        std::optional<size_t> previous;
        for (size_t member = at + 1; member < close;) {
            size_t next = member;
            // Finds the comma that ends this member. Commas within brackets, as in "kA = F(1, 2)",
            // do not count.
            while (next < close && !code[next].Is(",")) {
                if (code[next].Is("(") || code[next].Is("{") || code[next].Is("["))
                    next = Close(code, next);
                ++next;
            }
            // An attribute may stand between the name and the "=", as in "kOld [[deprecated]] =
            // 3".
            const size_t nameEnd = AfterAttributes(code, member + 1);
            if (code[member].kind == CppToken::kName && nameEnd <= next) {
                NamedNumber number = Named(source.file, code[member]);
                Written written = WrittenIn(code, 0, 0);
                if (nameEnd < next && code[nameEnd].Is("=")) {
                    written.begin = nameEnd + 1;
                    written.end = next;
                    number.mustRead = true;
                    // A value that is just another name, as in "kB = kA", makes this a second name
                    // for that number.
                    number.alias = !LoneName(code, written.begin, written.end).empty();
                } else {
                    // Without a value the member counts on from the one before: after "kA = 5" a
                    // bare "kB" is 6, and a first member without one is 0. The sum is done in
                    // Resolve, once the previous value is known.
                    written.countsOn = true;
                    written.previous = previous;
                }
                // The size before Keep is the index this member is about to get, so it has to be
                // taken first.
                previous = numbers_.size();
                Keep(number, written);
            }
            // A comma after the last member brings the index to the closing brace, which ends the
            // loop.
            member = next + 1;
        }
        i = close;
    }
}

void NamedNumbers::ReadMacros(const Source& source) {
    // Directives are read from `tokens`, since `code` does not hold them.
    const std::vector<CppToken>& tokens = source.tokens;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        const int directive = tokens[i].directive;
        if (directive == 0 || !tokens[i].Is("#") || !tokens[i + 1].IsName("define") ||
            tokens[i + 2].directive != directive || tokens[i + 2].kind != CppToken::kName)
            continue;
        size_t end = i + 3;
        while (end < tokens.size() && tokens[end].directive == directive) ++end;
        size_t begin = i + 3;
        NamedNumber number = Named(source.file, tokens[i + 2]);
        Written written = WrittenIn(tokens, begin, end);
        // A macro taking arguments gives a number when its value does not depend on them.
        if (begin < end && tokens[begin].Is("(") && !tokens[begin].spaced) {
            // "#define ID(x) 7" is worth 7 whatever x is, while "#define NEXT(x) x + 1" gets no
            // value, because its parameter stays unknown when the body is evaluated.
            number.takesArguments = true;
            for (++begin; begin < end && !tokens[begin].Is(")"); ++begin) {
                if (tokens[begin].kind == CppToken::kName)
                    written.parameters.push_back(tokens[begin].text);
                if (tokens[begin].Is("...")) written.parameters.push_back("__VA_ARGS__");
            }
            // Macro parameters have no defaults. The empty ranges keep the two lists the same
            // length.
            written.defaults.resize(written.parameters.size(), {end, end});
            // The value starts behind the ")". If that was missing, `begin` now lies past `end`,
            // which the next test also turns away.
            written.begin = ++begin;
        }
        // An empty macro, and one holding a text, name no number.
        if (begin >= end || HoldsText(tokens, begin, end)) continue;
        number.mustRead = true;
        number.alias = !number.takesArguments && !LoneName(tokens, begin, end).empty();
        Keep(number, written);
    }
}

// When ReadDeclaration returns the index it was given, the loop moves on by a single token, so the
// inside of an initializer gets its turn.
void NamedNumbers::ReadConstants(const Source& source) {
    for (size_t i = 0; i < source.code.size(); ++i)
        if (StartsStatement(source.code, i)) i = ReadDeclaration(source, i);
}

// Reads "specifiers declarator init, declarator init ...;" starting at `at`, when that is what
// stands there; anything else is left alone. Returns where reading goes on: after a variable
// template, at the ";" ending it (its declaration, on the line after its head, is not read again
// as a plain one); else at `at`, so that what an initializer holds (a lambda's body) is read too.
size_t NamedNumbers::ReadDeclaration(const Source& source, size_t at) {
    const std::vector<CppToken>& code = source.code;
    size_t i = AfterAttributes(code, at);
    // A variable template's parameters, for working out its instances.
    Written shape;
    bool templated = false;
    if (i + 1 < code.size() && code[i].IsName("template") && code[i + 1].Is("<")) {
        size_t after = code.size();
        // A template head that cannot be read leaves no way to tell what follows.
        if (!TemplateHead(code, i + 1, after, shape.parameters, shape.defaults)) return at;
        templated = true;
        i = AfterAttributes(code, after);
    }
    // The qualified names in a row: all but the last are the specifiers, the last the declarator.
    std::vector<std::pair<size_t, size_t>> names;
    // For "static const int kMax = 5;" this collects four names and stops at "=". A word such as
    // "return" ends the row as well, so a statement is not taken for a declaration.
    while (i < code.size() && (IsIdentifier(code[i]) || code[i].Is("::"))) {
        const size_t end = QualifiedNameEnd(code, i, code.size(), true);
        if (end == i) return at;
        names.push_back({i, end});
        i = AfterAttributes(code, end);
    }
    // A type and a name are both needed: "x = 3;" has one name and is an assignment.
    if (names.size() < 2 || i >= code.size()) return at;
    std::string type;
    bool constant = false;
    // A type standing for a number gives its number to whatever is declared of it.
    bool standsFor = false;
    for (size_t n = 0; n + 1 < names.size(); ++n) {
        const std::string word = Joined(code, names[n].first, names[n].second);
        if (word == "const" || word == "constexpr" || word == "constinit") constant = true;
        type += (type.empty() ? "" : " ") + word;
        // Looks inside each specifier, since the integral_constant may follow a "std::".
        for (size_t k = names[n].first; k < names[n].second && !standsFor; ++k) {
            if (const auto value = IntegralConstantAt(code, k, names[n].second)) {
                shape.tokens = &code;
                shape.begin = value->first;
                shape.end = value->second;
                standsFor = true;
            }
        }
        if (!standsFor && constantTypes_.count(LastPart(word))) {
            shape.ofType = word;
            standsFor = true;
        }
    }
    // Turns away a row with nothing but qualifiers before the name, and the types whose values are
    // no ids. A type not known at all goes on, but is not marked as an integer.
    if (!standsFor && (TypeWords(type).empty() || IsOtherType(type))) return at;
    NamedNumber kind;
    kind.file = source.file;
    kind.constant = constant;
    kind.isTemplate = templated;
    // Qualifiers are dropped first, so "static constexpr auto" counts as well.
    const bool automatic = TypeWords(type) == std::vector<std::string>{"auto"};
    kind.integerType = standsFor || automatic || IsIntegerType(type);
    // An integer type's value must be readable when given with "=" or braces; auto's need not
    // be an integer at all.
    kind.mustRead = kind.integerType && !automatic;
    const size_t end =
        ReadDeclarators(source, names.back().first, names.back().second, kind, shape, standsFor);
    // A result of 0 means nothing was kept, in which case reading goes on as though no declaration
    // stood here.
    return templated && end != 0 ? end : at;
}

// The declarators from the one at code[name, nameEnd) to the ";" that ends the declaration, each
// with its initializer, or with the number its type stands for when `fixed`; none when the
// tokens turn out to be no declaration. `shape` gives a template's parameters.
size_t NamedNumbers::ReadDeclarators(const Source& source, size_t name, size_t nameEnd,
                                     const NamedNumber& kind, const Written& shape, bool fixed) {
    const std::vector<CppToken>& code = source.code;
    // Nothing is kept until the final ";" is reached, so tokens that turn out to be something else
    // leave no numbers behind.
    std::vector<std::pair<NamedNumber, Written>> declared;
    while (true) {
        NamedNumber number = kind;
        number.name = Joined(code, name, nameEnd);
        number.offset = code[name].offset;
        number.mustRead = false;
        Written written = shape;
        // The shape may carry the tokens of the type's number. They are cleared so that a
        // declarator without an initializer is not taken to have one.
        written.tokens = nullptr;
        size_t after = nameEnd;
        if (code[nameEnd].Is("=")) {
            after = InitializerEnd(code, nameEnd + 1);
            // A closing bracket came first, as for a parameter's default in "int a = 5)".
            if (after == code.size()) return 0;
            written.tokens = &code;
            written.begin = nameEnd + 1;
            written.end = after;
            number.mustRead = kind.mustRead;
        } else if (code[nameEnd].Is("{") || code[nameEnd].Is("(")) {
            const size_t close = Close(code, nameEnd);
            written.tokens = &code;
            written.begin = nameEnd + 1;
            written.end = close;
            // "int f(...)" may declare a function as well as a variable, so a value in parentheses
            // is tried but not demanded. Braces leave no such doubt.
            number.mustRead = kind.mustRead && code[nameEnd].Is("{");
            after = close + 1;
        }
        if (after >= code.size()) return 0;
        if (fixed) {
            number.mustRead = true;
            // The type already fixes the number, so whatever initializer was written is ignored.
            declared.push_back({number, shape});
        } else if (written.tokens && written.end > written.begin &&
                   !HoldsText(code, written.begin, written.end)) {
            const std::string lone = LoneName(code, written.begin, written.end);
            // In "template <int N> constexpr int kSame = N;" the lone name is the template's own
            // parameter and not another constant, so this is no alias.
            number.alias = !lone.empty() &&
                           std::find(written.parameters.begin(), written.parameters.end(), lone) ==
                               written.parameters.end();
            declared.push_back({number, written});
        }
        if (code[after].Is(";")) {
            for (auto& [each, where] : declared) Keep(each, where);
            return declared.empty() ? 0 : after;
        }
        // In a parameter list such as "int a = 1, int b = 2)" the second "int" is taken for the
        // next declarator, "b" follows it instead of "," or ";", and the whole row is dropped.
        if (!code[after].Is(",") || after + 1 >= code.size()) return 0;
        name = after + 1;
        nameEnd = QualifiedNameEnd(code, name, code.size(), false);
        if (nameEnd == name || nameEnd >= code.size()) return 0;
    }
}

std::optional<long long> NamedNumbers::Agreed(
    const std::string& written, const std::function<bool(const NamedNumber&)>& counts) const {
    const std::string name = written.rfind("::", 0) == 0 ? written.substr(2) : written;
    // The tail has to begin at a "::": "ids::kMax" ends with "kMax", but "akMax" does not.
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
        if (!counts(number)) continue;
        if (!number.value) {
            // In the strict rounds one unknown declaration of the name withholds the answer, as it
            // might disagree with the known ones. Later rounds pass over it.
            if (strict_) return std::nullopt;
            continue;
        }
        all.insert(*number.value);
        // Either name may be the longer one: a use "B::kX" matches the declared "A::B::kX", and a
        // use "A::kX" matches a number declared as plain "kX".
        if (endsWith(name, number.name) || endsWith(number.name, name))
            matching.insert(*number.value);
    }
    const std::set<long long>& values = matching.empty() ? all : matching;
    // Two declarations with the values 3 and 4 give no answer, while two with 3 agree.
    if (values.size() != 1) return std::nullopt;
    return *values.begin();
}

std::optional<long long> NamedNumbers::ValueOf(const std::string& name) const {
    const std::string member = "::value";
    if (name.size() > member.size() &&
        name.compare(name.size() - member.size(), member.size(), member) == 0) {
        // "X::value" is first taken as the number type X stands for. If that gives nothing, the
        // search goes on for an ordinary constant of that name.
        const std::optional<long long> value =
            TypeValueOf(name.substr(0, name.size() - member.size()));
        if (value) return value;
    }
    // Types, templates and macros with arguments are left out, since their bare names are no
    // numbers.
    return Agreed(name, [](const NamedNumber& number) {
        return !number.isType && !number.isTemplate && !number.takesArguments;
    });
}

std::optional<long long> NamedNumbers::TypeValueOf(const std::string& name) const {
    return Agreed(name, [](const NamedNumber& number) { return number.isType; });
}

bool NamedNumbers::IsTemplateName(const std::string& name) const {
    const auto found = byName_.find(LastPart(name));
    if (found == byName_.end()) return false;
    // One template of that name is enough, whatever scope it stands in. InstanceOf sorts out the
    // candidates.
    for (const size_t index : found->second)
        if (numbers_[index].isTemplate) return true;
    return false;
}

std::optional<long long> NamedNumbers::InstanceOf(const std::string& name,
                                                  const std::vector<long long>& arguments,
                                                  int depth) const {
    const auto found = byName_.find(LastPart(name));
    // A template's value may use the template itself, so the nesting is bounded and a chain that
    // goes too deep has no value.
    if (found == byName_.end() || depth > 16) return std::nullopt;
    std::optional<long long> agreed;
    for (const size_t index : found->second) {
        if (!numbers_[index].isTemplate) continue;
        const Written& written = written_[index];
        if (arguments.size() > written.parameters.size()) return std::nullopt;
        // Filled from left to right, so a default may use earlier parameters. For "template <int
        // A, int B = A * 2> constexpr int kArea = A * B;" the use "kArea<3>" binds A to 3 and B to
        // 6 and gives 18.
        std::map<std::string, long long> bound;
        for (size_t p = 0; p < written.parameters.size(); ++p) {
            std::optional<long long> value;
            if (p < arguments.size())
                value = arguments[p];
            else if (written.defaults[p].first < written.defaults[p].second)
                value = EvaluateRange(written, written.defaults[p].first,
                                      written.defaults[p].second, bound, depth);
            // A parameter with neither an argument nor a readable default leaves the whole
            // instance without a value.
            if (!value) return std::nullopt;
            bound[written.parameters[p]] = *value;
        }
        const std::optional<long long> value = Evaluate(index, bound, depth);
        // All templates of that name have to give the same value, since the scope of the use is
        // not compared.
        if (!value || (agreed && *agreed != *value)) return std::nullopt;
        agreed = value;
    }
    return agreed;
}

std::optional<long long> NamedNumbers::Evaluate(size_t number,
                                                const std::map<std::string, long long>& bound,
                                                int depth) const {
    const Written& written = written_[number];
    // A type's name goes before any tokens, as an alias recorded by ReadConstantTypes has an empty
    // range.
    if (!written.ofType.empty()) return TypeValueOf(written.ofType);
    if (!written.tokens) return std::nullopt;
    return EvaluateRange(written, written.begin, written.end, bound, depth);
}

// The value of tokens of `written`, its parameters given the `bound` values (and unknown when
// not bound).
std::optional<long long> NamedNumbers::EvaluateRange(const Written& written, size_t begin,
                                                     size_t end,
                                                     const std::map<std::string, long long>& bound,
                                                     int depth) const {
    const IntegerNames names{
        [&](const std::string& name) -> std::optional<long long> {
            // A bound parameter hides a constant of the same name elsewhere. One not bound is
            // unknown, and must not fall through to such a constant.
            const auto given = bound.find(name);
            if (given != bound.end()) return given->second;
            if (std::find(written.parameters.begin(), written.parameters.end(), name) !=
                written.parameters.end())
                return std::nullopt;
            return ValueOf(name);
        },
        [this](const std::string& type) { return IsIntegerType(type); },
        [this](const std::string& name) { return IsTemplateName(name); },
        [this, depth](const std::string& name, const std::vector<long long>& arguments) {
            // Each template within a template adds one to the depth that InstanceOf limits.
            return InstanceOf(name, arguments, depth + 1);
        },
        [this](const std::string& name) { return TypeValueOf(name); }};
    return IntegerValue(*written.tokens, begin, end, names);
}

void NamedNumbers::Resolve() {
    // Each step covers all sources before the next begins, because a file may use macros and types
    // from one added after it.
    for (const Source& source : sources_) ReadFunctionMacros(source);
    // This replaces the token lists, so it has to be done before any record points into them.
    for (Source& source : sources_) ExpandMacros(source);
    for (const Source& source : sources_) ReadTypes(source.code);
    for (const Source& source : sources_) {
        // Keep adds to numbers_ and order_ together, so this index also marks where the file's
        // part of order_ begins, and the sort below leaves earlier files alone.
        const size_t first = numbers_.size();
        // Goes before ReadConstants, which has to know the types that stand for numbers.
        ReadConstantTypes(source);
        ReadMacros(source);
        ReadConstants(source);
        ReadEnums(source);
        // Each file's numbers in the order of its text.
        std::stable_sort(order_.begin() + first, order_.end(), [this](size_t a, size_t b) {
            return numbers_[a].offset < numbers_[b].offset;
        });
    }
    // Lookups by name find nothing until this is filled, so it comes after all reading and before
    // the first evaluation.
    for (size_t n = 0; n < numbers_.size(); ++n) byName_[numbers_[n].ShortName()].push_back(n);
    // First only from names whose every declaration is known, then from what is known.
    strict_ = true;
    // A strict round without a new value switches to the loose rule, and a loose round without one
    // ends the loop. Values are never withdrawn, so each further round settles at least one more
    // number and the loop must end.
    for (bool changed = true; changed || strict_;) {
        if (!changed) strict_ = false;
        changed = false;
        for (size_t n = 0; n < numbers_.size(); ++n) {
            // A value once found stays, even if a looser round would see more candidates.
            if (numbers_[n].value) continue;
            const Written& written = written_[n];
            std::optional<long long> value;
            if (written.countsOn) {
                // In "enum { kA = kBase, kB }" kB waits until kA is known, in this round or a
                // later one.
                if (!written.previous)
                    value = 0;
                else if (numbers_[*written.previous].value)
                    value = *numbers_[*written.previous].value + 1;
            } else {
                // Nothing is bound, so a template or macro gets a value of its own only when its
                // text does not depend on its parameters.
                value = Evaluate(n, {}, 0);
            }
            if (value) {
                numbers_[n].value = value;
                changed = true;
            }
        }
    }
}

}  // namespace treecheck

/*
 * Evaluates a range of C++ tokens as a constant integer expression by recursive descent, computing
 * the value while reading instead of building a tree. IntegerValue starts a Parser on the range;
 * control runs from Conditional through the binary levels to Unary and Primary, and a bracketed
 * part or template argument gets a fresh Parser over its own range. The reading position is the
 * one thing that changes in a Parser. An operand that cannot be read makes the whole expression
 * empty, so no partial value comes out. Names are resolved through the callbacks of IntegerNames,
 * of which value and isIntegerType are called unchecked and must be set.
 */
#include "tests/checks/IntegerExpression.h"

#include <cctype>
#include <cstring>
#include <limits>

namespace treecheck {

namespace {

// The result for a character that is no digit is 99, above every base in use, so the caller's
// single test "digit >= base" refuses both foreign characters and digits too large for the base.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The index of the token closing the bracket opened at `open`; `end` when it is not closed.
size_t Closing(const std::vector<CppToken>& tokens, size_t open, size_t end) {
    // The three kinds of bracket share one depth, and `open` must stand on an opening one. In "( a
    // [ 1 ] )" the depth runs 1, 2, 1, 0, so index 5 is returned.
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        const std::string& t = tokens[i].text;
        // Text alone is not enough: a token of another kind could have the same text as a bracket.
        if (tokens[i].kind != CppToken::kPunct) continue;
        if (t == "(" || t == "{" || t == "[") ++depth;
        if (t == ")" || t == "}" || t == "]") {
            if (--depth == 0) return i;
        }
    }
    return end;
}

// The index after the template argument list opened by "<" at `open`; `end` when not closed.
size_t AfterAngles(const std::vector<CppToken>& tokens, size_t open, size_t end) {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (tokens[i].Is("(") || tokens[i].Is("[") || tokens[i].Is("{")) {
            // Brackets are jumped over whole, so a ">" inside them, as in "<(a > b)>", is not
            // taken for the end of the list. An unclosed bracket moves i to `end`, which ends the
            // loop.
            i = Closing(tokens, i, end);
            continue;
        }
        if (tokens[i].Is("<")) ++depth;
        if (tokens[i].Is(">")) --depth;
        // The tokens may hold two closing angles as one ">>". In "A<B<1>>" the depth is 2 there
        // and drops to 0 at once.
        if (tokens[i].Is(">>")) depth -= 2;
        if (depth <= 0) return i + 1;
    }
    return end;
}

// A name from this list counts as a cast only when "<" follows it. The type between the angles is
// skipped and the value of the operand in parentheses is passed on unchanged.
const char* const kCasts[] = {"static_cast", "reinterpret_cast", "const_cast", "bit_cast",
                              "std::bit_cast"};

// Holds references to the tokens and the names, so both must outlive it. Each method starts at at_
// and, when it succeeds, leaves at_ just after what it read; after a failure at_ has no meaning,
// as the empty result ends the reading.
class Parser {
public:
    Parser(const std::vector<CppToken>& tokens, size_t begin, size_t end, const IntegerNames& names)
        : tokens_(tokens), at_(begin), end_(end), names_(names) {}

    std::optional<long long> Whole() {
        const std::optional<long long> value = Conditional();
        // Tokens left over mean the range is not one expression: "1 2" yields 1 from Conditional
        // but stops before the 2, so nothing is returned.
        if (at_ != end_) return std::nullopt;
        return value;
    }

private:
    // Moves on only when the token matches, so a caller can try an optional token without having
    // to step back.
    bool Next(const char* punct) {
        if (at_ < end_ && tokens_[at_].Is(punct)) {
            ++at_;
            return true;
        }
        return false;
    }

    // Both branches are read by recursion, which makes the operator group to the right: "0 ? 1 : 0
    // ? 2 : 3" gives 3. Both must be readable even though one is chosen, since the position has to
    // pass over the other as well.
    std::optional<long long> Conditional() {
        const std::optional<long long> condition = Binary(0);
        if (!condition || !Next("?")) return condition;
        const std::optional<long long> yes = Conditional();
        if (!yes || !Next(":")) return std::nullopt;
        const std::optional<long long> no = Conditional();
        if (!no) return std::nullopt;
        return *condition ? yes : no;
    }

    // The binary operators by level, loosest first.
    static const std::vector<std::vector<std::string>>& Levels() {
        static const std::vector<std::vector<std::string>> levels = {{"||"},
                                                                     {"&&"},
                                                                     {"|"},
                                                                     {"^"},
                                                                     {"&"},
                                                                     {"==", "!="},
                                                                     {"<", ">", "<=", ">="},
                                                                     {"<<", ">>"},
                                                                     {"+", "-"},
                                                                     {"*", "/", "%"}};
        return levels;
    }

    // Reads operands one level tighter and folds them from the left, so "10 - 4 - 3" becomes 6 and
    // then 3. In "1 + 2 * 3" the right operand of "+" comes from the level of "*", giving 1 + 6.
    // Past the last level it reads a unary expression.
    std::optional<long long> Binary(size_t level) {
        if (level == Levels().size()) return Unary();
        std::optional<long long> left = Binary(level + 1);
        while (left && at_ < end_ && tokens_[at_].kind == CppToken::kPunct) {
            std::string op;
            for (const std::string& candidate : Levels()[level])
                if (tokens_[at_].text == candidate) op = candidate;
            // An operator of another level is left in place for the calls further up, or for Whole
            // to reject.
            if (op.empty()) break;
            ++at_;
            const std::optional<long long> right = Binary(level + 1);
            if (!right) return std::nullopt;
            left = Apply(op, *left, *right);
        }
        return left;
    }

    // Both operands are already computed, so "&&" and "||" do not skip their right side: "0 && 1 /
    // 0" has no value because the division has none.
    static std::optional<long long> Apply(const std::string& op, long long a, long long b) {
        using U = unsigned long long;
        if (op == "||") return a || b;
        if (op == "&&") return a && b;
        if (op == "|") return a | b;
        if (op == "^") return a ^ b;
        if (op == "&") return a & b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == ">") return a > b;
        if (op == "<=") return a <= b;
        if (op == ">=") return a >= b;
        if (op == "<<" || op == ">>") {
            // Counts outside 0 to 62 are refused. The left shift itself is done unsigned, as
            // shifting bits out of a signed value may be undefined.
            if (b < 0 || b > 62) return std::nullopt;
            return op == "<<" ? static_cast<long long>(U(a) << b) : a >> b;
        }
        // Sums, differences and products go through unsigned arithmetic, which wraps around where
        // signed overflow would be undefined: the largest long long plus 1 gives the smallest.
        if (op == "+") return static_cast<long long>(U(a) + U(b));
        if (op == "-") return static_cast<long long>(U(a) - U(b));
        if (op == "*") return static_cast<long long>(U(a) * U(b));
        // Only "/" and "%" get this far. The test must stay below the other operators, or "5 + 0"
        // would be refused too. The smallest value divided by -1 is excluded because its quotient
        // does not fit in a long long.
        if (b == 0 || (a == std::numeric_limits<long long>::min() && b == -1)) return std::nullopt;
        return op == "/" ? a / b : a % b;
    }

    // The sign applies to the result of the recursion, so prefixes work from the right: "-~5"
    // takes ~5 = -6 first and gives 6. This is also where a missing operand is noticed, and
    // Primary relies on at_ being inside the range.
    std::optional<long long> Unary() {
        if (at_ >= end_) return std::nullopt;
        const CppToken& token = tokens_[at_];
        if (token.Is("+") || token.Is("-") || token.Is("~") || token.Is("!")) {
            ++at_;
            const std::optional<long long> value = Unary();
            if (!value) return std::nullopt;
            // Subtracting from an unsigned zero avoids the overflow that negating the smallest
            // value would cause.
            if (token.Is("-"))
                return static_cast<long long>(0ULL - static_cast<unsigned long long>(*value));
            if (token.Is("~")) return ~*value;
            if (token.Is("!")) return !*value;
            return value;
        }
        return Primary();
    }

    // "(type)": the tokens between the parentheses name an integer type.
    bool CStyleCast(size_t open, size_t close) const {
        // An empty pair is no cast, and neither is one with nothing after it, as a cast needs an
        // operand.
        if (close <= open + 1 || close + 1 >= end_) return false;
        std::string type;
        for (size_t i = open + 1; i < close; ++i) {
            const CppToken& t = tokens_[i];
            if (t.IsName("const") || t.IsName("volatile")) continue;
            if (t.kind != CppToken::kName && !t.Is("::")) return false;
            // A blank goes between two words but not after "::", so the callback sees "unsigned
            // int" and "std::uint16_t" in their usual spelling.
            if (t.kind == CppToken::kName && !type.empty() && type.back() != ':') type += ' ';
            type += t.text;
        }
        return names_.isIntegerType(type);
    }

    // Expects at_ just after the opening bracket. The inner parser ends at `close` and must use up
    // every token before it, so "(1, 2)" has no value. Afterwards at_ is moved past the closing
    // bracket, since the inner parser has a position of its own.
    std::optional<long long> Enclosed(size_t close) {
        Parser inner(tokens_, at_, close, names_);
        const std::optional<long long> value = inner.Whole();
        at_ = close + 1;
        return value;
    }

    // The order of the cases matters: casts, integral_constant and variable templates are tried
    // while at_ is still on the name, because they need the "<" after it. Plain names come last,
    // after the forms that give a name another meaning.
    std::optional<long long> Primary() {
        const CppToken& token = tokens_[at_];
        if (token.kind == CppToken::kNumber) {
            ++at_;
            return IntegerLiteral(token.text);
        }
        if (token.Is("(") || token.Is("{")) {
            const size_t close = Closing(tokens_, at_, end_);
            if (close == end_) return std::nullopt;
            // The cast is tried before a plain group, so "(int)-5" negates 5, while "(ID)-5", with
            // ID no integer type, is the group "(ID)" followed by a subtraction.
            if (token.Is("(") && CStyleCast(at_, close)) {
                at_ = close + 1;
                // Only a unary expression belongs to the cast: in "(int)2 + 1" the sum is left to
                // Binary.
                return Unary();
            }
            ++at_;
            return Enclosed(close);
        }
        if (token.IsName("true") || token.IsName("false")) {
            ++at_;
            return token.IsName("true") ? 1 : 0;
        }
        const size_t nameEnd = QualifiedNameEnd(tokens_, at_, end_, false);
        if (nameEnd == at_) return std::nullopt;
        const std::string name = Joined(tokens_, at_, nameEnd);
        for (const char* cast : kCasts) {
            if (name == cast && nameEnd < end_ && tokens_[nameEnd].Is("<")) {
                at_ = AfterAngles(tokens_, nameEnd, end_);
                if (at_ >= end_ || !tokens_[at_].Is("(")) return std::nullopt;
                const size_t close = Closing(tokens_, at_, end_);
                if (close == end_) return std::nullopt;
                ++at_;
                return Enclosed(close);
            }
        }
        if (nameEnd < end_ && tokens_[nameEnd].Is("<")) {
            const size_t colons = name.rfind("::");
            // Only the last part of the name is compared, so the qualified and the unqualified
            // spelling both match.
            if (name.substr(colons == std::string::npos ? 0 : colons + 2) == "integral_constant")
                return IntegralConstant(nameEnd);
            if (names_.isTemplate && names_.isTemplate(name)) return Instance(name, nameEnd);
        }
        at_ = nameEnd;
        const std::optional<long long> standsFor =
            names_.typeValue ? names_.typeValue(name) : std::nullopt;
        // Without brackets the name is a type and no value, so reading goes on to the other
        // meanings.
        if (standsFor && EmptyBrackets()) return standsFor;
        const std::string member = "::value";
        // The qualified name was joined with its "::value", so the type is what precedes that
        // ending: "X::value" asks for "X". When the type is unknown, the full name is still looked
        // up below.
        if (names_.typeValue && name.size() > member.size() &&
            name.compare(name.size() - member.size(), member.size(), member) == 0) {
            const std::optional<long long> value =
                names_.typeValue(name.substr(0, name.size() - member.size()));
            if (value) return value;
        }
        if (at_ < end_ && (tokens_[at_].Is("(") || tokens_[at_].Is("{"))) {
            if (!names_.isIntegerType(name)) return std::nullopt;  // a call: not read
            const size_t close = Closing(tokens_, at_, end_);
            if (close == end_) return std::nullopt;
            ++at_;
            return Enclosed(close);
        }
        return names_.value(name);
    }

    // "{}" or "()" at the reading position, skipped.
    bool EmptyBrackets() {
        if (at_ + 1 < end_ && ((tokens_[at_].Is("{") && tokens_[at_ + 1].Is("}")) ||
                               (tokens_[at_].Is("(") && tokens_[at_ + 1].Is(")")))) {
            at_ += 2;
            return true;
        }
        return false;
    }

    // std::integral_constant<T, N> followed by "::value", "{}" or "()": N.
    std::optional<long long> IntegralConstant(size_t open) {
        size_t after = end_;
        const auto arguments = TemplateArguments(tokens_, open, end_, after);
        if (!arguments || arguments->size() != 2) return std::nullopt;
        // The first argument, the type, is not evaluated; the second is read in its own range.
        const std::optional<long long> value =
            IntegerValue(tokens_, (*arguments)[1].first, (*arguments)[1].second, names_);
        at_ = after;
        if (at_ + 1 < end_ && tokens_[at_].Is("::") && tokens_[at_ + 1].IsName("value")) {
            at_ += 2;
            return value;
        }
        return EmptyBrackets() ? value : std::nullopt;
    }

    // Every argument has to be an integer expression. An empty list, as in "kOffset<>", is passed
    // on as no values.
    std::optional<long long> Instance(const std::string& name, size_t open) {
        size_t after = end_;
        const auto arguments = TemplateArguments(tokens_, open, end_, after);
        if (!arguments || !names_.instance) return std::nullopt;
        std::vector<long long> values;
        for (const auto& [begin, end] : *arguments) {
            const std::optional<long long> value = IntegerValue(tokens_, begin, end, names_);
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        at_ = after;
        return names_.instance(name, values);
    }

    const std::vector<CppToken>& tokens_;
    size_t at_;
    size_t end_;
    const IntegerNames& names_;
};

}  // namespace

// Strips separators and suffixes, then takes the base from the prefix. "0124301" is read in base 8
// and gives 43201; a lone "0" has no prefix and stays decimal. An "f" is not stripped as a suffix,
// so "0x1F" keeps its digit and "1f" fails on a digit of 15 in base 10.
std::optional<long long> IntegerLiteral(const std::string& written) {
    std::string text;
    for (const char c : written)
        if (c != '\'') text += c;
    while (!text.empty() && std::strchr("uUlLzZ", text.back())) text.pop_back();
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    int base = 10;
    size_t start = 0;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        start = 2;
    } else if (text.size() > 1 && text[0] == '0') {
        base = 8;
        start = 1;
    }
    // A bare prefix such as "0x" has no digits.
    if (start == text.size()) return std::nullopt;
    unsigned long long value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit >= base) return std::nullopt;  // a floating literal, or no number at all
        // Tests before multiplying, as unsigned overflow would go unnoticed afterwards. In base 10
        // with digit 6 the limit is 1844674407370955160, so 1844674407370955161 is refused; with
        // digit 5 the limit is one higher and it passes.
        if (value > (std::numeric_limits<unsigned long long>::max() - digit) / base)
            return std::nullopt;
        value = value * base + digit;
    }
    // The results are signed, so a literal such as 0xFFFFFFFFFFFFFFFF is read to its end and then
    // refused.
    if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return std::nullopt;
    return static_cast<long long>(value);
}

std::optional<long long> IntegerValue(const std::vector<CppToken>& tokens, size_t begin, size_t end,
                                      const IntegerNames& names) {
    if (begin >= end) return std::nullopt;
    return Parser(tokens, begin, end, names).Whole();
}

// Peels outer pairs one at a time: "((a::b))" gives "a::b". The closing index is checked because
// "(a)(b)" also starts and ends with parentheses that do not belong together.
std::string LoneName(const std::vector<CppToken>& tokens, size_t begin, size_t end) {
    while (end > begin + 1 &&
           ((tokens[begin].Is("(") && tokens[end - 1].Is(")")) ||
            (tokens[begin].Is("{") && tokens[end - 1].Is("}"))) &&
           Closing(tokens, begin, end) == end - 1) {
        ++begin;
        --end;
    }
    // QualifiedNameEnd returns its start when it finds no name, which equals `end` for an empty
    // range such as the inside of "()"; hence the separate test for that.
    if (QualifiedNameEnd(tokens, begin, end, false) != end || begin == end) return std::string();
    return Joined(tokens, begin, end);
}

size_t QualifiedNameEnd(const std::vector<CppToken>& tokens, size_t at, size_t end,
                        bool templates) {
    size_t i = at;
    if (i < end && tokens[i].Is("::")) ++i;
    // Moves only after a name has been read, so a lone "::" yields `at` and a "::" not followed by
    // a name stays outside the result.
    size_t last = at;
    while (i < end && tokens[i].kind == CppToken::kName) {
        ++i;
        // Without `templates` the name ends before the "<", which is how Primary finds the
        // argument list.
        if (templates && i < end && tokens[i].Is("<")) i = AfterAngles(tokens, i, end);
        last = i;
        if (i + 1 < end && tokens[i].Is("::") && tokens[i + 1].kind == CppToken::kName)
            ++i;
        else
            break;
    }
    return last;
}

std::string Joined(const std::vector<CppToken>& tokens, size_t begin, size_t end) {
    std::string text;
    for (size_t i = begin; i < end; ++i) text += tokens[i].text;
    return text;
}

std::optional<std::vector<std::pair<size_t, size_t>>> TemplateArguments(
    const std::vector<CppToken>& tokens, size_t open, size_t end, size_t& after) {
    after = AfterAngles(tokens, open, end);
    // The token before `after` must be the ">" itself, since the ranges below stop just in front
    // of it.
    if (after > end || after <= open + 1 || !tokens[after - 1].Is(">")) return std::nullopt;
    std::vector<std::pair<size_t, size_t>> arguments;
    size_t start = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i < after - 1; ++i) {
        if (tokens[i].Is("(") || tokens[i].Is("[") || tokens[i].Is("{")) {
            i = Closing(tokens, i, after - 1);
            continue;
        }
        if (tokens[i].Is("<")) ++depth;
        if (tokens[i].Is(">")) --depth;
        // A comma separates arguments only outside nested angles; brackets were jumped over above.
        // For "< int , 5 >" with `open` 0 the ranges are {1, 2} and {3, 4}.
        if (depth == 0 && tokens[i].Is(",")) {
            arguments.push_back({start, i});
            start = i + 1;
        }
    }
    // An empty list leaves `start` at its end and adds no range.
    if (start < after - 1) arguments.push_back({start, after - 1});
    return arguments;
}

}  // namespace treecheck

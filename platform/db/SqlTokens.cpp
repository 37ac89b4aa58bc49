/*
 * Cuts an SQL text into tokens, lets a caller mark edits against them, and joins everything up
 * again. TokenizeSql makes one pass and records offsets rather than copies, so the text is read
 * back through sql_. SqlTokens keeps the full token list plus an index of the tokens that are
 * neither blanks nor comments; the public methods take positions in that index, while the edits
 * are stored by position in the full list. Edits never alter sql_ or the offsets, so they can be
 * made in any order before Result joins the pieces.
 */
#include "platform/db/SqlTokens.h"

namespace platform::db {
namespace {

bool IsWordStart(QChar c) {
    // Any code unit from 0x80 up counts, so both halves of a surrogate pair stay in one word. The
    // tokenizer tests for spaces first, so a non-ASCII space still separates words.
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}
bool IsWordChar(QChar c) {
    return IsWordStart(c) || c.isDigit() || c == u'$';
}
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Length of the quoted token starting at i with the given closing character; a doubled
// closing character stands for itself. An unclosed token runs to the end.
int QuotedLength(QStringView s, int i, QChar close, bool doubling) {
    int j = i + 1;
    while (j < s.size()) {
        // With doubling, 'it''s' is one token of 7 characters: the pair at offsets 3 and 4 is
        // stepped over and the quote at 6 ends it. Brackets come here without doubling, so the
        // first ] ends the name.
        if (s[j] == close) {
            if (doubling && j + 1 < s.size() && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1 - i;
        }
        ++j;
    }
    return int(s.size()) - i;
}

int NumberLength(QStringView s, int i) {
    int j = i;
    while (j < s.size() && IsDigit(s[j])) ++j;
    if (j < s.size() && s[j] == u'.') {
        ++j;
        while (j < s.size() && IsDigit(s[j])) ++j;
    }
    if (j < s.size() && (s[j] == u'e' || s[j] == u'E')) {
        // The exponent is looked at through k, and j moves only once a digit is found. So 1e+5 is
        // one number, while 1e+ gives the number 1, the word e and the symbol +.
        int k = j + 1;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-')) ++k;
        if (k < s.size() && IsDigit(s[k])) {
            j = k;
            while (j < s.size() && IsDigit(s[j])) ++j;
        }
    }
    return j - i;
}

// True when the quoted token ends with its closing quote rather than at the end of the text.
bool IsClosedQuote(QStringView token, QChar close) {
    // Looking at the last character alone would not do: in "a"" the final two quotes are a doubled
    // pair, so the token is still open and the result is false.
    for (int j = 1; j < token.size(); ++j) {
        if (token[j] != close) continue;
        if (j + 1 < token.size() && token[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1 == token.size();
    }
    return false;
}

}  // namespace

std::vector<Token> TokenizeSql(QStringView s) {
    static const char* const kTwoCharSymbols[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
    std::vector<Token> tokens;
    int depth = 0;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        // The default is a symbol of one character, and the branches only set lengths of at least
        // 1, so the loop always advances.
        Token t{TokenType::Symbol, i, 1, depth};
        if (c.isSpace()) {
            t.type = TokenType::Space;
            while (i + t.length < n && s[i + t.length].isSpace()) ++t.length;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            t.type = TokenType::Comment;
            while (i + t.length < n && s[i + t.length] != u'\n') ++t.length;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            t.type = TokenType::Comment;
            const int end = int(s.indexOf(u"*/", i + 2));
            t.length = end < 0 ? n - i : end + 2 - i;
        } else if (c == u'\'') {
            t.type = TokenType::String;
            t.length = QuotedLength(s, i, u'\'', true);
        } else if (c == u'"' || c == u'`') {
            t.type = TokenType::QuotedName;
            t.length = QuotedLength(s, i, c, true);
        } else if (c == u'[') {
            t.type = TokenType::QuotedName;
            t.length = QuotedLength(s, i, u']', false);
        } else if (IsDigit(c) || (c == u'.' && i + 1 < n && IsDigit(s[i + 1]))) {
            t.type = TokenType::Number;
            t.length = NumberLength(s, i);
        } else if (IsWordStart(c)) {
            t.type = TokenType::Word;
            while (i + t.length < n && IsWordChar(s[i + t.length])) ++t.length;
        } else {
            for (const char* two : kTwoCharSymbols)
                if (i + 1 < n && c == QLatin1Char(two[0]) && s[i + 1] == QLatin1Char(two[1]))
                    t.length = 2;
            // The "(" was given its depth before this increment, and the ")" takes the depth after
            // the decrement, so a pair carries the same number: in f(a) the depths are 0, 0, 1, 0.
            // A stray ")" leaves the depth at 0.
            if (c == u'(') ++depth;
            if (c == u')') {
                if (depth > 0) --depth;
                t.depth = depth;
            }
        }
        tokens.push_back(t);
        i += t.length;
    }
    return tokens;
}

SqlTokens::SqlTokens(const QString& sql) : sql_(sql), all_(TokenizeSql(sql)) {
    sig_.reserve(all_.size());
    for (size_t k = 0; k < all_.size(); ++k)
        if (all_[k].type != TokenType::Space && all_[k].type != TokenType::Comment)
            sig_.push_back(int(k));
    // These run parallel to all_, so an edit finds its place through sig_[i] and Result can walk
    // them all with one index.
    out_.resize(all_.size());
    before_.resize(all_.size());
    after_.resize(all_.size());
    replaced_.resize(all_.size());
}

void SqlTokens::Replace(int i, const QString& text) {
    out_[sig_[i]] = text;
    // The separate flag lets an empty replacement delete the token. A second Replace overwrites
    // the first, whereas insertions add up and survive it.
    replaced_[sig_[i]] = true;
}

QString SqlTokens::Output(int i) const {
    return replaced_[sig_[i]] ? out_[sig_[i]] : Text(i).toString();
}

QStringView SqlTokens::Text(int i) const {
    const Token& t = At(i);
    return QStringView(sql_).mid(t.begin, t.length);
}

bool SqlTokens::IsWord(int i, const char* word) const {
    // The range is checked first, so callers may probe a neighbour such as i - 1 or i + 1 at
    // either end. The comparison is with the source text, not with a replacement.
    return i >= 0 && i < Count() && Type(i) == TokenType::Word &&
           Text(i).compare(QLatin1StringView(word), Qt::CaseInsensitive) == 0;
}

bool SqlTokens::IsSymbol(int i, const char* symbol) const {
    return i >= 0 && i < Count() && Type(i) == TokenType::Symbol &&
           Text(i) == QLatin1StringView(symbol);
}

bool SqlTokens::IsName(int i) const {
    return i >= 0 && i < Count() &&
           (Type(i) == TokenType::Word || Type(i) == TokenType::QuotedName);
}

QString SqlTokens::NameText(int i) const {
    const QStringView t = Text(i);
    if (Type(i) != TokenType::QuotedName || t.size() < 2) return t.toString();
    QString inner = t.mid(1, t.size() - 2).toString();
    // A doubled quote is undone only where the tokenizer accepts one, so "a""b" gives a"b and a
    // bracketed name is left alone.
    if (t[0] != u'[') inner.replace(QString(2, t[0]), QString(1, t[0]));
    return inner;
}

QString SqlTokens::StringValue(int i) const {
    const QStringView t = Text(i);
    if (t.size() < 2) return QString();
    const QChar quote = t[0];
    const qsizetype end = t.back() == quote ? t.size() - 1 : t.size();  // unclosed: to the end
    return t.mid(1, end - 1).toString().replace(QString(2, quote), QString(1, quote));
}

void SqlTokens::MakeText(int i) {
    const QStringView t = Text(i);
    // An unclosed quote stays what it is, a syntax error.
    if (Type(i) != TokenType::QuotedName || t.isEmpty() || t[0] != u'"' || !IsClosedQuote(t, u'"'))
        return;
    QString value = StringValue(i);
    value.replace(QStringLiteral("'"), QStringLiteral("''"));
    // Type and IsName see a text from here on, and a second MakeText does nothing. Text still
    // returns the double-quoted source; the new form, such as 'it''s' for "it's", shows in Output
    // and Result.
    all_[sig_[i]].type = TokenType::String;
    Replace(i, u'\'' + value + u'\'');
}

int SqlTokens::Closing(int i) const {
    // Inner pairs lie deeper and are passed over: in (a(b)c) the first ")" has depth 1, and the
    // last has depth 0 like the "(" at the start.
    for (int j = i + 1; j < Count(); ++j)
        if (Depth(j) == Depth(i) && IsSymbol(j, ")")) return j;
    return Count();
}

int SqlTokens::Opening(int i) const {
    for (int j = i - 1; j >= 0; --j)
        if (Depth(j) == Depth(i) && IsSymbol(j, "(")) return j;
    return -1;
}

QString SqlTokens::Result() const {
    QString result;
    result.reserve(sql_.size() + 64);
    // Walks all_ rather than sig_, which is what carries blanks and comments through unchanged.
    for (size_t k = 0; k < all_.size(); ++k) {
        result += before_[k];
        if (replaced_[k])
            result += out_[k];
        else
            result += QStringView(sql_).mid(all_[k].begin, all_[k].length);
        result += after_[k];
    }
    return result;
}

}  // namespace platform::db

#pragma once
// The SQL text as tokens, for the rewriter: it looks at the significant tokens (no blanks or
// comments) with their parenthesis depth, replaces or surrounds some of them, and puts the text
// back together with everything else exactly as written.

#include <QString>
#include <QStringView>
#include <vector>

namespace platform::db {

enum class TokenType { Space, Comment, Word, QuotedName, String, Number, Symbol };

struct Token {
    TokenType type;
    int begin;
    int length;
    int depth = 0;  // open parentheses before the token ("(" and ")" count as outside)
};

// Splits an SQL text into tokens; every character belongs to exactly one token.
std::vector<Token> TokenizeSql(QStringView sql);

class SqlTokens {
public:
    explicit SqlTokens(const QString& sql);

    // Significant tokens, indexed from 0.
    int Count() const { return int(sig_.size()); }
    const Token& At(int i) const { return all_[sig_[i]]; }
    QStringView Text(int i) const;
    TokenType Type(int i) const { return At(i).type; }
    int Depth(int i) const { return At(i).depth; }

    // True when token i exists and is the word or symbol given (words without regard to case).
    bool IsWord(int i, const char* word) const;
    bool IsSymbol(int i, const char* symbol) const;
    bool IsName(int i) const;  // a word or a quoted name
    // The name without brackets or quotes.
    QString NameText(int i) const;
    // The value of a quoted text: without its quotes, a doubled quote standing for one.
    QString StringValue(int i) const;
    // Makes the double-quoted token i a text: the system's dialect reads "ab" as 'ab'. The token
    // becomes a String and is written between single quotes.
    void MakeText(int i);
    // Index of the ")" matching the "(" at i, or Count() when it is not closed.
    int Closing(int i) const;
    // Index of the "(" matching the ")" at i, or -1.
    int Opening(int i) const;

    void Replace(int i, const QString& text);
    void InsertBefore(int i, const QString& text) { before_[sig_[i]] += text; }
    void InsertAfter(int i, const QString& text) { after_[sig_[i]] += text; }
    // The text of token i as it will be written, replacements included.
    QString Output(int i) const;

    QString Result() const;

private:
    QString sql_;
    std::vector<Token> all_;
    std::vector<int> sig_;
    // Per token of all_: its replacement (when replaced_) and what goes before and after it.
    std::vector<QString> out_, before_, after_;
    std::vector<bool> replaced_;
};

}  // namespace platform::db

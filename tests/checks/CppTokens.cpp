/*
 * Turns C++ source into a flat list of tokens in one pass from left to right. Lines ending in a
 * backslash are joined first, so a directive that spans several of them is one line to the lexer
 * and offsets count in the joined text. Step looks at the next character and picks the reader for
 * it; the readers move at_ forward and pass their text to Emit, which stamps it with the
 * directive, spacing and line state gathered since the token before. Malformed input never fails:
 * an unclosed literal or comment ends at its line's end or at the end of the text.
 */
#include "tests/checks/CppTokens.h"

#include <cctype>
#include <cstring>

namespace treecheck {

namespace {

// Bytes from 0x80 up count as letters, so a name in UTF-8 stays one token. The parameter is
// unsigned because std::isalpha is undefined for negative values; callers cast.
bool IsNameStart(unsigned char c) {
    return std::isalpha(c) || c == '_' || c == '$' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
    return IsNameStart(c) || std::isdigit(c);
}

// Physical lines joined where a backslash ends one.
std::string JoinedLines(const std::string& source) {
    std::string joined;
    joined.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\\') {
            // Accepts "\r\n" as well as "\n" after the backslash. Setting i to the newline drops
            // the whole sequence; any other backslash is kept.
            size_t next = i + 1;
            if (next < source.size() && source[next] == '\r') ++next;
            if (next < source.size() && source[next] == '\n') {
                i = next;
                continue;
            }
        }
        joined += source[i];
    }
    return joined;
}

// The first match wins, so longer ones must come before their own beginnings: with "<<" ahead of
// "<<=", the latter would fall into "<<" and "=". The ">>" that closes two template lists also
// comes out as one token.
const char* const kPunctuators[] = {
    "<=>", "<<=", ">>=", "...", "->*", "::", "<<", ">>", "<=", ">=", "==", "!=", "&&", "||",
    "++",  "--",  "->",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", "##", ".*"};

class Lexer {
public:
    explicit Lexer(const std::string& source) : text_(JoinedLines(source)) {}

    std::vector<CppToken> Run() {
        while (at_ < text_.size()) Step();
        return tokens_;
    }

private:
    // Gives '\0' past the end, so looking ahead needs no check of its own.
    char Peek(size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }

    // Blanks and line starts describe only the next token, so both flags are cleared once it has
    // taken them. The offset is start_, which for a prefixed literal is the prefix and not the
    // quote.
    void Emit(CppToken::Kind kind, std::string text) {
        tokens_.push_back({kind, std::move(text), directive_, spaced_, lineStart_, start_});
        spaced_ = false;
        lineStart_ = false;
    }

    // Every branch moves at_ by at least one character, which is what ends Run's loop.
    void Step() {
        start_ = at_;
        const char c = Peek();
        if (c == '\n') {
            // A directive ends with its line. A newline inside a block comment does not come
            // through here, so a directive goes on after such a comment, as C++ has it.
            directive_ = 0;
            lineStart_ = true;
            spaced_ = true;
            ++at_;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            spaced_ = true;
            ++at_;
        } else if (c == '/' && Peek(1) == '/') {
            while (at_ < text_.size() && text_[at_] != '\n') ++at_;
        } else if (c == '/' && Peek(1) == '*') {
            // lineStart_ is left alone, so a "#" after a comment at the start of a line still
            // opens a directive.
            const size_t end = text_.find("*/", at_ + 2);
            at_ = end == std::string::npos ? text_.size() : end + 2;
            spaced_ = true;
        } else if ((c == '#' || (c == '%' && Peek(1) == ':')) && lineStart_ && directive_ == 0) {
            // Numbers start at 1, leaving 0 for code outside directives. A later "#" on the same
            // line, as in a macro's body, is no longer first and goes to Punctuator.
            directive_ = ++directives_;
            at_ += c == '#' ? 1 : 2;
            Emit(CppToken::kPunct, "#");
        } else if (c == '<' && InIncludeDirective()) {
            // Taken whole, or <sys/types.h> would fall apart into names and punctuators. Without a
            // ">" it stops on the newline, which stays unread so that Step can end the directive.
            const size_t end = text_.find_first_of(">\n", at_ + 1);
            const size_t stop = end == std::string::npos ? text_.size() : end;
            Emit(CppToken::kHeader, text_.substr(at_ + 1, stop - at_ - 1));
            at_ = stop < text_.size() && text_[stop] == '>' ? stop + 1 : stop;
        } else if (IsNameStart(static_cast<unsigned char>(c))) {
            Name();
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && std::isdigit(static_cast<unsigned char>(Peek(1))))) {
            Number();
        } else if (c == '"' || c == '\'') {
            Quoted(c);
        } else {
            Punctuator();
        }
    }

    // True only right after the "#" and the include word of the directive being read, so "<" stays
    // an operator elsewhere, as in #if A < B.
    bool InIncludeDirective() const {
        if (directive_ == 0 || tokens_.size() < 2) return false;
        const CppToken& name = tokens_.back();
        const CppToken& hash = tokens_[tokens_.size() - 2];
        return hash.directive == directive_ && hash.Is("#") && name.directive == directive_ &&
               (name.text == "include" || name.text == "include_next" || name.text == "import");
    }

    void Name() {
        const size_t start = at_;
        while (at_ < text_.size() && IsNameChar(static_cast<unsigned char>(text_[at_]))) ++at_;
        const std::string name = text_.substr(start, at_ - start);
        // A prefix belongs to a literal only when the quote follows at once; L on its own, or
        // before a blank, is a plain name.
        const bool prefix = name == "u8" || name == "u" || name == "U" || name == "L";
        const bool raw =
            name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
        if (raw && Peek() == '"') {
            RawString();
        } else if (prefix && (Peek() == '"' || Peek() == '\'')) {
            Quoted(Peek());
        } else {
            Emit(CppToken::kName, name);
        }
    }

    // Follows the preprocessor's idea of a number, which is wider than a valid literal: suffixes
    // and hex digits are taken along, and 0xE+1 is one token because the sign follows an E.
    void Number() {
        const size_t start = at_;
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            const char before = text_[at_ - 1];
            if ((c == '+' || c == '-') &&
                (before == 'e' || before == 'E' || before == 'p' || before == 'P')) {
                ++at_;
            } else if (c == '\'' && IsNameChar(static_cast<unsigned char>(Peek(1)))) {
                at_ += 2;
            } else if (IsNameChar(static_cast<unsigned char>(c)) || c == '.') {
                ++at_;
            } else {
                break;
            }
        }
        Emit(CppToken::kNumber, text_.substr(start, at_ - start));
    }

    void Quoted(char quote) {
        std::string contents;
        ++at_;
        while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
            // An escape is copied as its two characters, undecoded, so an escaped quote does not
            // close the literal.
            if (text_[at_] == '\\' && at_ + 1 < text_.size()) contents += text_[at_++];
            contents += text_[at_++];
        }
        if (at_ < text_.size() && text_[at_] == quote) ++at_;
        Emit(CppToken::kText, contents);
    }

    void RawString() {
        const size_t open = text_.find('(', at_);
        if (open == std::string::npos) {
            at_ = text_.size();
            return;
        }
        // at_ is on the quote, and what stands between it and "(" is the delimiter: R"x(a)x"
        // closes at )x" and its contents are a. Backslashes and quotes inside have no meaning
        // here.
        std::string close(1, ')');
        close.append(text_, at_ + 1, open - at_ - 1);
        close += '"';
        const size_t end = text_.find(close, open);
        const size_t stop = end == std::string::npos ? text_.size() : end;
        Emit(CppToken::kText, text_.substr(open + 1, stop - open - 1));
        at_ = end == std::string::npos ? text_.size() : end + close.size();
    }

    void Punctuator() {
        // The digraphs, as the tokens they stand for ("<::" is "<" and "::" unless ":" or ">"
        // follows).
        static const char* const digraphs[][2] = {{"%:%:", "##"}, {"%:", "#"}, {"<%", "{"},
                                                  {"%>", "}"},    {"<:", "["}, {":>", "]"}};
        // In vector<::Item> the "<:" must not be read as "[". Skipping the table leaves "<" to the
        // last line below, and "::" is read in the next step.
        const bool lessScope =
            text_.compare(at_, 3, "<::") == 0 && Peek(3) != ':' && Peek(3) != '>';
        for (const auto& [digraph, stands] : digraphs) {
            if (!lessScope &&
                text_.compare(at_, std::char_traits<char>::length(digraph), digraph) == 0) {
                at_ += std::char_traits<char>::length(digraph);
                Emit(CppToken::kPunct, stands);
                return;
            }
        }
        for (const char* punct : kPunctuators) {
            if (text_.compare(at_, std::char_traits<char>::length(punct), punct) == 0) {
                at_ += std::char_traits<char>::length(punct);
                Emit(CppToken::kPunct, punct);
                return;
            }
        }
        // Single characters, and any byte nothing else claims, become a token of their own.
        Emit(CppToken::kPunct, std::string(1, text_[at_++]));
    }

    const std::string text_;
    size_t at_ = 0;
    // Where the token being read starts.
    size_t start_ = 0;
    std::vector<CppToken> tokens_;
    int directive_ = 0;
    int directives_ = 0;
    bool lineStart_ = true;
    bool spaced_ = false;
};

}  // namespace

std::vector<CppToken> CppTokens(const std::string& source) {
    return Lexer(source).Run();
}

}  // namespace treecheck

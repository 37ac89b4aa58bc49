#pragma once
// C++ source text as the compiler's first phases see it: lines joined at a backslash, comments
// gone, string and character literals whole (so that nothing inside them is read as code),
// digraphs read as the tokens they stand for, and each preprocessor directive's tokens marked as
// its own. What the command-id check reads from
// sources (the names given numbers) it reads from these tokens, whatever the spacing,
// line breaks or comments between them.

#include <string>
#include <vector>

namespace treecheck {

struct CppToken {
    enum Kind { kName, kNumber, kText, kHeader, kPunct };
    Kind kind = kPunct;
    // The name, the number as written, a literal's contents (without prefix and quotes), a
    // header name between < and >, or the punctuator.
    std::string text;
    // Which directive the token belongs to: 0 outside directives, else the directive's number.
    int directive = 0;
    // Blank or comment right before the token (a macro name followed at once by "(" takes
    // arguments).
    bool spaced = false;
    // The first token of its line (a macro without ";" such as Q_OBJECT ends where its line does).
    bool firstOnLine = false;
    // Where the token starts in the text with its lines joined (orders what was read).
    size_t offset = 0;

    bool Is(const char* punct) const { return kind == kPunct && text == punct; }
    bool IsName(const char* name) const { return kind == kName && text == name; }
};

std::vector<CppToken> CppTokens(const std::string& source);

}  // namespace treecheck

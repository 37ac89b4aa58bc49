#pragma once
// The system's Like: "*" any run of characters, "?" one character, "#" one digit, "[...]" one
// character of a list or range ("[!...]" one character not in it). Letters match without regard
// to case; "%" and "_" are ordinary characters. Trailing blanks of the text do not take part, as
// in every other comparison of texts.

#include "platform/db/Utf8.h"

namespace platform::db {

enum class LikeResult { NoMatch, Match, BadPattern };

LikeResult MatchLike(const utf8::Byte* pattern, int patternLength, const utf8::Byte* text,
                     int textLength);

}  // namespace platform::db

#pragma once
// Pieces of the catalogue's SQL texts that hold user data: quoted texts, Like patterns that
// match a code literally, and character positions for Mid.

#include <QString>

// The text between single quotes, its quotes doubled.
QString SqlTextLiteral(const QString& text);

// The text for use inside a quoted Like pattern: quotes doubled and the wildcard characters
// "*", "?", "#" and "[" bracketed, so that the text matches only itself.
QString SqlLikeText(const QString& text);

// The length of a text as the dialect's text functions (Len, Mid, InStr) count it: characters,
// not UTF-16 units.
int SqlCharCount(const QString& text);

// Execute option of the statements that insert and delete catalogue rows: not fail-on-error, so
// a row the engine refuses is simply not written and the count of rows read afterwards tells the
// outcome.
inline constexpr int kExecuteJudgedByCount = 1;

#pragma once
// The single steps of the SQL rewriter, each over the same token list.

#include <vector>

#include "platform/db/SqlRewriter.h"
#include "platform/db/SqlTokens.h"

namespace platform::db {

void DoubleQuotedTexts(SqlTokens& t);
void RenameLeftRight(SqlTokens& t);
void CollateTextResults(SqlTokens& t);
void ConcatenateTexts(SqlTokens& t);
void CompareWithNull(SqlTokens& t);
void MapColumnTypes(SqlTokens& t);
void NameIndexes(SqlTokens& t, SchemaLookup& schema);
void AddLikeRanges(SqlTokens& t, SchemaLookup& schema);
void SkipRefusedRows(SqlTokens& t);
std::vector<SelectItem> SelectList(const SqlTokens& t);

// True when token i is one of the words (upper case) in the null-terminated list.
bool IsOneOf(const SqlTokens& t, int i, const char* const* words);

}  // namespace platform::db

#include "platform/db/AuthorizerRules.h"

#include <sqlite3.h>

namespace platform::db::authorizer {
namespace {

bool IsOneOf(const char* name, const char* const* list) {
    if (!name) return false;
    // The closing nullptr is the only end mark, so a list without it would be read past its end.
    for (; *list; ++list)
        if (sqlite3_stricmp(name, *list) == 0) return true;
    return false;
}

const char* const kInspecting[] = {
    "table_info",       "table_xinfo",       "index_list",      "index_info",  "index_xinfo",
    "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check", nullptr};
const char* const kReadable[] = {
    "journal_mode",   "synchronous",     "foreign_keys", "locking_mode",   "page_size",
    "page_count",     "freelist_count",  "encoding",     "schema_version", "user_version",
    "application_id", "auto_vacuum",     "cache_size",   "database_list",  "collation_list",
    "function_list",  "compile_options", "data_version", "max_page_count", nullptr};
const char* const kRefusedFunctions[] = {"load_extension", "fts3_tokenizer", nullptr};

}  // namespace

bool IsInspectingPragma(const char* name) {
    return IsOneOf(name, kInspecting);
}

bool IsReadableSetting(const char* name) {
    return IsOneOf(name, kReadable);
}

bool IsLookingPragma(const char* name, const char* value) {
    return IsInspectingPragma(name) || (!value && IsReadableSetting(name));
}

bool IsRefusedFunction(const char* name) {
    return IsOneOf(name, kRefusedFunctions);
}

}  // namespace platform::db::authorizer

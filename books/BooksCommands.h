#pragma once
// The account books' command ids: the output and status switches of the book views, the level
// commands of the account lists and interest posting. A number that two views read with their
// own meaning is declared once; the second meaning is an alias of the first name. The ids shared
// with other modules (up and down a level, 查账, refresh) are in ui/frames/CommandIds.h.

namespace books {

constexpr int ID_AUTOMATIC_OUTPUT = 43509;
constexpr int ID_DETAIL_OUTPUT = 43510;
constexpr int ID_SUMMARY_OUTPUT = 43511;
// The first and second status switches of a book view.
constexpr int ID_FIRST_STATUS = 43512;
constexpr int ID_FIRST_FLAG = ID_FIRST_STATUS;  // the account book's first flag
constexpr int ID_UNREVIEWED = ID_FIRST_STATUS;  // the turnover view: unreviewed vouchers too
constexpr int ID_SECOND_STATUS = 43513;
constexpr int ID_OWN_ROWS = ID_SECOND_STATUS;  // the account's own rows only
constexpr int ID_NEXT_LEVEL = 43515;
constexpr int ID_ALL_LEVELS = 43516;
constexpr int ID_SKIP_ZERO = 43517;
constexpr int ID_DROP_ZERO_BALANCE = ID_SKIP_ZERO;
constexpr int ID_DROP_ZERO_TURNOVER = 43518;
constexpr int ID_POST_INTEREST = 43519;  // "记账": the interest as single-entry entries
constexpr int ID_PRINT_MANY = 43521;
constexpr int ID_PRINT_MANY_ON_FORM = 43522;

}  // namespace books

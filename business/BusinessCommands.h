#pragma once
// The business module's command ids: the catalogues' group commands and the document choosers'
// filters of the voucher generator.

namespace business {

constexpr int ID_ADD_CUSTOMER_GROUP = 43160;
constexpr int ID_ADD_GOODS_GROUP = 43161;

// The goods document and settlement choosers.
constexpr int ID_CONFIRM = 44221;            // "收发手续的确认与取消"
constexpr int ID_SHOW_CONFIRMED = 44223;     // "显示已办理收发手续的单据"
constexpr int ID_SHOW_UNCONFIRMED = 44224;   // "显示未办理收发手续的单据"
constexpr int ID_SHOW_BOOKED = 44226;        // "显示已作会计凭证的单据"
constexpr int ID_SHOW_UNBOOKED = 44228;      // "显示未作会计凭证的单据"
constexpr int ID_SHOW_SAME_VOUCHER = 44233;  // "显示与选项有相同会计证号的单据"

}  // namespace business

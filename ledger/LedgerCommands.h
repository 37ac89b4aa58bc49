#pragma once
// The general ledger's command ids: the voucher window's commands, review, the voucher browser's
// and the account and entry-type dialogs' commands. The settings menu's items (accounts, entry
// templates ...) are the main frame's (shell/app/SystemCommands.h); the ids shared with other
// modules are in ui/frames/CommandIds.h.

#include "ui/frames/CommandIds.h"

namespace ledger {

// The voucher window steps through the vouchers with the list's up and down commands.
constexpr int ID_PREVIOUS_VOUCHER = ui::ID_LIST_UP;  // "上一张凭证"
constexpr int ID_NEXT_VOUCHER = ui::ID_LIST_DOWN;    // "下一张凭证"
constexpr int ID_KEY_F2 = 43201;                     // F2 in the voucher grid
constexpr int ID_MAX_NUMBER = 43202;                 // "产生最大凭证号"
constexpr int ID_NEXT_FREE_NUMBER = 43704;           // "产生连续凭证号"
constexpr int ID_TOGGLE_REVIEW_KEY = 43705;          // F11: review or cancel the review
constexpr int ID_EXCHANGE_GAIN_LOSS = 43706;         // "结转汇兑损益"
constexpr int ID_GENERATOR = 43710;                  // a voucher from the voucher generator
constexpr int ID_PRINT_CHOSEN = 43711;               // print the chosen vouchers
constexpr int ID_PRINT_CHOSEN_ON_FORMS = 43712;      // print them on their forms

// Review.
constexpr int ID_REVIEW = 43701;         // "凭证复核登账\tF11"
constexpr int ID_CANCEL_REVIEW = 43702;  // "取消凭证复核\tF11"
constexpr int ID_BROWSE_SINGLY = 43707;  // the voucher browser opens one voucher at a time

// The account dialog and the entry types.
constexpr int ID_ACCOUNT_ATTRIBUTES = 43500;
constexpr int ID_CHOOSE_SELECTION = 43523;
constexpr int ID_CHECK_VOUCHERS = 43716;
constexpr int ID_CHECK_UNIQUENESS = 43717;

}  // namespace ledger

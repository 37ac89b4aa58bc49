/*
 * Keeps the program's single table of ledger rules, created on first use.
 */
#include "shell/makevoucher/VoucherMaking.h"

VoucherMaking& GetVoucherMaking() {
    static VoucherMaking making;
    return making;
}

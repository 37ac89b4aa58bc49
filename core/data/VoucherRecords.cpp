/*
 * Equality of voucher headers and entry lines, member by member.
 */
#include "core/data/VoucherRecords.h"

#include <cmath>

bool VoucherHeaderRecord::operator==(const VoucherHeaderRecord& other) const {
    return T == other.T && TT == other.TT && CER == other.CER && OPP == other.OPP &&
           OPN == other.OPN && PN == other.PN && LY == other.LY && MK == other.MK && bz == other.bz;
}

bool VoucherLineRecord::operator==(const VoucherLineRecord& other) const {
    // Not transitive for amounts: 0 equals 0.0000006, which equals 0.0000012, yet 0 and 0.0000012
    // differ.
    return MRY == other.MRY && KNO == other.KNO && OPNO == other.OPNO && F == other.F &&
           std::fabs(MY - other.MY) < 0.000001 && std::fabs(NU - other.NU) < 0.000001;
}

#pragma once
// How the voucher view makes a voucher from an entry template (its command "分录模板..."): the
// template is chosen in dialog 872 (pick mode), dialog 877 computes its lines for the voucher's
// date, and on OK each line is handed to the view to be typed into a new grid row, through the
// same cell rules as the keyboard, and the voucher takes the template's fetch flag.
//
//   TemplateVoucherTarget target{year, month, day,
//                                [&](const VoucherLineRecord& line) { TypeNewRow(line); },
//                                [&](const QString& flag) { m_header.bz = flag; }};
//   MakeVoucherFromTemplate(db, target, this);

#include <QString>
#include <functional>

#include "core/data/VoucherRecords.h"

class QWidget;
namespace platform::db {
class Database;
}

struct TemplateVoucherTarget {
    int year = 0;
    int month = 0;
    int day = 0;
    std::function<void(const VoucherLineRecord&)> typeLine;
    std::function<void(const QString& fetchFlag)> setFetchFlag;
};

// Dialog 877 for template N; on OK the lines are typed and the flag set. FALSE on Cancel (the
// voucher untouched).
bool MakeVoucherFromTemplateNumber(platform::db::Database& db, const QString& number,
                                   const TemplateVoucherTarget& target, QWidget* parent);
// Dialog 872 in pick mode, then MakeVoucherFromTemplateNumber of the chosen template.
bool MakeVoucherFromTemplate(platform::db::Database& db, const TemplateVoucherTarget& target,
                             QWidget* parent);

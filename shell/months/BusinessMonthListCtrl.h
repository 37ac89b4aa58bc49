#pragma once
// CBusinessMonthListCtrl: the list of dialog 814, one row per calendar date of the year data
// file (the twelve month starts and the year end) with its name and date. It supports only
// modify (and open, which does the same), for exactly one selected row; the dialog decides what
// modify does.

#include <functional>

#include "core/months/BusinessMonths.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CBusinessMonthListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    CBusinessMonthListCtrl(platform::db::Database& database, int year, QWidget* parent = nullptr);

    // Reads the calendar and shows it.
    void Reload();
    const CParamItemArray& GetItems() const { return m_items; }
    // Applies the date to the row (see SetBusinessMonthValue); the row shows it on success.
    bool SetValue(int row, const QString& value);

    // What modify and open do.
    void SetModifyHandler(std::function<void()> handler) { m_onModify = std::move(handler); }

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void OnOpen() override;
    void OnModify() override;

private:
    platform::db::Database& m_database;
    int m_year;
    CParamItemArray m_items;
    std::function<void()> m_onModify;
};

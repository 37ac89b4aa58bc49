#pragma once
// COperatorListCtrl: the operator list of dialog 810 (number and name, the administrator first).
// New, modify (also open and Enter) and delete work on the year data file at once; the
// administrator cannot be deleted, nor can an operator the modules' data refers to.

#include "shell/operators/OperatorRecord.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class COperatorListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    COperatorListCtrl(platform::db::Database& database, QWidget* parent = nullptr);

    // Reads the operators again and shows them.
    void Reload();
    const COperatorArray& GetOperators() const { return m_operators; }
    // The operator of the row; null outside the list.
    const OperatorRecord* GetOperator(int row) const;
    // Selects the operator's row and shows it.
    void SelectOperator(const QString& number);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;

private:
    platform::db::Database& m_database;
    COperatorArray m_operators;
};

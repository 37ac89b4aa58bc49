#pragma once
// CRightListCtrl: the right list of dialog 810. It shows, for the current operator and the
// module of the current tab, every right of the application's list with a tick for each right he
// holds; ticking or unticking a right grants or revokes it at once. The administrator is shown
// with "系统管理" alone, which nobody can change.

#include <QStringList>

#include "core/text/TextArray.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CRightListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    // Toggles the tick of every selected right.

    CRightListCtrl(platform::db::Database& database, QWidget* parent = nullptr);

    // The module code of every tab ("00" for the application's own rights) and the full right
    // list, codes with their names.
    void SetModules(const QStringList& moduleCodes);
    void SetRights(const CTextArray& codes, const CTextArray& names);
    void SetOperator(const QString& number) { m_operatorNo = number; }
    const QString& GetOperator() const { return m_operatorNo; }
    void SetTab(int tab) { m_tab = tab; }

    // Shows the rights of the current operator and tab.
    void Fill();

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    // 43116: ticks or unticks the rights of the selected rows.
    void ToggleRights();
    // A tick changes the right in the year data file; the administrator's is refused.
    bool OnListCheckChanging(int row, bool ticked) override;

private:
    platform::db::Database& m_database;
    QStringList m_moduleCodes;
    CTextArray m_codes;
    CTextArray m_names;
    QStringList m_shownCodes;
    QStringList m_shownNames;
    QString m_operatorNo;
    int m_tab = 0;
    bool m_filling = false;
};

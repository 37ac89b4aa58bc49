#pragma once
// CPrintFieldListCtrl: the print fields of one pre-printed form in the special print settings,
// one row per field (number, name, position, font, print width). New, modify and delete run the
// print field dialog and reload; only user fields (1000 and above) can be deleted. The context
// menu adds "打印坐标图" (the coordinate map on the default printer) and "恢复默认值" (the
// module's default fields of the form). Without a form the list offers no command.

#include <functional>

#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CPrintFieldListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    // `reloaded` runs after every reload (the dialog shows the form's paper again).
    explicit CPrintFieldListCtrl(std::function<void()> reloaded, QWidget* parent = nullptr);

    void SetDatabase(platform::db::Database* database) { m_database = database; }
    platform::db::Database* GetDatabase() const { return m_database; }
    // -1: no form.
    void SetFormNo(int formNo) { m_formNo = formNo; }
    int GetFormNo() const { return m_formNo; }

    // Shows the form's fields; a form without fields first gets the module's defaults.
    void Reload();

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    QString GetSettingsDatabase() override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;

private:
    // The field number of a row.
    int FieldNumberAt(int row) const;
    // Selects, focuses and shows the row.
    void SelectRow(int row);
    void RestoreDefaults();

    std::function<void()> m_reloaded;
    platform::db::Database* m_database = nullptr;
    int m_formNo = -1;
};

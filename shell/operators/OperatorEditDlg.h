#pragma once
// COperatorEditDlg: dialog 811, adding an operator ("增加操作员...") or changing the number and
// name of one ("修改操作员..."). OK checks the number and name and writes the change; the
// administrator keeps his number.

#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;

namespace platform::db {
class Database;
}

class COperatorEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 811;
    enum ControlId { kNumber = 1042, kName = 1043 };
    // The name column holds 8 GBK bytes; the operator text of the log (name and number) must fit
    // its own column too.
    static constexpr int kNameBytes = 8;

    COperatorEditDlg(platform::db::Database& database, const QString& number, const QString& name,
                     bool adding, QWidget* parent = nullptr);

    const QString& GetNumber() const { return m_number; }
    const QString& GetName() const { return m_name; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // The checks in order (number not below "101", a name, a number not taken), then the write.
    bool ValidateData() override;

private:
    void Write();
    // Whether the year file holds the operator as the dialog has him (read back after an error).
    bool IsWritten();

    platform::db::Database& m_database;
    QString m_number;
    QString m_name;
    bool m_adding;
    QString m_oldNumber;
    QString m_oldName;
    CMaskedEdit* m_numberEdit;
    CMaskedEdit* m_nameEdit;
};

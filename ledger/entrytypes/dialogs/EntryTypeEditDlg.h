#pragma once
// CEntryTypeEditDlg: dialog 967, one entry type added or modified: its code, name, the debit and
// credit account lists (typed, or picked with "..." in the account dialog) and the usage of its
// own and of its reverse direction. OK checks the fields in order and writes the entry type.
// The list runs one object again and again while adding, so each new entry type starts from the
// fields of the one added before, under the next free code.

#include <functional>

#include "ledger/entrytypes/EntryTypes.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class QComboBox;

namespace platform::db {
class Database;
}

class CEntryTypeEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 967;
    enum ControlId {
        kCode = 1038,
        kName = 1039,
        kDebit = 1040,
        kCredit = 1041,
        kOwnUse = 1042,
        kReverseUse = 1043,
        kPickDebit = 1044,
        kPickCredit = 1045
    };
    enum Mode { kModify = 0, kAdd = 1 };

    CEntryTypeEditDlg(Mode mode, const QString& code, platform::db::Database& database,
                      QWidget* parent = nullptr);

    // Lets the user choose general-ledger accounts, several at once, in the account dialog;
    // false when cancelled. The account dialog's folder installs it at start-up; until then the
    // "..." buttons stay disabled.
    using AccountPicker =
        std::function<bool(platform::db::Database&, QWidget* parent, QStringList& codes)>;
    static void SetAccountPicker(AccountPicker picker);

    // After OK, the entry type written.
    const EntryTypeRecord& GetEntryType() const { return m_edited; }

    // "...": appends the accounts chosen to the list of that side (kDebit or kCredit).
    void PickAccounts(int listId);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    platform::db::Database& m_database;
    Mode m_mode;
    QString m_oldCode;
    EntryTypeRecord m_edited;
    QComboBox* m_ownUse;
    QComboBox* m_reverseUse;
};

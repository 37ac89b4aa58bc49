#pragma once
// CVariableEditDlg: dialog 822, one formula variable: its name, formula, note and result type
// ("新增变量" or "修改变量"). OK refuses a name that is not "#" followed by letters and digits and
// a name another variable of the set already has; it keeps the dialog open with the focus on the
// name. Name, formula and note are limited to the bytes of their QVVAR columns.
//
//   CVariableEditDlg edit(QStringLiteral("修改变量"), variable.name, set, this);
//   edit.m_variable = variable;
//   if (edit.DoModal() == IDOK) set.variables.SetAt(row, edit.m_variable);

#include "report/variables/VariableSet.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CMaskedEdit;
class CMaskedTextEdit;

class CVariableEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 822;
    enum ControlId {
        kName = 1045,
        kFormula = 1046,
        kNote = 1047,
        kAutomatic = 1053,
        kText = 1059,
        kNumber = 1060,
    };

    // `previousName` is the name of the variable being modified (empty for a new one); `set` is
    // the set the list dialog edits, against which a new name is checked.
    CVariableEditDlg(const QString& caption, const QString& previousName, const CVariableSet& set,
                     QWidget* parent = nullptr);

    // The values shown at the start and, after OK, the result.
    CVariable m_variable;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    QString m_previousName;
    const CVariableSet& m_set;
    CMaskedEdit* m_nameEdit;
    CMaskedTextEdit* m_formulaEdit;
    CMaskedEdit* m_noteEdit;
};

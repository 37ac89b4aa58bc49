#pragma once
// CVariablesDlg: dialog 820 "变量的增加、修改及删除", adding, modifying and deleting the variables
// of its own copy of a set, or resetting the copy to the module's defaults. The caller's set is
// untouched; after OK the edited copy is m_variables, which the caller compares with its set
// (CVariableSet::IsEqual) and takes only when they differ:
//
//   CVariablesDlg dialog(set, parent);
//   if (dialog.DoModal() == IDOK && !dialog.m_variables.IsEqual(set)) dialog.m_variables.Save(db);

#include "report/variables/VariableSet.h"
#include "ui/dialogs/CQvDlg.h"

class CVariablesListCtrl;

class CVariablesDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 820;
    enum ControlId { kList = 1044, kNewButton = 1062, kModifyButton = 1063, kDeleteButton = 1064 };

    explicit CVariablesDlg(const CVariableSet& set, QWidget* parent = nullptr);

    CVariablesListCtrl& GetList() const { return *m_list; }

    // The edited copy; the result after OK.
    CVariableSet m_variables;

protected:
    bool OnInitDialog() override;

private:
    // "&M.修改" with exactly one selected row, "&D.删除" with at least one.
    void UpdateButtons();

    CVariablesListCtrl* m_list;
};

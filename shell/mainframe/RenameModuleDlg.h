#pragma once
// CRenameModuleDlg: dialog 818 "修改软件模块名称", where the user gives a module tab his own
// label (edit 1064).

#include "ui/dialogs/CQvDlg.h"

class CRenameModuleDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 818;
    static constexpr int kLabelEdit = 1064;

    CRenameModuleDlg(const QString& label, QWidget* parent = nullptr);

    const QString& GetLabel() const { return m_label; }

protected:
    void DoDataExchange(bool save) override;

private:
    QString m_label;
};

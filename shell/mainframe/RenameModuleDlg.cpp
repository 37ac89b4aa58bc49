/*
 * Shows one edit holding a module tab's label; the caller passes the current label in and, after
 * OK, reads the new one with GetLabel.
 */
#include "shell/mainframe/RenameModuleDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/app/Message.h"
#include "ui/dialogs/DialogLayout.h"

CRenameModuleDlg::CRenameModuleDlg(const QString& label, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_label(label) {
    setWindowTitle(QStringLiteral("修改软件模块名称"));
    auto* edit = ui::WithId(new QLineEdit(this), kLabelEdit);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), platform::app::IDOK);
    auto* cancel =
        ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), platform::app::IDCANCEL);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("软件模块名称："), this), 0, 0);
    layout->addWidget(edit, 0, 1);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    layout->addLayout(buttons, 1, 0, 1, 2);
    edit->setMinimumWidth(180);
}

// Carries the label both ways: with save true from the edit into m_label, with save false from
// m_label into the edit.
void CRenameModuleDlg::DoDataExchange(bool save) {
    ExchangeText(save, kLabelEdit, m_label);
}

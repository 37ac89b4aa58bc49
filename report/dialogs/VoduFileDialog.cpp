/*
 * Builds Qt's own widget dialog and keeps the read-only choice in a member beside the check box,
 * so a caller can set it before showing and read it after closing.
 */
#include "report/dialogs/VoduFileDialog.h"

#include <QCheckBox>
#include <QGridLayout>

#include "platform/io/ChooserFolder.h"
#include "shell/login/QvzwFileDlg.h"
#include "ui/dialogs/ControlId.h"

CVoduFileDialog::CVoduFileDialog(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QString::number(kTemplateId));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFiles);
    setWindowTitle(QStringLiteral("打开报表文件"));
    setDefaultSuffix(QStringLiteral("BSJ"));
    setNameFilters(PlatformFileFilters(
        QStringLiteral("Qelmar报表文件(*.BSJ;*.QXR)|*.BSJ;*.QXR|Qelmar报表子表文件(*.BSJ)|*.BSJ|"
                       "Qelmar报表文件(*.QXR)|*.QXR||")));
    setDirectory(platform::io::ChooserFolder());
    setLabelText(QFileDialog::Accept, QStringLiteral("打开"));
    setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    m_readOnlyBox = ui::WithId(new QCheckBox(QStringLiteral("以只读方式打开"), this), kReadOnlyBox);
    // The box takes a new last row across all columns of the grid, which exists only because the
    // native dialog is turned off above.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_readOnlyBox, grid->rowCount(), 0, 1, grid->columnCount());
}

void CVoduFileDialog::showEvent(QShowEvent* event) {
    m_readOnlyBox->setChecked(m_readOnly);
    QFileDialog::showEvent(event);
}

void CVoduFileDialog::accept() {
    // Stored before the base class closes the dialog; cancelling does not come here, so the
    // earlier choice stays.
    m_readOnly = m_readOnlyBox->isChecked();
    QFileDialog::accept();
}

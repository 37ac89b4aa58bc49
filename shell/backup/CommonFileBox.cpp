#include "shell/backup/CommonFileBox.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

CCommonFileBox::CCommonFileBox(QWidget* parent) : QFileDialog(parent) {
    // The dialog built by Qt, so that its buttons can be reached on every desktop.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog itself re-enables Open as the selection changes; it is switched off again.
    connect(this, &QFileDialog::currentChanged, this, [this] { DisableOpenButton(); });
}

void CCommonFileBox::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    DisableOpenButton();
}

void CCommonFileBox::DisableOpenButton() {
    if (auto* buttons = findChild<QDialogButtonBox*>())
        if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setEnabled(false);
}

void CCommonFileBox::accept() {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty() && QFileInfo(chosen.first()).isDir()) setDirectory(chosen.first());
}

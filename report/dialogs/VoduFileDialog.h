#pragma once
// CVoduFileDialog: the open dialog for report files (".BSJ" sub-table files and ".QXR" report
// files), several at once, with the box "以只读方式打开" (1089) below the file list (template
// 846). The read-only choice is set into the box when the dialog shows and taken from it when
// the user confirms.

#include <QFileDialog>

class QCheckBox;

class CVoduFileDialog : public QFileDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 846;
    static constexpr int kReadOnlyBox = 1089;

    explicit CVoduFileDialog(QWidget* parent = nullptr);

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_readOnly = false;
    QCheckBox* m_readOnlyBox = nullptr;
};

#pragma once
// CCommonFileBox: a file dialog only for looking through folders and files: no default
// extension, file name or filter, read-only files shown as any other, and its Open button
// disabled, so that it never chooses anything.

#include <QFileDialog>

class CCommonFileBox : public QFileDialog {
    Q_OBJECT

public:
    explicit CCommonFileBox(QWidget* parent = nullptr);

    // Opening a folder still works (a typed folder path and Enter); a file is never taken.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DisableOpenButton();
};

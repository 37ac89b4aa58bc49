#pragma once
// The print-to-file question "印出到文件": Qt's own file dialog (the same on every desktop),
// speaking the program's language throughout whatever locale the program runs under: its words
// set here, type names ("PDF 文件", "文件夹") and dates in the Chinese forms, the file list's
// columns and the side panel as wide as the texts they show.
//
//   PdfFileDialog dialog(parent, folder);
//   dialog.selectFile(name);
//   if (dialog.exec() == QDialog::Accepted) ... dialog.selectedFiles().first();

#include <QFileDialog>
#include <QFileIconProvider>
#include <QTimer>

namespace platform::print {

// Type names as a Chinese file manager gives them: "文件夹", "驱动器", "<SUFFIX> 文件", "文件".
class ChineseFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};

class PdfFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PdfFileDialog(QWidget* parent, const QString& folder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Widens the file list's columns to their titles and texts, and the side panel to its
    // places' names.
    void FitColumns();
    void FitSidebar();

    ChineseFileTypes m_types;
    QTimer m_fitColumns;
};

}  // namespace platform::print

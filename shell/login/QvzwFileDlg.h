#pragma once
// CQvzwFileDlg: the second way to log in. The platform's open-file dialog, in which the user
// browses to a year data file, extended below its file list (template 806) by the file's unit
// name (1134) and year (1139), today's date (1136), the operator box (1001), the password (1105),
// "搜索" (1141), "新建" (1075) and the box "下次用账套组框打开" (1056). Every file chosen in the
// list is tried at once; one that is not a year data file is refused silently and the previous file
// stays. OK logs the chosen operator in to the file on a test login context, checks the password
// and the file's format level, and hands the path, the operator and the open mode to the caller
// through GetSession().

#include <QFileDialog>

#include "shell/app/DataFileSession.h"
#include "shell/operators/OperatorRecord.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CQvzwFileDlg : public QFileDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 806;
    enum ControlId {
        kOperatorBox = 1001,
        kNewButton = 1075,
        kUseLoginDialogBox = 1056,
        kPasswordEdit = 1105,
        kUnitName = 1134,
        kDate = 1136,
        kYear = 1139,
        kSearchButton = 1141,
    };

    // The filter is written as the system writes filters: "类型(*.kvd)|*.kvd||".
    CQvzwFileDlg(const QString& operatorNo, bool openFileDialog, const QString& defaultExtension,
                 const QString& fileName, int flags, const QString& filter,
                 QWidget* parent = nullptr);
    ~CQvzwFileDlg() override;

    void SetPreviousOperator(const OperatorRecord& previous) { m_previous = previous; }
    // The test login context: after OK the file path, the operator number and the open mode.
    CDataFileSession& GetSession() { return m_session; }

    // Runs the dialog modally: IDOK or IDCANCEL.
    int DoModal();

    // The notification of a file chosen in the list (or by "新建" and "搜索"): tries the file and
    // makes it the dialog's file when it is a year data file.
    void OnFileNameChange(const QString& path);
    // Whether the dialog has a tested file.
    bool HasFile() const { return m_hasFile; }

    // The OK check; the dialog closes only when it passes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* CreateExtension();
    void LoadFileInformation();
    void UpdateControls();
    // Shows the text in the file name box; the box keeps it when the platform dialog writes the
    // name of the file clicked in its list there.
    void SetFileNameBox(const QString& text);
    void OnNewYearFile();
    void OnSearch();
    void OfferFile(const QString& path);

    CDataFileSession m_session;
    OperatorRecord m_previous;
    QString m_operatorNo;
    QString m_extension;
    QString m_typeName;
    QString m_fileNameBoxText;
    bool m_hasFile = false;
    bool m_initialized = false;
    QComboBox* m_operators = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_unitName = nullptr;
    QLabel* m_year = nullptr;
    QLabel* m_date = nullptr;
    QCheckBox* m_useLoginDialog = nullptr;
};

// A filter written as the system writes it ("说明(*.kvd)|*.kvd||") as the platform dialog takes
// it: one "说明(*.kvd)" entry per pair.
QStringList PlatformFileFilters(const QString& filter);

#pragma once
// CLoginDlg: dialog 815 "打开Qelmar数据文件", the login through the account sets: a root folder
// (1052, "&B.浏览" 1303 to change it), a year (1054) from the smallest to the largest year that has
// a file below the root, the year data files of that year (list 1050), the operators of the
// selected file (1051) and the password (1049), with a running clock (1055). "&N.新建" (1075)
// creates a year data file, "&F.搜索" (1141) looks for account sets. OK ("&O.打开") logs the
// operator in to the file on a test login context, checks the password and the file's format
// level; the caller then reads the file path, the operator number, the root folder and the open
// mode from GetSession() and the list style from GetListStyle().

#include "shell/app/DataFileSession.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;
class CYearFileList;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;

class CLoginDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 815;
    enum ControlId {
        kPasswordEdit = 1049,
        kFileList = 1050,
        kOperatorBox = 1051,
        kRootFolderEdit = 1052,
        kUseFileDialogBox = 1053,
        kYearBox = 1054,
        kClock = 1055,
        kNewButton = 1075,
        kSearchButton = 1141,
        kBrowseButton = 1303,
    };

    CLoginDlg(const QString& operatorNo, const QString& path, const QString& rootFolder,
              QWidget* parent = nullptr);
    ~CLoginDlg() override;

    void SetPreviousOperator(const OperatorRecord& previous) { m_previous = previous; }
    void SetListStyle(int style) { m_listStyle = style; }
    int GetListStyle() const { return m_listStyle; }
    CDataFileSession& GetSession() { return m_session; }

    // The years below the root folder, then the files of the selected year.
    void LoadYears();
    // The files of the selected year, then the operators of the selected file.
    void LoadFileList();
    void LoadOperators();

    // The clock's text for a moment.
    static QString ClockText(const QDateTime& moment);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    int SelectedFileRow() const;
    QString SelectedFilePath() const;
    void OnYearChosen();
    void OnOperatorChosen();
    void OnBrowse();
    void OnNewYearFile();
    void OnSearch();
    void ShowClock();

    int m_listStyle = 0;
    CMaskedEdit* m_password;
    QComboBox* m_years;
    QComboBox* m_operators;
    CYearFileList* m_files;
    QCheckBox* m_useFileDialog;
    QLabel* m_clock;
    QTimer* m_clockTimer;
    QString m_yearText;
    QString m_operatorNo;
    QString m_rootFolder;
    QString m_typedPassword;
    QString m_filePath;
    CDataFileSession m_session;
    OperatorRecord m_previous;
};

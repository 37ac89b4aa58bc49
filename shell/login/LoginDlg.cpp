/*
 * Runs the login as a chain of dependent lists: root folder, years, files of the year, operators
 * of the file. LoadYears fills the years and calls LoadFileList, which selects a row, and that
 * selection triggers LoadOperators. Browsing, creating and searching only set the wished root,
 * year, file or operator in members and start the chain again at LoadYears, where each wish is
 * honoured if the lists contain it. ValidateData then opens the selected file as the chosen
 * operator, runs the password and format checks and closes the database again, so the session
 * carries the choice but no open database.
 */
#include "shell/login/LoginDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "shell/app/Rights.h"
#include "shell/app/SystemApp.h"
#include "shell/login/AccountSetSearchDlg.h"
#include "shell/login/FormatLevel.h"
#include "shell/login/LoginChecks.h"
#include "shell/login/YearFileList.h"
#include "shell/login/YearFileNames.h"
#include "shell/login/YearFileSearch.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"

using namespace platform::app;

namespace {

QString YearFileExtension() {
    // Without an application object the extension falls back to "kvd".
    const CSystemApp* app = AfxGetApp();
    return app ? app->GetDataFileExtension() : QStringLiteral("kvd");
}

// Callers append a file name directly to the result, so a folder ending in either kind of slash is
// kept and other text gets one "/".
QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

// A read-only edit shows the window's colour instead of the white of a field one can type in.
QPalette ReadOnlyLook(QPalette colours) {
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    return colours;
}

}  // namespace

CLoginDlg::CLoginDlg(const QString& operatorNo, const QString& path, const QString& rootFolder,
                     QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_clockTimer(new QTimer(this)),
      m_operatorNo(operatorNo),
      m_rootFolder(rootFolder),
      m_filePath(path) {
    setWindowTitle(QStringLiteral("打开Qelmar数据文件"));
    // The session carries the preset file and operator until OnInitDialog opens it and reads both
    // back.
    m_session.SetPathAndOperator(path, operatorNo);

    auto* root = ui::WithId(new QLineEdit(this), kRootFolderEdit);
    root->setReadOnly(true);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("&B.浏览"), this), kBrowseButton);
    m_years = ui::WithId(new QComboBox(this), kYearBox);
    m_clock = ui::WithId(new QLabel(this), kClock);
    m_files = ui::WithId(new CYearFileList(this), kFileList);
    m_operators = ui::WithId(new QComboBox(this), kOperatorBox);
    m_password = ui::WithId(new CMaskedEdit(this), kPasswordEdit);
    m_password->setEchoMode(QLineEdit::Password);
    m_useFileDialog = ui::WithId(new QCheckBox(this), kUseFileDialogBox);
    auto* create = ui::WithId(new QPushButton(QStringLiteral("&N.新建"), this), kNewButton);
    auto* search = ui::WithId(new QPushButton(QStringLiteral("&F.搜索"), this), kSearchButton);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&O.打开"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    // After the password comes "打开": Enter from the password reaches it, the next Enter logs in.
    QWidget::setTabOrder(m_password, ok);
    root->setPalette(ReadOnlyLook(root->palette()));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("账套根目录："), this), 0, 0);
    top->addWidget(root, 0, 1, 1, 3);
    top->addWidget(browse, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("年度："), this), 1, 0);
    top->addWidget(m_years, 1, 1);
    top->addWidget(m_clock, 1, 2, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
    top->setColumnStretch(2, 1);

    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(QStringLiteral("操作员："), this));
    who->addWidget(m_operators, 1);
    who->addSpacing(12);
    who->addWidget(new QLabel(QStringLiteral("口令："), this));
    who->addWidget(m_password, 1);

    // The box is labelled by two lines beside it.
    auto* boxLabel = new QVBoxLayout;
    boxLabel->setSpacing(0);
    boxLabel->addWidget(new QLabel(QStringLiteral("下次用文件"), this));
    boxLabel->addWidget(new QLabel(QStringLiteral("对话框打开"), this));
    auto* buttons = ui::MakeButtonRow({create, search, ok, cancel});
    buttons->insertWidget(0, m_useFileDialog);
    buttons->insertLayout(1, boxLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_files, 1);
    layout->addLayout(who);
    layout->addLayout(buttons);
    m_operators->setMinimumWidth(140);
    m_years->setMinimumWidth(90);
    resize(640, 420);

    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { ShowClock(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(create, &QPushButton::clicked, this, [this] { OnNewYearFile(); });
    connect(search, &QPushButton::clicked, this, [this] { OnSearch(); });
    // activated comes only from a choice by the user, not from addItem or setCurrentIndex, so
    // LoadYears can fill the box without starting OnYearChosen. The same holds for the operators
    // below.
    connect(m_years, qOverload<int>(&QComboBox::activated), this, [this] { OnYearChosen(); });
    connect(m_operators, qOverload<int>(&QComboBox::activated), this,
            [this] { OnOperatorChosen(); });
    // This is the link from the file list to the operators: selecting a row in code, as
    // LoadFileList does, loads them just as a click does.
    connect(m_files->ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { LoadOperators(); });
}

CLoginDlg::~CLoginDlg() = default;

// Each number is padded with blanks to a fixed width, so the text keeps its length while the clock
// runs: 5 March 2024, 9:07:02 gives "2024年 3月 5日   9时 7分 2秒".
QString CLoginDlg::ClockText(const QDateTime& moment) {
    const QDate date = moment.date();
    const QTime time = moment.time();
    return QStringLiteral("%1年%2月%3日  %4时%5分%6秒")
        .arg(date.year(), 4)
        .arg(date.month(), 2)
        .arg(date.day(), 2)
        .arg(time.hour(), 2)
        .arg(time.minute(), 2)
        .arg(time.second(), 2);
}

void CLoginDlg::ShowClock() {
    m_clock->setText(ClockText(platform::io::Now()));
}

bool CLoginDlg::OnInitDialog() {
    m_password->SetFilter(QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz"), 10);
    m_typedPassword.clear();
    const QString extension = YearFileExtension();
    // This trial open of the preset file finds the year to show first. When it fails the year text
    // stays empty, and LoadYears starts from the current year instead.
    if (m_session.Open(m_session.GetFilePath(), m_session.GetOperatorNo(), false, extension)) {
        m_yearText = QString::number(m_session.GetYear());
    } else {
        m_yearText.clear();
    }
    m_session.CloseDatabase();
    // Read back after the open, since LoadFileList looks for this path and LoadOperators for this
    // number.
    m_filePath = m_session.GetFilePath();
    m_operatorNo = m_session.GetOperatorNo();
    // A root folder given to the constructor wins over the session's; without one the session's is
    // used.
    if (!m_rootFolder.isEmpty()) m_session.SetRootFolder(m_rootFolder);
    m_rootFolder = m_session.GetRootFolder();
    m_useFileDialog->setChecked(m_session.GetOpenMode() == 1);
    CQvDlg::OnInitDialog();
    // The list is prepared before LoadYears below puts the first rows into it.
    m_files->Prepare(m_listStyle);
    ShowClock();
    m_clockTimer->start();
    {
        CWaitPopup wait;
        LoadYears();
    }
    return true;
}

// The root folder edit is read-only, so saving brings back only the password as new input.
// ValidateData checks m_typedPassword, not the edit, and so needs a save before it.
void CLoginDlg::DoDataExchange(bool save) {
    ExchangeText(save, kRootFolderEdit, m_rootFolder);
    ExchangeText(save, kPasswordEdit, m_typedPassword);
}

// Rebuilds everything from the root folder down. m_yearText goes in as the wished year and comes
// out as the year really selected, or empty when no year file exists below the root.
void CLoginDlg::LoadYears() {
    m_years->clear();
    int smallest = 0;
    int largest = 0;
    if (!FindYearRange(m_rootFolder, YearFileExtension(), smallest, largest)) {
        m_yearText.clear();
    } else {
        if (m_yearText.isEmpty()) m_yearText = QString::number(platform::io::Today().year());
        // The box gets every year of the range, also one without a file: files of 2019 and 2022
        // alone still give four entries, and choosing 2020 shows an empty list.
        for (int year = smallest; year <= largest; ++year) m_years->addItem(QString::number(year));
        // Compared as texts, as the years are shown.
        if (m_yearText > QString::number(largest)) m_yearText = QString::number(largest);
        // With years 2019 to 2022 a wish for 2025 becomes 2022 and one for 2010 becomes 2019, so
        // findText below has an entry to find.
        if (m_yearText < QString::number(smallest)) m_yearText = QString::number(smallest);
        m_years->setCurrentIndex(m_years->findText(m_yearText, Qt::MatchStartsWith));
    }
    LoadFileList();
}

void CLoginDlg::LoadFileList() {
    m_files->DeleteAllItems();
    if (m_years->currentIndex() < 0) return;
    const int year = m_years->currentText().toInt();
    const std::vector<YearFileEntry> files = FindYearFiles(m_rootFolder, year, YearFileExtension());
    // The names run parallel to the files: names[i] belongs to files[i], so neither may be sorted
    // or filtered alone.
    const QStringList names = ListedUnitNames(files, m_rootFolder);
    for (size_t i = 0; i < files.size(); ++i)
        m_files->AppendYearFile(names[qsizetype(i)], files[i].supervisor, files[i].path);
    m_files->FitUnitNames();
    // Without a row nothing gets selected and no selection signal comes, so the operators and the
    // password of the former file are cleared by a direct call.
    if (m_files->GetItemCount() == 0) {
        LoadOperators();
        return;
    }
    // The first row is the fallback when m_filePath is not in this year's list. Column 2 holds the
    // full path, compared without regard to case.
    int row = 0;
    for (int i = 0; i < m_files->GetItemCount(); ++i) {
        if (m_files->GetItemText(i, 2).compare(m_filePath, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    m_files->SetItemSelected(row, true);
    m_files->SetItemFocused(row, true);
    m_files->EnsureVisible(row);
}

// Gives -1 without a selection, which SelectedFilePath turns into an empty path; LoadOperators and
// ValidateData both test for that.
int CLoginDlg::SelectedFileRow() const {
    const QList<int> rows = m_files->GetSelectedRows();
    return rows.isEmpty() ? -1 : rows.front();
}

QString CLoginDlg::SelectedFilePath() const {
    const int row = SelectedFileRow();
    return row < 0 ? QString() : m_files->GetItemText(row, 2);
}

// Opens the selected file in a session of its own, so looking through files leaves m_session
// untouched. If the open fails the box stays empty, and ValidateData then refuses for want of an
// operator.
void CLoginDlg::LoadOperators() {
    m_password->clear();
    m_operators->clear();
    const QString path = SelectedFilePath();
    if (path.isEmpty()) return;
    CDataFileSession candidate;
    if (candidate.Open(path, kAdministratorNo, false, YearFileExtension())) {
        COperatorArray operators;
        ::LoadOperators(operators, *candidate.GetDatabase(), true);
        for (int i = 0; i < operators.GetSize(); ++i)
            m_operators->addItem(
                QStringLiteral("%1 %2").arg(operators[i].number, operators[i].name));
    }
    candidate.CloseDatabase();
    int entry = m_operators->findText(m_operatorNo, Qt::MatchStartsWith);
    // An unknown operator falls back to the second entry. A list of one entry without a match is
    // left unselected, so that the user has to choose.
    if (entry < 0 && m_operators->count() >= 2) entry = 1;
    m_operators->setCurrentIndex(entry);
    if (entry >= 0) m_password->setFocus();
}

void CLoginDlg::OnYearChosen() {
    // Choosing the year already shown does not search the disk again.
    if (m_years->currentText() == m_yearText) return;
    m_yearText = m_years->currentText();
    CWaitPopup wait;
    LoadFileList();
}

void CLoginDlg::OnOperatorChosen() {
    m_password->setFocus();
    // A typed password survives only when the chosen entry begins with the preset operator number;
    // for another operator it would be the wrong one.
    if (m_operators->currentIndex() < 0 || !m_operators->currentText().startsWith(m_operatorNo))
        m_password->clear();
}

void CLoginDlg::OnBrowse() {
    CFolderBrowseDlg browser(m_rootFolder, this);
    if (browser.DoModal() != IDOK) return;
    const QString folder = WithSlash(browser.GetFolder());
    // Compared after the slash is added, because m_rootFolder is kept in that form here. The same
    // folder again costs no new search.
    if (folder == m_rootFolder) return;
    m_rootFolder = folder;
    // An empty year makes LoadYears begin at the current year, as the old one says nothing about
    // the new root.
    m_yearText.clear();
    UpdateData(false);
    CWaitPopup wait;
    LoadYears();
}

void CLoginDlg::OnNewYearFile() {
    CNewYearFileDlg dialog(this, m_rootFolder);
    dialog.DoModal();
    // The folder, not the dialog's result, tells whether there is a file to go to. With folder
    // "D:/A", year 2024 and extension kvd the wished file becomes "D:/A/2024.kvd".
    if (dialog.GetFolder().isEmpty()) return;
    m_rootFolder = WithSlash(platform::io::NormalizePath(dialog.GetFolder()));
    m_filePath = QStringLiteral("%1%2.%3").arg(m_rootFolder, dialog.GetYear(), YearFileExtension());
    m_yearText = dialog.GetYear();
    m_operatorNo = kAdministratorNo;
    UpdateData(false);
    CWaitPopup wait;
    LoadYears();
}

void CLoginDlg::OnSearch() {
    CAccountSetSearchDlg search(this);
    // A cancelled search leaves root, year, file and operator as they were.
    if (search.DoModal() != IDOK) return;
    m_rootFolder = WithSlash(platform::io::NormalizePath(search.GetLocation()));
    m_filePath = search.GetResultPath();
    m_yearText = QString::number(platform::io::Today().year());
    m_operatorNo = kAdministratorNo;
    UpdateData(false);
    CWaitPopup wait;
    LoadYears();
}

bool CLoginDlg::ValidateData() {
    m_listStyle = m_files->GetViewStyle() & 3;
    // Open mode and root folder go into the session before the checks, so they are kept there even
    // if the login is refused. The list style keeps only the low two bits, 0 to 3.
    m_session.SetOpenMode(m_useFileDialog->isChecked() ? 1 : 0);
    m_session.SetRootFolder(m_rootFolder);
    const QString path = SelectedFilePath();
    if (path.isEmpty()) {
        return RefuseAt(m_files, QStringLiteral("未选择年度文件！"), MB_ICONEXCLAMATION);
    }
    if (m_operators->currentIndex() < 0) {
        return RefuseAt(m_operators, QStringLiteral("未选择操作员！"), MB_ICONEXCLAMATION);
    }
    const QString text = m_operators->currentText();
    // Undoes the "number name" form built by LoadOperators: "12 Name" gives "12". A change of that
    // form has to be made in both places.
    const QString operatorNo = text.left(text.indexOf(u' '));
    if (!m_session.Open(path, operatorNo, true, YearFileExtension())) {
        m_session.CloseDatabase();
        m_files->setFocus();
        return false;
    }
    QDir::setCurrent(m_session.GetFolder());
    if (!CheckLoginPassword(m_previous, m_session, m_typedPassword)) {
        m_session.CloseDatabase();
        m_password->setFocus();
        return false;
    }
    // The level check reads from the database, so the session is closed only afterwards. It comes
    // after the password, so nobody is asked about an upgrade before giving the right one.
    const bool accepted = CheckFormatLevel(*m_session.GetDatabase());
    m_session.CloseDatabase();
    return accepted;
}

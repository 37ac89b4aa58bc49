/*
 * Extends Qt's file dialog with a panel for unit name, year, operator and password, and turns its
 * accept into a login. Each file the user moves to is tried in a temporary session, and m_session
 * takes it over only if it opens, so the dialog always falls back to the last file that worked.
 * OnFileNameChange is the common path for the preset file, clicks in the list, new files and
 * search results; it leads to LoadFileInformation, which fills the panel. accept then opens the
 * held file as the chosen operator and closes the dialog only when all checks pass.
 */
#include "shell/login/QvzwFileDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include "core/data/QvDbset.h"
#include "platform/app/Message.h"
#include "platform/io/ChooserFolder.h"
#include "platform/io/Clock.h"
#include "platform/io/Paths.h"
#include "shell/login/AccountSetSearchDlg.h"
#include "shell/login/FormatLevel.h"
#include "shell/login/LoginChecks.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "ui/dialogs/ControlId.h"

using namespace platform::app;

namespace {

QLabel* SunkenLabel(QWidget* parent, int id) {
    auto* label = ui::WithId(new QLabel(parent), id);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(120);
    return label;
}

}  // namespace

// Turns "description|pattern" pairs into Qt's form, where the pattern stands in parentheses:
// "Data|*.kvd" becomes "Data (*.kvd)", while "Data(*.kvd)|*.kvd" is kept as it is.
QStringList PlatformFileFilters(const QString& filter) {
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // A last part without a partner is ignored, and an empty description, as left by a closing
    // "||", ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        if (description.isEmpty()) break;
        filters << (description.contains(u'(' + pattern + u')')
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, pattern));
    }
    return filters;
}

// The type name for the title is the filter text before the first "(", or the whole filter if
// there is none. The two unnamed parameters have no effect.
CQvzwFileDlg::CQvzwFileDlg(const QString& operatorNo, bool, const QString& defaultExtension,
                           const QString& fileName, int, const QString& filter, QWidget* parent)
    : QFileDialog(parent),
      m_operatorNo(operatorNo),
      m_extension(defaultExtension),
      m_typeName(filter.left(filter.indexOf(u'('))) {
    setObjectName(QString::number(kTemplateId));
    // The code below reaches into the dialog's layout and child widgets, which exist only in Qt's
    // own dialog, not in the native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::ReadOnly);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setDefaultSuffix(defaultExtension);
    setNameFilters(PlatformFileFilters(filter));
    m_session.SetPathAndOperator(fileName, operatorNo);
    if (!fileName.isEmpty()) {
        setDirectory(QFileInfo(fileName).absolutePath());
        selectFile(QFileInfo(fileName).fileName());
    } else {
        setDirectory(platform::io::ChooserFolder());  // not wherever the program was started
    }
    setWindowTitle(QStringLiteral("打开") + m_typeName);
    setLabelText(QFileDialog::Accept, QStringLiteral("确定"));
    setLabelText(QFileDialog::Reject, QStringLiteral("放弃"));
    // The panel gets a new last row over the full width. CreateExtension also sets the control
    // members that the other methods use.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(CreateExtension(), grid->rowCount(), 0, 1, grid->columnCount());
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        // Files are chosen in the list or through the buttons, not by typing a name.
        box->setReadOnly(true);
        // A click in the list makes the platform dialog write the clicked file's name into the
        // box after the file was tried: the box shows the file the dialog holds, the refused
        // one's name never.
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            // Equal text ends the correction. The blocker keeps the setText below from calling
            // this handler again.
            if (text == m_fileNameBoxText) return;
            const QSignalBlocker quiet(box);
            box->setText(m_fileNameBoxText);
        });
    }
    // Connected only after selectFile above, so the preset is not tried during construction;
    // showEvent does that once the dialog is up.
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { OnFileNameChange(path); });
    resize(620, 480);
}

CQvzwFileDlg::~CQvzwFileDlg() = default;

QWidget* CQvzwFileDlg::CreateExtension() {
    auto* extension = new QWidget(this);
    m_unitName = SunkenLabel(extension, kUnitName);
    m_year = SunkenLabel(extension, kYear);
    m_date = SunkenLabel(extension, kDate);
    m_operators = ui::WithId(new QComboBox(extension), kOperatorBox);
    m_password = ui::WithId(new QLineEdit(extension), kPasswordEdit);
    m_password->setEchoMode(QLineEdit::Password);
    auto* search = ui::WithId(new QPushButton(QStringLiteral("搜索"), extension), kSearchButton);
    auto* create = ui::WithId(new QPushButton(QStringLiteral("新建"), extension), kNewButton);
    m_useLoginDialog = ui::WithId(new QCheckBox(QStringLiteral("下次用账套组框打开"), extension),
                                  kUseLoginDialogBox);

    auto* grid = new QGridLayout(extension);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("单位名："), extension), 0, 0);
    grid->addWidget(m_unitName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("年度："), extension), 0, 4);
    grid->addWidget(m_year, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("操作员："), extension), 1, 0);
    grid->addWidget(m_operators, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("操作员口令："), extension), 1, 2);
    grid->addWidget(m_password, 1, 3);
    grid->addWidget(search, 1, 4);
    grid->addWidget(create, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("时  间："), extension), 2, 0);
    grid->addWidget(m_date, 2, 1);
    grid->addWidget(m_useLoginDialog, 2, 2, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(search, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(create, &QPushButton::clicked, this, [this] { OnNewYearFile(); });
    connect(m_operators, qOverload<int>(&QComboBox::activated), this,
            [this] { m_password->setFocus(); });
    return extension;
}

int CQvzwFileDlg::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CQvzwFileDlg::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    // A dialog can be shown more than once; the preset is tried only the first time.
    if (m_initialized) return;
    m_initialized = true;
    const QDate today = platform::io::Today();
    m_date->setText(
        QStringLiteral("%1 年 %2 月 %3 日").arg(today.year()).arg(today.month()).arg(today.day()));
    // The preset file is tried as a file chosen in the list would be.
    const QString preset = m_session.GetFilePath();
    // OnFileNameChange skips the open for a path the session already holds, so the preset path is
    // taken out first. Otherwise the file would never be tried.
    m_session.SetPathAndOperator(QString(), m_session.GetOperatorNo());
    if (!preset.isEmpty()) OnFileNameChange(preset);
    UpdateControls();
}

void CQvzwFileDlg::SetFileNameBox(const QString& text) {
    // Stored before the box changes, because the textChanged handler restores whatever is stored
    // here.
    m_fileNameBoxText = text;
    auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!box) return;
    const QSignalBlocker quiet(box);
    box->setText(text);
}

void CQvzwFileDlg::OnFileNameChange(const QString& path) {
    SetFileNameBox(path);
    // Coming back to the held file needs no new trial, only fresh information.
    if (path != m_session.GetFilePath()) {
        CDataFileSession tried;
        if (tried.Open(path, QString(), false, m_extension)) {
            // The database is closed before the session is copied, so m_session takes over the
            // file's data without an open database.
            tried.CloseDatabase();
            m_session = tried;
            m_hasFile = true;
        } else {
            tried.CloseDatabase();
            // After a refusal the box returns to the file held before, or to empty text if there
            // was none, and the panel below is loaded for that file again.
            SetFileNameBox(m_session.GetFilePath());
        }
    }
    UpdateControls();
    if (!m_hasFile) return;
    m_password->setFocus();
    m_unitName->clear();
    LoadFileInformation();
}

void CQvzwFileDlg::LoadFileInformation() {
    // The year is taken from the file name, not from the data: "D:/A/2024.kvd" shows 2024.
    m_year->setText(QFileInfo(m_session.GetFilePath()).completeBaseName());
    m_password->clear();
    m_operators->clear();
    CDataFileSession copy(m_session);
    if (copy.Open(m_session.GetFilePath(), m_session.GetOperatorNo(), false, m_extension)) {
        m_unitName->setText(copy.GetUnitName());
        QV_Dbset rows(0, 0, 2, *copy.GetDatabase());
        // The query gives its two expressions no names of their own, so they are addressed as
        // Expr1000 and Expr1001, in the order of the select list. VAL sorts the numbers by value,
        // 2 before 10.
        rows.m_textNames[0] = QStringLiteral("Expr1000");
        rows.m_textNames[1] = QStringLiteral("Expr1001");
        rows.Open(QStringLiteral("SELECT RTRIM(OPNO),RTRIM(NA) FROM OPR ORDER BY VAL(OPNO)"));
        int match = -1;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            // The count before the entry is added is the index it will get.
            if (rows.m_textValues[0] == m_operatorNo) match = m_operators->count();
            // The number is padded on the left to three places, so "1" becomes "  1  Name". accept
            // cuts the first three characters off again, so both must use the same width.
            m_operators->addItem(
                QStringLiteral("%1  %2").arg(rows.m_textValues[0], 3).arg(rows.m_textValues[1]));
        }
        // Without a match the second operator is preset; a single entry stays unselected and has
        // to be chosen.
        if (match < 0 && m_operators->count() >= 2) match = 1;
        m_operators->setCurrentIndex(match);
    }
    copy.CloseDatabase();
    m_session = copy;
}

void CQvzwFileDlg::UpdateControls() {
    m_operators->setEnabled(m_hasFile);
    m_password->setEnabled(m_hasFile);
    // The platform dialog enables its own button as it sees fit; this comes after it.
    QTimer::singleShot(0, this, [this] {
        // The button is looked up when the timer fires, after Qt has finished its own handling of
        // the event.
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            if (QPushButton* open = buttons->button(QDialogButtonBox::Open))
                open->setEnabled(m_hasFile);
    });
}

void CQvzwFileDlg::OfferFile(const QString& path) {
    if (path.isEmpty()) return;
    setDirectory(QFileInfo(path).absolutePath());
    selectFile(QFileInfo(path).fileName());
    // selectFile may already have reported the file through currentChanged. The comparison avoids
    // opening it a second time.
    if (path != m_session.GetFilePath()) OnFileNameChange(path);
}

void CQvzwFileDlg::OnNewYearFile() {
    CNewYearFileDlg dialog;
    dialog.DoModal();
    // An empty folder means there is no new file to offer; the result of DoModal is not needed.
    if (dialog.GetFolder().isEmpty()) return;
    OfferFile(platform::io::NormalizePath(
        QStringLiteral("%1%2.%3").arg(dialog.GetFolder(), dialog.GetYear(), m_extension)));
}

void CQvzwFileDlg::OnSearch() {
    CAccountSetSearchDlg search;
    if (search.DoModal() != IDOK) return;
    OfferFile(search.GetResultPath());
}

void CQvzwFileDlg::accept() {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty() && QFileInfo(chosen.front()).isDir()) {
        // A folder opens in the list, as the platform dialog does.
        QFileDialog::accept();
        return;
    }
    if (!m_hasFile) return;
    // This box has the opposite sense of the one in the login dialog: checked stores 0, the
    // account set dialog, and unchecked stores 1, this dialog.
    m_session.SetOpenMode(m_useLoginDialog->isChecked() ? 0 : 1);
    if (m_operators->currentIndex() < 0) {
        Message(QStringLiteral("没有选择操作员！"), QString(), MB_OK, MB_ICONEXCLAMATION);
        return;
    }
    const QString operatorNo = m_operators->currentText().left(3).trimmed();
    const QString path = m_session.GetFilePath();
    // The order matters: the password check needs the operator that Open loads, and the level
    // check needs the database still open. The first failure skips the rest, so only one message
    // appears from these checks, and the close below covers every outcome.
    const bool passed = m_session.Open(path, operatorNo, true, m_extension) &&
                        CheckLoginPassword(m_previous, m_session, m_password->text()) &&
                        CheckFormatLevel(*m_session.GetDatabase());
    m_session.CloseDatabase();
    if (!passed) {
        if (m_session.GetOperatorNo() == operatorNo) m_password->setFocus();
        return;
    }
    // The full path makes the accepted file independent of the folder the list shows at this
    // moment.
    SetFileNameBox(path);
    // The file dialog's own accept: it takes the name from the box as the selected file, tells
    // its listeners (fileSelected) and closes with OK.
    QFileDialog::accept();
}

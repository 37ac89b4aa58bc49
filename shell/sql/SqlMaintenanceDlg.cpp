#include "shell/sql/SqlMaintenanceDlg.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/SqlTokens.h"
#include "shell/app/SystemApp.h"
#include "shell/sql/SqlRowsModel.h"
#include "shell/stdinterface/GbkTextFile.h"
#include "ui/dialogs/CWaitPopup.h"

using platform::app::IDYES;
using platform::app::MB_ICONQUESTION;
using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::MB_YESNO;
using platform::app::Message;
using platform::db::DbException;

namespace {

bool IsSelect(const QString& sql) {
    const platform::db::SqlTokens tokens(sql);
    return tokens.Count() > 0 && tokens.IsWord(0, "select");
}

void ShowEngineError(const DbException& error) {
    Message(error.Message(), QString(), MB_OK, MB_ICONSTOP);
}

}  // namespace

CSqlMaintenanceDlg::CSqlMaintenanceDlg(platform::db::Database* database, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(database) {
    setWindowTitle(QStringLiteral("SQL语言数据维护"));
    m_edit = ui::WithId(new QPlainTextEdit(this), kSqlEdit);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rows = new CSqlRowsModel(this);
    m_rowsView = ui::WithId(new QTableView(this), kRowsView);
    m_rowsView->setModel(m_rows);
    m_rowsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowsView->horizontalHeader()->setStretchLastSection(true);

    auto* read = ui::WithId(new QPushButton(QStringLiteral("&R.读取SQL"), this), kReadButton);
    auto* save = ui::WithId(new QPushButton(QStringLiteral("&W.保存SQL"), this), kSaveButton);
    auto* execute =
        ui::WithId(new QPushButton(QStringLiteral("&E.执行SQL"), this), platform::app::IDOK);
    auto* close =
        ui::WithId(new QPushButton(QStringLiteral("&X.关闭"), this), platform::app::IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit, 2);
    layout->addWidget(m_rowsView, 3);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(read, &QPushButton::clicked, this, [this] { OnReadSql(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveSql(); });
}

CSqlMaintenanceDlg::~CSqlMaintenanceDlg() = default;

void CSqlMaintenanceDlg::DoDataExchange(bool save) {
    ExchangeText(save, kSqlEdit, m_sql);
}

QString CSqlMaintenanceDlg::ChooseScriptFile(bool open) {
    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("SQL语句(*.sql)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    if (CSystemApp* app = AfxGetApp()) dialog.selectFile(app->GetSession().GetUnitName());
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

void CSqlMaintenanceDlg::OnReadSql() {
    const QString path = ChooseScriptFile(true);
    QString script;
    if (path.isEmpty() || !ReadGbkTextFile(path, script)) return;
    m_sql = script;
    UpdateData(false);
    m_edit->setFocus();
}

void CSqlMaintenanceDlg::OnSaveSql() {
    UpdateData(true);
    if (m_sql.isEmpty()) return;
    const QString path = ChooseScriptFile(false);
    if (path.isEmpty() || !WriteGbkTextFile(path, m_sql)) return;
    m_edit->setFocus();
}

bool CSqlMaintenanceDlg::ValidateData() {
    m_rows->Clear();  // the last query ends before the next statement runs
    if (!m_database) return false;
    if (IsSelect(m_sql))
        ShowRows();
    else
        ExecuteInTransaction();
    return false;
}

void CSqlMaintenanceDlg::ShowRows() {
    CWaitPopup wait;
    try {
        m_rows->Open(*m_database, m_sql);
    } catch (const DbException& error) {
        wait.Hide();
        ShowEngineError(error);
    }
}

void CSqlMaintenanceDlg::ExecuteInTransaction() {
    CWaitPopup wait;
    const int depth = m_database->TransDepth();
    try {
        m_database->BeginTrans();
        m_database->Execute(m_sql, platform::db::Database::FailOnError);
        wait.Hide();
        const bool commit = Message(QStringLiteral("SQL语句处理完毕！提交吗？"), QString(),
                                    MB_YESNO, MB_ICONQUESTION) == IDYES;
        commit ? m_database->CommitTrans() : m_database->Rollback();
    } catch (const DbException& error) {
        // The engine may have ended the transaction itself already.
        try {
            if (m_database->TransDepth() > depth) m_database->Rollback();
        } catch (const DbException&) {
        }
        wait.Hide();
        ShowEngineError(error);
    }
}

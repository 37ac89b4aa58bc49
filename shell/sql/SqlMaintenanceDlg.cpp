/*
 * Runs the typed statement from ValidateData, which returns false in every case, so that executing
 * leaves the window open. The first word picks the path: a Select fills the rows model, anything
 * else executes in a transaction that the user then commits or rolls back. Both paths check the
 * statement under a SqlConfinement before running it and report a DbException through
 * ShowEngineError. The statement lives in m_sql and in the edit, so the script commands have to
 * exchange the two at the right moment.
 */
#include "shell/sql/SqlMaintenanceDlg.h"

#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/files/GbkTextFile.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/SqlConfinement.h"
#include "platform/db/SqlTokens.h"
#include "platform/io/ChooserFolder.h"
#include "shell/app/SystemApp.h"
#include "shell/sql/SqlRowsModel.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"

using platform::db::DbException;

namespace {

// Only the first token counts. An empty statement has none and is therefore no Select; a query
// that opens with another word, such as With, takes the transaction path.
bool IsSelect(const QString& sql) {
    const platform::db::SqlTokens tokens(sql);
    return tokens.Count() > 0 && tokens.IsWord(0, "select");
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
    m_changedRows = ui::WithId(new QLabel(this), kChangedRows);

    auto* read = ui::WithId(new QPushButton(QStringLiteral("&R.读取SQL"), this), kReadButton);
    auto* save = ui::WithId(new QPushButton(QStringLiteral("&W.保存SQL"), this), kSaveButton);
    // This button carries IDOK, so executing is the dialog's OK and arrives in ValidateData.
    auto* execute =
        ui::WithId(new QPushButton(QStringLiteral("&E.执行SQL"), this), platform::app::IDOK);
    auto* close =
        ui::WithId(new QPushButton(QStringLiteral("&X.关闭"), this), platform::app::IDCANCEL);
    // The count of changed rows takes the room between the file buttons and the others.
    auto* buttons = ui::MakeButtonRow({execute, close});
    buttons->insertWidget(0, read);
    buttons->insertWidget(1, save);
    buttons->insertWidget(2, m_changedRows, 1);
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
    QFileDialog dialog(nullptr, QString(), platform::io::ChooserFolder(),
                       QStringLiteral("SQL语句(*.sql)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("sql"));
    if (CSystemApp* app = AfxGetApp()) dialog.selectFile(app->GetSession().GetUnitName());
    if (dialog.exec() != QDialog::Accepted) return QString();
    platform::io::RememberChooserFolder(dialog.selectedFiles().value(0));
    return dialog.selectedFiles().value(0);
}

void CSqlMaintenanceDlg::OnReadSql() {
    const QString path = ChooseScriptFile(true);
    QString script;
    // A cancelled choice or a failed read returns before m_sql is touched, so the typed statement
    // stays.
    if (path.isEmpty() || !ReadGbkTextFile(path, script)) return;
    m_sql = script;
    // Passing false copies m_sql into the edit; without it the script would be loaded but not
    // shown.
    UpdateData(false);
    m_edit->setFocus();
}

void CSqlMaintenanceDlg::OnSaveSql() {
    // Fetches the text as it stands in the edit now; m_sql alone may date from the last exchange.
    UpdateData(true);
    if (m_sql.isEmpty()) return;
    const QString path = ChooseScriptFile(false);
    if (path.isEmpty() || !WriteGbkTextFile(path, m_sql)) return;
    m_edit->setFocus();
}

bool CSqlMaintenanceDlg::ValidateData() {
    m_rows->Clear();  // the last query ends before the next statement runs
    m_changedRows->clear();
    // Reached after the old rows and count are cleared, so without a database the window shows no
    // stale result.
    if (!m_database) return false;
    if (IsSelect(m_sql))
        ShowRows();
    else
        ExecuteInTransaction();
    return false;
}

void CSqlMaintenanceDlg::ShowEngineError(const DbException& error, const QString& refused) {
    QString text = platform::db::EngineErrorText(error);
    if (!refused.isEmpty()) text += QStringLiteral(" (") + refused + u')';
    ui::Stop(text);
}

void CSqlMaintenanceDlg::ShowRows() {
    CWaitPopup wait;
    QString refused;
    try {
        platform::db::SqlConfinement confined(*m_database);
        try {
            // Check comes first, so a statement it throws on never reaches the query.
            confined.Check(m_sql);
            m_rows->Open(*m_database, m_sql);
        } catch (const DbException&) {
            // The refusal must be fetched in this inner handler: confined is destroyed before the
            // outer one runs. The rethrow then lets the outer handler show the message with the
            // confinement already ended.
            refused = confined.Refused();
            throw;
        }
    } catch (const DbException& error) {
        // The wait popup is hidden before the message opens, as it would otherwise stay up while
        // the user reads it.
        wait.Hide();
        ShowEngineError(error, refused);
    }
}

void CSqlMaintenanceDlg::ExecuteInTransaction() {
    CWaitPopup wait;
    // The depth before BeginTrans tells the error path whether this window's transaction is still
    // open. Starting from 0, a failing Execute normally leaves 1 and is rolled back; if BeginTrans
    // itself failed, the depth is still 0 and there is nothing to undo.
    const int depth = m_database->TransDepth();
    QString refused;
    try {
        // The window's own transaction is begun and ended outside the confinement, which
        // refuses transaction statements.
        m_database->BeginTrans();
        {
            platform::db::SqlConfinement confined(*m_database);
            try {
                confined.Check(m_sql);
                m_database->Execute(m_sql, platform::db::Database::FailOnError);
            } catch (const DbException&) {
                refused = confined.Refused();
                throw;
            }
        }
        // The count is set before the question, so that the user can weigh it when deciding.
        m_changedRows->setText(
            QStringLiteral("%1 行数据被更改。").arg(m_database->RecordsAffected()));
        wait.Hide();
        const bool commit = ui::Ask(QStringLiteral("SQL语句处理完毕！提交吗？"));
        // A failure of either call also lands in the handler below, with refused still empty, so
        // the engine's text appears alone.
        commit ? m_database->CommitTrans() : m_database->Rollback();
    } catch (const DbException& error) {
        // The engine may have ended the transaction itself already.
        try {
            // An exception from this rollback is swallowed, so that the user sees the error that
            // caused the failure and not a later one.
            if (m_database->TransDepth() > depth) m_database->Rollback();
        } catch (const DbException&) {
        }
        wait.Hide();
        ShowEngineError(error, refused);
    }
}

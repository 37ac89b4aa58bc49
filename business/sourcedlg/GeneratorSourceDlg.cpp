/*
 * Shows one path edit per data set of the generator and, on OK, tries each text by opening the
 * data set with it. OnInitDialog builds the rows in the order of m_dataSets, and ValidateData uses
 * the same index for the edit, the data set and the stored parameter. A success is written to two
 * databases: the ledger mask into the business data file, then the path into the year data file.
 * Rows are stored one by one, so cancelling after a refused OK does not undo those already
 * accepted.
 */
#include "business/sourcedlg/GeneratorSourceDlg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "business/generator/dialogs/GeneratorRefusals.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"

using namespace platform::app;

namespace {

constexpr int kLogSetSource = 9;  // "设置凭证生成器的数据源文件"
constexpr int kTextLimit = 200;

// Deletes and inserts instead of updating, so it works whether or not the parameter exists and
// leaves one row for the key. It opens no transaction of its own; a caller that needs both steps
// together must supply one.
void ReplaceParameter(platform::db::Database& database, int cs, int csn, const QString& name,
                      const QString& value) {
    platform::db::PreparedStatement remove(
        database, QStringLiteral("Delete From SysCsTab Where Cs=? And CsN=?"));
    remove.BindLong(1, cs);
    remove.BindLong(2, csn);
    remove.Execute();
    platform::db::PreparedStatement insert(
        database, QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(?,?,?,?)"));
    insert.BindLong(1, cs);
    insert.BindLong(2, csn);
    insert.BindText(3, name);
    insert.BindText(4, value);
    insert.Execute();
}

}  // namespace

CGeneratorSourceDlg::CGeneratorSourceDlg(platform::db::Database& yearDatabase, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_database(yearDatabase) {
    setWindowTitle(QStringLiteral("设置凭证生成器的数据源文件"));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(0);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_rows);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

bool CGeneratorSourceDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    if (m_generator.GetYearDatabase() == nullptr) m_generator.Load(SessionOf(m_database));
    if (m_generator.m_dataSets.isEmpty()) {
        Message(QStringLiteral("无凭证生成器！"), QString(), MB_OK, MB_ICONSTOP);
        // Closing is put off until control is back in the event loop, because the dialog is still
        // being initialised here.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    // Rows are built at the first showing only; a later one keeps the edits with their texts.
    if (m_edits.isEmpty()) {
        for (int i = 0; i < m_generator.m_dataSets.size(); ++i) {
            const DataSetInfo& dataSet = m_generator.m_dataSets[i];
            // Each row is one pitch high: the label above its edit.
            auto* row = new QWidget(this);
            row->setFixedHeight(kRowPitch);
            auto* rowLayout = new QVBoxLayout(row);
            rowLayout->setContentsMargins(0, 2, 0, 2);
            rowLayout->setSpacing(2);
            // Label and edit ids alternate: data set 0 gets 1000 and 1001, data set 1 gets 1002
            // and 1003.
            auto* label = ui::WithId(new QLabel(dataSet.name + QStringLiteral("："), row),
                                     kFirstLabel + 2 * i);
            auto* edit = ui::WithId(new CMaskedEdit(row), kFirstLabel + 1 + 2 * i);
            edit->SetFilter(QStringLiteral("MDBSTRING"), kTextLimit);
            edit->setText(dataSet.file);
            edit->setMinimumWidth(360);
            rowLayout->addWidget(label);
            rowLayout->addWidget(edit);
            m_rows->addWidget(row);
            m_labels << label;
            m_edits << edit;
        }
    }
    adjustSize();
    // first() needs a list that is not empty, which the early return for a generator without data
    // sets ensures.
    m_edits.first()->setFocus();
    return true;
}

bool CGeneratorSourceDlg::ValidateData() {
    // The ledger's own files as the business program looks for them, written with "/".
    const QString ledgerMask = QFileInfo(m_database.Name()).absolutePath() + QStringLiteral("/*.") +
                               (AfxGetApp() ? AfxGetApp()->GetSession().GetExtension()
                                            : QFileInfo(m_database.Name()).suffix());
    bool result = true;
    for (int i = 0; i < m_edits.size(); ++i) {
        const QString text = m_edits[i]->text();
        // OpenDataSet is given only the index, so the new text has to be in the description before
        // the call.
        m_generator.m_dataSets[i].file = text;
        // Declared inside the loop, so each data file is released at the end of its pass, also
        // when continue ends it.
        std::unique_ptr<platform::db::Database> dataSet;
        const int opened = m_generator.OpenDataSet(i, &dataSet);
        SayGeneratorRefusals(m_generator);
        if (opened) {
            try {
                platform::db::Transaction transaction(*dataSet);
                // Parameter (0, 0) is the one DataFileSettingsInfo::Load reads as its ledger mask.
                // It is written before the year file's entry: if it throws, that entry keeps its
                // old value.
                ReplaceParameter(*dataSet, 0, 0, QStringLiteral("会计账套"), ledgerMask);
                transaction.Commit();
                ReplaceParameter(m_database, 9130, i, m_generator.m_dataSets[i].name, text);
                // Skips the failure handling at the end of the loop, which is reached only by rows
                // that were not stored.
                continue;
            } catch (const platform::db::DbException& error) {
                ui::Stop(platform::db::EngineErrorText(error));
            }
        } else if (m_generator.Refusals().isEmpty()) {
            // A file found but short of tables or columns was named above with what it lacks;
            // the description itself was right.
            ui::Stop(QStringLiteral("数据文件“%1”描述不正确！").arg(text));
        }
        // Each failing row takes the focus, so after several failures it rests on the last of
        // them.
        m_edits[i]->setFocus();
        result = false;
    }
    WriteLogRow(1, kLogSetSource, QString());
    return result;
}

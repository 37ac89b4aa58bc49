/*
 * Edits the number, subject and formula of one data-relation topic, either new or existing.
 * OnInitDialog loads the three text members before it calls the base class, DoDataExchange links
 * them to the fields, and ValidateData writes them to the database. An existing topic is saved by
 * deleting its row and inserting a new one, so m_topicNumber has to keep the number under which
 * the topic is stored, apart from the number typed.
 */
#include "shell/relations/RelationTopicDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/data/ParamRow.h"
#include "core/text/IntegerText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "shell/relations/RelationTopics.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::Message;

CRelationTopicDlg::CRelationTopicDlg(bool isNew, int topicNumber, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_isNew(isNew), m_topicNumber(topicNumber) {
    setWindowTitle(QStringLiteral("数据检测主题"));
    auto* grid = new QGridLayout;
    // Each label's letter takes the keyboard to its own field.
    const std::pair<int, const char*> fields[] = {
        {kNumberEdit, "&H.序号："}, {kTopicEdit, "&Z.主题："}, {kFormulaEdit, "&G.公式："}};
    int row = 0;
    for (const auto& [id, label] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(ui::WithId(new CMaskedEdit(this), id), row++, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(
        ui::MakeButtonRow(this, {{platform::app::IDOK, QStringLiteral("&S.确认")},
                                 {platform::app::IDCANCEL, QStringLiteral("&X.取消")}}));
    resize(460, 150);
}

bool CRelationTopicDlg::OnInitDialog() {
    // Four characters at most, which keeps a typed number at or below 9999.
    GetDlgItemAs<CMaskedEdit>(kNumberEdit)->SetFilter(QStringLiteral("STRING DIGIT"), 4);
    GetDlgItemAs<CMaskedEdit>(kTopicEdit)
        ->SetFilter(QStringLiteral("MDBSTRING"), kRelationTextLimit);
    GetDlgItemAs<CMaskedEdit>(kFormulaEdit)
        ->SetFilter(QStringLiteral("MDBSTRING"), kRelationTextLimit);
    platform::db::Database& database = *GetDataFileDatabase();
    if (m_isNew) {
        setWindowTitle(QStringLiteral("新增数据关系检测主题"));
        // Only a proposal: the user may type another number, and ValidateData checks the final
        // one.
        m_numberText = QString::number(NextRelationTopicNumber(database));
        m_topicText.clear();
        m_formulaText.clear();
    } else {
        setWindowTitle(QStringLiteral("修改数据关系检测主题"));
        CParamRow row;
        // Any result but 1 counts as a missing topic, for instance one deleted since the list was
        // filled.
        if (CParamRow(&database).ReadParam(kRelationTopicGroup, m_topicNumber, row) != 1) {
            Message(QStringLiteral("无此主题！"), QString(), MB_OK, MB_ICONSTOP);
            // Closed once its modal run has begun, as a cancelled dialog.
            QMetaObject::invokeMethod(
                this, [this] { EndDialog(platform::app::IDCANCEL); }, Qt::QueuedConnection);
            // The base initialisation still runs, with the texts not loaded, because the queued
            // call closes the dialog only later.
            return CPosMemoryDlg::OnInitDialog();
        }
        m_numberText = QString::number(row.CsN);
        m_topicText = row.CsNa;
        m_formulaText = row.CsVal;
    }
    // Called last, when the members already hold the texts to be shown.
    return CPosMemoryDlg::OnInitDialog();
}

// One list of calls serves both directions; the flag passed on to ExchangeText selects which.
void CRelationTopicDlg::DoDataExchange(bool save) {
    ExchangeText(save, kNumberEdit, m_numberText);
    ExchangeText(save, kTopicEdit, m_topicText);
    ExchangeText(save, kFormulaEdit, m_formulaText);
}

bool CRelationTopicDlg::ValidateData() {
    platform::db::Database& database = *GetDataFileDatabase();
    const int number = TextToInt(m_numberText);
    // An existing topic may keep its own number: saving topic 5 as 5 skips the search, while
    // changing it to 7 is refused if 7 exists. A new topic is always checked.
    if ((m_isNew || number != m_topicNumber) && RelationTopicExists(database, number)) {
        return RefuseAt(kNumberEdit, QStringLiteral("此序号的主题已存在！"));
    }
    // Delete and insert belong together: if the insert throws, Commit is not reached and the
    // deletion is not committed alone.
    platform::db::Transaction transaction(database);
    // Uses the stored number, not the typed one, and comes before the insert, which may use the
    // same number again.
    if (!m_isNew) DeleteRelationTopic(database, m_topicNumber);
    InsertRelationTopic(database, number, m_topicText, m_formulaText);
    transaction.Commit();
    // Changed only after the commit, so after a failed write the next attempt still deletes the
    // row under its old number.
    m_topicNumber = number;
    return true;
}

/*
 * Carries a search text, and in replace mode its replacement, between a grid view and the
 * histories in the view's database. The constructor takes the selected text into the member
 * strings, OnInitDialog loads the histories and shows those strings, and DoDataExchange reads the
 * boxes back. ValidateData works on the member strings and not on the boxes, so that read has to
 * come before it. It writes the database first and the view last, so a failed write leaves the
 * view's search as it was.
 */
#include "ui/lists/CFindTextDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Transaction.h"
#include "ui/dialogs/ExtendedComboBox.h"
#include "ui/dialogs/Messages.h"
#include "ui/dialogs/WindowPlacement.h"

CFindTextTarget::~CFindTextTarget() = default;

CFindTextDlg::CFindTextDlg(CFindTextTarget& view, bool findMode, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_view(view), m_findMode(findMode) {
    setWindowTitle(QStringLiteral("查找"));
    auto* grid = new QGridLayout(this);
    m_findBox = ui::WithId(new ui::ExtendedComboBox(this), kFindBox);
    m_findBox->setMinimumWidth(260);
    m_replaceLabel = ui::WithId(new QLabel(QStringLiteral("替 换 成"), this), kReplaceLabel);
    m_replaceBox = ui::WithId(new ui::ExtendedComboBox(this), kReplaceBox);
    m_findBox->SetTextLimit(kTextLimitBytes);
    m_replaceBox->SetTextLimit(kTextLimitBytes);
    auto* wholeMatch =
        ui::WithId(new QCheckBox(QStringLiteral("全部匹配"), this), kWholeMatchCheck);
    grid->addWidget(new QLabel(QStringLiteral("查找目标"), this), 0, 0);
    grid->addWidget(m_findBox, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceBox, 1, 1);
    grid->addWidget(wholeMatch, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ui::WithId(new QPushButton(QStringLiteral("确认(&S)"), this), 1));
    buttons->addWidget(ui::WithId(new QPushButton(QStringLiteral("取消(&X)"), this), 2));
    grid->addLayout(buttons, 3, 0, 1, 2);

    m_findText = m_view.GetSelectedCellText();
    // An empty selection leaves both strings empty, and ShowBoxText then falls back on the latest
    // history entry of each box.
    if (!m_findMode) m_replaceText = m_findText;
}

bool CFindTextDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    if (!m_findMode) setWindowTitle(QStringLiteral("替换"));
    m_replaceBox->setVisible(!m_findMode);
    m_replaceLabel->setVisible(!m_findMode);
    // One try block covers all the reads, so a failure in the first skips the rest; the preset -1
    // then still stands and leaves the check box clear.
    double wholeMatch = -1;
    try {
        FillBox(m_findBox, m_findMode ? kFindHistory : kReplaceFindHistory);
        if (!m_findMode) FillBox(m_replaceBox, kReplacementHistory);
        wholeMatch = CParamRow(m_view.GetFindDatabase()).GetValueNumber(kWholeMatchGroup, 0);
    } catch (const platform::db::DbException& error) {
        ui::Warn(platform::db::EngineErrorText(error));  // the boxes stay without their history
    }
    // Nothing stored yet reads as -1, which leaves the box clear.
    GetDlgItemAs<QCheckBox>(kWholeMatchCheck)->setChecked(wholeMatch > 0);
    adjustSize();
    ui::MoveToRemembered(ui::WindowRectMemory(), kTemplateId, this);
    // Comes after the boxes are filled, because ShowBoxText looks at the number of entries when
    // the text is empty.
    UpdateData(false);
    return true;
}

void CFindTextDlg::FillBox(ui::ExtendedComboBox* box, int group) {
    box->clear();
    CParamRowArray rows;
    CParamRow().ReadParams(group, rows, m_view.GetFindDatabase());
    for (int i = 0; i < rows.GetSize(); ++i) box->addItem(rows[i].CsVal);
}

void CFindTextDlg::ShowBoxText(ui::ExtendedComboBox* box, const QString& text) {
    if (text.isEmpty() && box->count() > 0) {
        box->setCurrentIndex(0);
    } else {
        // Changing the index of a combo box rewrites its edit text, so the index is reset first
        // and the text set last.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

void CFindTextDlg::DoDataExchange(bool save) {
    if (save) {
        m_findText = m_findBox->currentText();
        m_replaceText = m_replaceBox->currentText();
    } else {
        ShowBoxText(m_findBox, m_findText);
        ShowBoxText(m_replaceBox, m_replaceText);
    }
}

bool CFindTextDlg::ValidateData() {
    if (m_findText.isEmpty()) return false;
    const bool wholeMatch = GetDlgItemAs<QCheckBox>(kWholeMatchCheck)->isChecked();
    platform::db::Database* database = m_view.GetFindDatabase();
    if (database) {
        try {
            // Groups the renumbering, trimming and inserting: an exception from one of them skips
            // both Commit and the hand-over to the view, and the dialog stays open.
            platform::db::Transaction transaction(*database);
            if (m_findMode) {
                RememberText(m_findBox, kFindHistory, m_findText);
            } else {
                RememberText(m_findBox, kReplaceFindHistory, m_findText);
                RememberText(m_replaceBox, kReplacementHistory, m_replaceText);
            }
            StoreWholeMatch(wholeMatch);
            transaction.Commit();
        } catch (const platform::db::DbException& error) {
            ui::Warn(platform::db::EngineErrorText(error));
            return false;
        }
    }
    if (m_findMode) {
        m_view.m_sFindText = m_findText;
    } else {
        m_view.m_sReplaceFindText = m_findText;
        m_view.m_sReplaceText = m_replaceText;
    }
    m_view.m_bWholeMatch = wholeMatch;
    ui::RememberWindow(ui::WindowRectMemory(), kTemplateId, this);
    return true;
}

// A text listed in any letter case keeps its place and is not moved to the top. For a new one the
// shift comes first, to free number 0: rows 0 to 50 become 1 to 51, the delete drops 51, and the
// text enters as 0. The database must not be null here, which ValidateData checks before calling.
void CFindTextDlg::RememberText(const ui::ExtendedComboBox* box, int group, const QString& text) {
    if (box->FindEntryNoCase(text) >= 0) return;
    platform::db::Database* database = m_view.GetFindDatabase();
    database->Execute(QStringLiteral("Update SysCsTab Set CsN=CsN+1 Where Cs=%1").arg(group));
    database->Execute(QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN>%2")
                          .arg(group)
                          .arg(kLastHistoryNumber));
    CParamRow row;
    row.Set(group, 0, QString(), text);
    CParamRow().InsertParam(row, database, platform::db::Database::FailOnError);
}

// Deleting before inserting works whether or not a choice was stored before. It relies on the
// transaction of ValidateData to keep the two steps together.
void CFindTextDlg::StoreWholeMatch(bool wholeMatch) {
    platform::db::Database* database = m_view.GetFindDatabase();
    CParamRow().DeleteParam(kWholeMatchGroup, 0, database);
    CParamRow row;
    row.Set(kWholeMatchGroup, 0, QString(), wholeMatch ? QStringLiteral("1") : QStringLiteral("0"));
    CParamRow().InsertParam(row, database, platform::db::Database::FailOnError);
}

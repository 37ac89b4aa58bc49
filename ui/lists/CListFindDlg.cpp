/*
 * Asks for the text to look for in one column of a list and offers the texts kept in the user's
 * settings. OnInitDialog loads them into the box, DoDataExchange moves the text between the box
 * and m_findText, and ValidateData refuses an empty text and has SaveHistory store one that is not
 * listed yet.
 */
#include "ui/lists/CListFindDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/system/RegistryKey.h"
#include "platform/io/SettingsKey.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/ExtendedComboBox.h"

CListFindDlg::CListFindDlg(int columnIndex, QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_columnIndex(columnIndex) {
    setWindowTitle(QStringLiteral("在列表框中查找"));
    auto* grid = new QGridLayout(this);
    m_findBox = ui::WithId(new ui::ExtendedComboBox(this), kFindBox);
    m_findBox->setMinimumWidth(240);
    auto* note = ui::WithId(new QLabel(this), kColumnNote);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("确认(&S)"), this), 1);
    grid->addWidget(new QLabel(QStringLiteral("查找目标"), this), 0, 0);
    grid->addWidget(m_findBox, 0, 1);
    grid->addWidget(note, 1, 1);
    auto* buttons = ui::MakeButtonRow({ok});
    grid->addLayout(buttons, 2, 0, 1, 2);
}

QString CListFindDlg::GetHistoryKeyName() const {
    // Takes the caption of the top-level window around the parent, so a list control passed as
    // parent yields the caption of its dialog.
    const QString caption = parentWidget() ? parentWidget()->window()->windowTitle() : QString();
    return caption.isEmpty() ? QStringLiteral("Qelmar列表框") : caption;
}

QString CListFindDlg::HistoryKeyPath(const QString& name) {
    return QStringLiteral("Software\\ZiVezer\\QvListCtrl\\") + name;
}

QStringList CListFindDlg::LoadHistory() const {
    CRegistryKey key;
    if (key.Open(HistoryKeyPath(GetHistoryKeyName())) != CRegistryKey::kSuccess) return {};
    CTextArray values;
    CTextArray names;
    key.EnumValues(values, names, QString());
    QStringList texts;
    for (int i = 0; i < values.GetSize(); ++i) texts << values[i];
    return texts;
}

// Rewrites the values from "1" on with the new text last: after 3 stored texts it becomes "4",
// while after 50 it has index 50 and the loop ends before it. A failed write stops the loop and
// leaves the values already written.
void CListFindDlg::SaveHistory() {
    QStringList texts = LoadHistory();
    texts << m_findText;
    platform::io::SettingsKey key(HistoryKeyPath(GetHistoryKeyName()));
    for (int i = 0; i < texts.size() && i < kMaxHistory; ++i) {
        if (!key.WriteString(QString::number(i + 1), texts[i])) return;
    }
}

bool CListFindDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    GetDlgItemAs<QLabel>(kColumnNote)
        ->setText(QStringLiteral("注：在第 %1 栏中查找").arg(m_columnIndex + 1));
    m_findBox->clear();
    m_findBox->addItems(LoadHistory());
    UpdateData(false);
    return true;
}

void CListFindDlg::DoDataExchange(bool save) {
    ExchangeText(save, kFindBox, m_findText);
}

bool CListFindDlg::ValidateData() {
    if (m_findText.isEmpty()) return false;
    // The comparison ignores case, so "ABC" is not stored again when "abc" is listed.
    if (m_findBox->FindEntryNoCase(m_findText) < 0) SaveHistory();
    return true;
}

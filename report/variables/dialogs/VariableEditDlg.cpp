/*
 * Edits one formula variable in a dialog whose controls write each change straight into
 * m_variable. The caller fills m_variable after construction and before running the dialog, and
 * DoDataExchange then shows it in the controls. The input filters limit characters and length,
 * while ValidateData checks the form of the name and whether it is already used in the set.
 */
#include "report/variables/dialogs/VariableEditDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CMaskedTextEdit.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

// "#" is let through at any position, so ValidateData has to check that it stands first and only
// once.
const QString kNameFilter =
    QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#abcdefghijklmnopqrstuvwxyz");
const QString kAnyText = QStringLiteral("STRING NOT");

}  // namespace

// The previous name is copied, but the set is kept by reference and must outlive the dialog.
CVariableEditDlg::CVariableEditDlg(const QString& caption, const QString& previousName,
                                   const CVariableSet& set, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_previousName(previousName), m_set(set) {
    setWindowTitle(caption);
    m_nameEdit = ui::WithId(new CMaskedEdit(this), kName);
    m_formulaEdit = ui::WithId(new CMaskedTextEdit(this), kFormula);
    m_noteEdit = ui::WithId(new CMaskedEdit(this), kNote);
    auto* text = ui::WithId(new QRadioButton(QStringLiteral("字符"), this), kText);
    auto* number = ui::WithId(new QRadioButton(QStringLiteral("数值"), this), kNumber);
    auto* automatic = ui::WithId(new QRadioButton(QStringLiteral("自动"), this), kAutomatic);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("变量名:"), m_nameEdit);
    form->addRow(QStringLiteral("变量值:"), m_formulaEdit);
    form->addRow(QStringLiteral("说  明:"), m_noteEdit);
    auto* types = new QHBoxLayout;
    for (QRadioButton* button : {text, number, automatic}) types->addWidget(button);
    types->addStretch();
    form->addRow(QString(), types);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
    m_formulaEdit->setMinimumSize(360, 90);
    PassEnterToDialog(m_formulaEdit);

    // Every change is taken into the values at once.
    connect(m_nameEdit, &QLineEdit::textChanged, this,
            [this](const QString& value) { m_variable.name = value; });
    // This signal carries no text, unlike the one of the line edits, so the handler reads the
    // control itself.
    connect(m_formulaEdit, &QPlainTextEdit::textChanged, this,
            [this] { m_variable.formula = m_formulaEdit->toPlainText(); });
    connect(m_noteEdit, &QLineEdit::textChanged, this,
            [this](const QString& value) { m_variable.note = value; });
    // Ties each button to the type code stored in the variable, which differs from its control id:
    // the text button has id 1059 but stands for type 5.
    for (auto [button, type] :
         {std::pair{text, CVariable::kText}, std::pair{number, CVariable::kNumber},
          std::pair{automatic, CVariable::kAutomatic}})
        connect(button, &QRadioButton::toggled, this, [this, chosen = type](bool on) {
            // A switch between buttons signals both the one going off and the one going on; only
            // the latter may set the type.
            if (on) m_variable.type = chosen;
        });
}

bool CVariableEditDlg::OnInitDialog() {
    // The limits count GBK bytes, not characters: the 60 bytes of a note hold 30 Chinese
    // characters.
    m_nameEdit->SetFilter(kNameFilter, CVariableSet::kNameBytes);
    m_formulaEdit->SetFilter(kAnyText, CVariableSet::kFormulaBytes);
    m_noteEdit->SetFilter(kAnyText, CVariableSet::kNoteBytes);
    CPosMemoryDlg::OnInitDialog();
    m_nameEdit->setFocus();
    return true;
}

// Works on a copy because filling a control fires its change handler, which writes to m_variable
// during the exchange. The type is not copied back at the end: the radio buttons' handlers keep it
// up to date.
void CVariableEditDlg::DoDataExchange(bool save) {
    CVariable values = m_variable;
    ExchangeText(save, kName, values.name);
    ExchangeText(save, kFormula, values.formula);
    ExchangeText(save, kNote, values.note);
    if (!save) {
        // Any type other than 4 or 5 selects the automatic button.
        const int id = values.type == CVariable::kText     ? kText
                       : values.type == CVariable::kNumber ? kNumber
                                                           : kAutomatic;
        GetDlgItemAs<QRadioButton>(id)->setChecked(true);
    }
    m_variable.name = values.name;
    m_variable.formula = values.formula;
    m_variable.note = values.note;
}

bool CVariableEditDlg::ValidateData() {
    const QString& name = m_variable.name;
    // The size test comes first, so front() is never called on an empty name. "#" alone is too
    // short, "a#b" fails the second test and "#a#" the third, which searches from index 1.
    if (name.size() < 2 || name.front() != u'#' || name.indexOf(u'#', 1) >= 0)
        return RefuseAt(
            m_nameEdit,
            QStringLiteral("变量名必须是以“#”开始且由“数字、字母”构\n\n成的非空字符串！“#”必须在"
                           "第一位。"));
    // The set still holds the variable under its old name, so without this line an unchanged name
    // would be found there and refused as taken. A new variable has no previous name and always
    // goes on to the search.
    if (!m_previousName.isEmpty() && name == m_previousName) return true;
    CVariable existing;
    if (m_set.Find(name, existing))
        return RefuseAt(m_nameEdit, QStringLiteral("变量名“%1”已被使用！").arg(name));
    return true;
}

/*
 * Runs the entry form for one voucher category, from filling the two fields to storing the result.
 * OnInitDialog takes the starting texts from the record passed in, DoDataExchange moves them
 * between the fields and m_code and m_name, and ValidateData checks them before it writes.
 * m_oldCode keeps the code the category had at opening, so that a changed code can still find its
 * row. m_category is replaced only after a successful store, which is why it can serve as the
 * result after OK.
 */
#include "ledger/categories/dialogs/VoucherCategoryEditDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ledger/categories/VoucherCategories.h"
#include "platform/app/MessageCodes.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/MessageCaption.h"

using namespace platform::app;

namespace {}  // namespace

CVoucherCategoryEditDlg::CVoucherCategoryEditDlg(platform::db::Database& database,
                                                 const CodeNameRecord& category, Mode mode,
                                                 QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_database(database), m_category(category), m_mode(mode) {
    m_codeEdit = ui::WithId(new CMaskedEdit(this), kCode);
    m_nameEdit = ui::WithId(new CMaskedEdit(this), kName);
    auto* confirm = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), kConfirm);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("类 别 字："), this), 0, 0);
    fields->addWidget(m_codeEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("类别名称："), this), 1, 0);
    fields->addWidget(m_nameEdit, 1, 1);
    m_codeEdit->setFixedWidth(60);
    m_nameEdit->setMinimumWidth(180);
    auto* buttons = ui::MakeButtonColumn({confirm, cancel});
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    connect(confirm, &QPushButton::clicked, this, [this] { OnOK(); });
    // Both fields lead to the same check, so emptying either one disables the confirm button at
    // once.
    connect(m_codeEdit, &QLineEdit::textChanged, this, [this] { UpdateConfirm(); });
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { UpdateConfirm(); });
    SetDefaultId(kConfirm);
}

bool CVoucherCategoryEditDlg::OnInitDialog() {
    // Both modes start from the record's name, but only modifying takes over its code: adding with
    // {"A", "收款凭证"} opens with an empty code and that name.
    m_name = m_category.name;
    if (m_mode == kModify) {
        m_code = m_category.code;
        m_oldCode = m_category.code;
    } else {
        m_code.clear();
    }
    // The length has to be known before the filter is set, because the filter takes it as its
    // limit.
    m_letterLength = VoucherCategoryLetterLength(m_mode == kAdd, m_database);
    m_codeEdit->SetFilter(QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                          m_letterLength);
    m_nameEdit->SetFilter(QStringLiteral("STRING NOT |[]'\""), 20);
    setWindowTitle(m_mode == kAdd ? QStringLiteral("增加凭证类别...")
                                  : QStringLiteral("修改凭证类别..."));
    CPosMemoryDlg::OnInitDialog();
    // textChanged fires only when a text really changes; without this call the button would stay
    // enabled over fields that start and remain empty.
    UpdateConfirm();
    m_codeEdit->setFocus();
    return true;
}

void CVoucherCategoryEditDlg::DoDataExchange(bool save) {
    ExchangeText(save, kCode, m_code);
    ExchangeText(save, kName, m_name);
}

void CVoucherCategoryEditDlg::UpdateConfirm() {
    GetDlgItem(kConfirm)->setEnabled(!m_codeEdit->text().isEmpty() &&
                                     !m_nameEdit->text().isEmpty());
}

bool CVoucherCategoryEditDlg::ValidateData() {
    if (m_code.isEmpty())
        return RefuseAt(kCode, QStringLiteral("类别字不能为空，请重输!"), MB_ICONEXCLAMATION,
                        kCaption);
    if (m_name.isEmpty())
        return RefuseAt(kName, QStringLiteral("类别名称不能为空，请重输!"), MB_ICONEXCLAMATION,
                        kCaption);
    const bool adding = m_mode == kAdd;
    bool lengthBinds = false;
    // The length is read again because the year's categories may have changed since the dialog
    // opened. The second query runs only when the typed code differs from that length, and an
    // engine error in either refuses the input.
    if (!ui::StopOnEngineError([&] {
            m_letterLength = VoucherCategoryLetterLength(adding, m_database);
            lengthBinds =
                m_code.size() != m_letterLength && VoucherCategoryLengthBinds(adding, m_database);
        }))
        return false;
    if (lengthBinds)
        return RefuseAt(kCode, QStringLiteral("类别字应为%1个字符，请重输!").arg(m_letterLength),
                        MB_ICONEXCLAMATION, kCaption);
    const CodeNameRecord category{m_code, m_name};
    // A change the file holds after an error counts as made: retried, a renumbering would find
    // its vouchers under the new code already.
    int result = kCategoryChanged;
    const ui::ChangeOutcome outcome = ui::ChangeOrTellWhatIsStored(
        [&] {
            result = adding ? InsertVoucherCategory(category, m_database)
                            : ModifyVoucherCategory(m_oldCode, category, m_database);
        },
        [&] {
            // Decides from the file whether the change is in it: the new code must carry the new
            // name and, after a change of code, the old code must be gone. Turning A into B counts
            // as stored once B has the name and A has none.
            return GetVoucherCategoryName(m_code, m_database) == m_name &&
                   (adding || m_code == m_oldCode ||
                    GetVoucherCategoryName(m_oldCode, m_database).isEmpty());
        });
    if (!ui::IsStored(outcome)) return false;
    if (result == kCategoryGenerated)
        return RefuseAt(kCode, QString::fromUtf16(kGeneratedVouchersText).arg(m_oldCode),
                        MB_ICONEXCLAMATION, kCaption);
    // Every result other than the two handled before is reported as a code already taken.
    if (result != kCategoryChanged)
        return RefuseAt(kCode, QStringLiteral("类别字已存在，请重输!"), MB_ICONEXCLAMATION,
                        kCaption);
    m_category = category;
    WriteLogRow(1, 2,
                (adding ? QStringLiteral("增加") : QStringLiteral("修改")) +
                    QStringLiteral("凭证类别：") + m_name + u'(' + m_code + u')');
    return true;
}

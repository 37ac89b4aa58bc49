/*
 * Collects the conditions of the ledger record search, checks them against the database and hands
 * back a readable text and a select. The constructor only builds the controls; OnInitDialog fills
 * them from the saved parameters. While the user types, UpdateButtons and OnCodeChanged keep the
 * open button and the sort choice in step with the fields. ValidateData gathers everything into a
 * fresh SearchConditions and stores it in m_conditions only when every check has passed, and Run
 * builds both results from that member.
 */
#include "books/search/RecordSearchDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/text/NumberText.h"
#include "platform/app/Message.h"
#include "platform/db/SqlText.h"
#include "shell/app/AccountDialogs.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

using namespace platform::app;

CRecordSearchDlg::CRecordSearchDlg(const CTextArray& params, int moduleFlag,
                                   platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_moduleFlag(moduleFlag),
      m_database(database),
      m_initial(params) {
    setWindowTitle(QStringLiteral("模糊账页条件"));
    // Creates a filtered edit field. textChanged also fires when code sets the text, so the
    // buttons follow values filled in by OnInitDialog or the account browser.
    const auto edit = [this](int id, const QString& filter, int limit) {
        auto* e = ui::WithId(new CMaskedEdit(this), id);
        e->SetFilter(filter, limit);
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
        return e;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("年度："), this), 0, 0);
    grid->addWidget(ui::WithId(new QLabel(this), kYear), 0, 1);
    auto* months = new QHBoxLayout;
    auto* first = edit(kFirstMonth, QStringLiteral("STRING DIGIT"), 2);
    auto* last = edit(kLastMonth, QStringLiteral("STRING DIGIT"), 2);
    first->setMaximumWidth(40);
    last->setMaximumWidth(40);
    months->addWidget(first);
    months->addWidget(new QLabel(QStringLiteral("月 至"), this));
    months->addWidget(last);
    months->addWidget(new QLabel(QStringLiteral("月"), this));
    months->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("月份："), this), 1, 0);
    grid->addLayout(months, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("账户代码："), this), 2, 0);
    grid->addWidget(edit(kCode, QStringLiteral("CLASSNOSTRING"), 25), 2, 1);
    // textEdited fires for typing only. The saved code set in OnInitDialog therefore does not
    // overwrite the saved sort choice, and OnBrowseAccount has to call OnCodeChanged itself.
    connect(GetDlgItemAs<QLineEdit>(kCode), &QLineEdit::textEdited, this,
            [this] { OnCodeChanged(); });
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览科目..."), this), kBrowse);
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseAccount(); });
    grid->addWidget(browse, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("摘要包含："), this), 3, 0);
    grid->addWidget(edit(kMemo, QStringLiteral("STRING NOT |[]'\" "), 40), 3, 1, 1, 2);
    auto* amounts = new QHBoxLayout;
    amounts->addWidget(edit(kFirstAmount, QStringLiteral("STRING 0123456789.-"), 20));
    amounts->addWidget(new QLabel(QStringLiteral("至"), this));
    amounts->addWidget(edit(kSecondAmount, QStringLiteral("STRING 0123456789.-"), 20));
    grid->addWidget(new QLabel(QStringLiteral("金额："), this), 4, 0);
    grid->addLayout(amounts, 4, 1, 1, 2);

    const auto radios = [this](const QString& title,
                               std::initializer_list<std::pair<int, const char16_t*>> items) {
        // Radio buttons exclude each other within one parent. Giving each set its own box keeps
        // side and sort independent; with the dialog as common parent, choosing a sort would clear
        // the side.
        auto* box = new QGroupBox(title, this);
        auto* layout = new QHBoxLayout(box);
        for (const auto& [id, text] : items)
            layout->addWidget(ui::WithId(new QRadioButton(QString::fromUtf16(text), box), id), 0,
                              Qt::AlignLeft);
        layout->addStretch();
        return box;
    };
    auto* sides = radios(QStringLiteral("金额方向"),
                         {{kDebit, u"借方"}, {kCredit, u"贷方"}, {kAutomatic, u"自动"}});
    auto* order = radios(QStringLiteral("排序"), {{kByDate, u"按日期"}, {kByAccount, u"按科目"}});

    auto* open = ui::WithId(new QPushButton(QStringLiteral("打开"), this), kOpen);
    open->setDefault(true);
    connect(open, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* close = ui::WithId(new QPushButton(QStringLiteral("关闭"), this), IDCANCEL);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* buttons = ui::MakeButtonRow({open, close});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(sides);
    layout->addWidget(order);
    layout->addLayout(buttons);
}

bool CRecordSearchDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The positions follow the order given at the constructor's declaration. The year is a label
    // here, so it can be seen but not changed.
    const CTextArray& p = m_initial;
    GetDlgItemAs<QLabel>(kYear)->setText(p.GetAt(4));
    GetDlgItemAs<QLineEdit>(kMemo)->setText(p.GetAt(0));
    GetDlgItemAs<QLineEdit>(kCode)->setText(p.GetAt(1));
    GetDlgItemAs<QLineEdit>(kFirstAmount)->setText(p.GetAt(2));
    GetDlgItemAs<QLineEdit>(kSecondAmount)->setText(p.GetAt(3));
    GetDlgItemAs<QLineEdit>(kFirstMonth)->setText(p.GetAt(5));
    GetDlgItemAs<QLineEdit>(kLastMonth)->setText(p.GetAt(6));
    // Any value other than "0", an empty one included, selects the sort by account.
    GetDlgItemAs<QRadioButton>(p.GetAt(7) != u"0" ? kByAccount : kByDate)->setChecked(true);
    const QString side = p.GetAt(8);
    GetDlgItemAs<QRadioButton>(side == u"1"   ? kDebit
                               : side == u"2" ? kCredit
                                              : kAutomatic)
        ->setChecked(true);
    UpdateButtons();
    return true;
}

// Opening needs at least one of memo, code or the two amounts; months, side and sort alone are not
// enough. The sort buttons are usable only with an account code.
void CRecordSearchDlg::UpdateButtons() {
    const auto text = [this](int id) {
        QLineEdit* e = GetDlgItemAs<QLineEdit>(id);
        return e ? e->text() : QString();
    };
    QWidget* open = GetDlgItem(kOpen);
    // A text change may arrive before all the controls exist, so nothing is done until the button
    // and the last edit field are there.
    if (!open || !GetDlgItem(kSecondAmount)) return;
    open->setEnabled(!text(kMemo).isEmpty() || !text(kCode).isEmpty() ||
                     !text(kFirstAmount).isEmpty() || !text(kSecondAmount).isEmpty());
    const bool code = !text(kCode).isEmpty();
    if (GetDlgItem(kByDate)) {
        GetDlgItem(kByDate)->setEnabled(code);
        GetDlgItem(kByAccount)->setEnabled(code);
    }
}

// Each edit of the code resets the sort: by account when there is a code, by date when it was
// emptied. A sort chosen by hand lasts until the code is edited again.
void CRecordSearchDlg::OnCodeChanged() {
    const bool code = !GetDlgItemAs<QLineEdit>(kCode)->text().isEmpty();
    GetDlgItemAs<QRadioButton>(code ? kByAccount : kByDate)->setChecked(true);
    UpdateButtons();
}

void CRecordSearchDlg::OnBrowseAccount() {
    // The account dialog in its query mode, as the balances query chooses accounts.
    QString code = GetDlgItemAs<QLineEdit>(kCode)->text();
    // The call takes the present code and replaces it with the chosen one; when it gives false the
    // field stays as it was.
    if (ChooseAccount(m_moduleFlag, &m_database, 3, code, this)) {
        GetDlgItemAs<QLineEdit>(kCode)->setText(code);
        OnCodeChanged();
    }
    GetDlgItem(kCode)->setFocus();
}

// Shows the reason and moves the focus to the field at fault. The result is false in every case,
// so a check can return it directly.
bool CRecordSearchDlg::Refuse(const QString& text, int control) {
    Message(text, QStringLiteral("Qelmar软件"), MB_OK, MB_ICONEXCLAMATION);
    if (QWidget* widget = GetDlgItem(control)) widget->setFocus();
    return false;
}

// Works on a local copy, so a refused attempt leaves the conditions of the last successful one in
// place. The cheap field checks come before the count over the ledger lines, which needs valid
// months and amounts.
bool CRecordSearchDlg::ValidateData() {
    const auto text = [this](int id) { return GetDlgItemAs<QLineEdit>(id)->text().trimmed(); };
    SearchConditions c;
    c.generalLedger = m_moduleFlag != 0;
    c.accountCode = text(kCode);
    c.firstAmount = text(kFirstAmount);
    c.secondAmount = text(kSecondAmount);
    c.year = m_initial.GetAt(4);
    const QString chart = c.generalLedger ? QStringLiteral("Subt") : QStringLiteral("XM");
    // Counts the account together with its sub-accounts in the chart of the ledger in use. The
    // condition is also built for an empty code but then not run.
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), c.accountCode);
    if (!c.accountCode.isEmpty() &&
        QuerySingleLong(m_database, "Select Count(*) From " + chart + " Where " + subtree.sql,
                        subtree.values) < 1)
        return Refuse(QStringLiteral("给定的科代码不存在，请重输!"), kCode);
    if (!c.firstAmount.isEmpty() && !IsNumberText(c.firstAmount))
        return Refuse(QStringLiteral("非法的金额，请重输!"), kFirstAmount);
    if (!c.secondAmount.isEmpty() && !IsNumberText(c.secondAmount))
        return Refuse(QStringLiteral("非法的金额，请重输!"), kSecondAmount);
    // An empty month reads as 0 and is refused by the range check below. The last month may equal
    // the first: 3 to 3 passes, 3 to 2 is refused at the last month.
    c.firstMonth = text(kFirstMonth).toInt();
    c.lastMonth = text(kLastMonth).toInt();
    // The comparison allows for rounding: 100 to 100 passes, while 300 to 200 differs by 100 and
    // is refused. An empty text reads as 0, which is why the test below looks at the texts too.
    const double first = c.firstAmount.toDouble();
    const double second = c.secondAmount.toDouble();
    // Two amounts typed are a range, also when one of them is 0 ("300" to "0" would find
    // nothing); an empty one is no bound.
    if (!c.firstAmount.isEmpty() && !c.secondAmount.isEmpty() && first - second > 0.00001)
        return Refuse(QStringLiteral("后一个金额应不小于前一个金额"), kSecondAmount);
    if (c.firstMonth < 1 || c.firstMonth > 12)
        return Refuse(QStringLiteral("起始月份不合理，请重输!"), kFirstMonth);
    if (c.lastMonth < 1 || c.lastMonth > 12 || c.lastMonth < c.firstMonth)
        return Refuse(QStringLiteral("终止月份不合理，请重输!"), kLastMonth);
    // Inner blanks are removed as well, and the result is written back so that the field shows the
    // text really searched for.
    c.memo = text(kMemo).remove(u' ');
    GetDlgItemAs<QLineEdit>(kMemo)->setText(c.memo);
    // Neither debit nor credit checked means 3, which adds no side condition to the select.
    c.side = GetDlgItemAs<QRadioButton>(kDebit)->isChecked()    ? 1
             : GetDlgItemAs<QRadioButton>(kCredit)->isChecked() ? 2
                                                                : 3;
    c.byAccount = GetDlgItemAs<QRadioButton>(kByAccount)->isChecked();
    // Runs the same conditions the document will use, so an empty result is reported here while
    // the user can still change them.
    if (QuerySingleLong(m_database, c.CountSql()) == 0)
        return Refuse(QStringLiteral("没有满足条件的记录"), kMemo);
    m_conditions = c;
    return true;
}

// Leaves both texts untouched when the dialog is cancelled. The condition text needs the database
// because it looks up the account's name.
bool CRecordSearchDlg::Run(QString& condition, QString& select) {
    if (DoModal() != IDOK) return false;
    condition = m_conditions.ConditionText(m_database);
    select = m_conditions.SearchSql();
    return true;
}

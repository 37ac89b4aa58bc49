/*
 * Runs the account list of one chart in three modes: plain set-up, opening balances and choosing
 * accounts for a book query. BeforeInitList arranges the controls for the mode, FillList shows the
 * accounts directly under the current code, and AfterInitList lets the multi-column boxes follow
 * the account text from then on. Buttons and menu items mostly become list commands, which
 * IsCommandSupported and IsCommandAllowed filter before the overrides for editing, copying,
 * deleting and choosing do the work. The chosen codes, months and flags stay in members, which
 * UpdateData has to bring in step with the controls.
 */
#include "ledger/accounts/dialogs/AccountDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

#include "core/catalog/QvDataArray.h"
#include "core/text/NumberFormat.h"
#include "ledger/LedgerCommands.h"
#include "ledger/accounts/ChartRules.h"
#include "ledger/accounts/OpeningBalance.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/dialogs/AccountAttrDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "platform/db/Database.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/NumberFields.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/ListControl.h"
#include "ui/lists/ListMenus.h"

using namespace ui;

namespace {

constexpr unsigned kAccountIcon = 600;

// A valid month as the book queries keep it: "03", "11".
QString MonthText(int month) {
    return month < 10 ? QStringLiteral("0%1").arg(month) : QString::number(month);
}

}  // namespace

// Query mode wins when both modes are asked for. flagA starts two members because each chart shows
// it in a different check box: m_nFlagA in 包含未复核凭证 for the general ledger, m_nOtherAccount in 对方账户
// for the single-entry ledger.
CAccountDlg::CAccountDlg(AccountChart chart, platform::db::Database* database, int chooseMode,
                         const QString& startCode, bool queryMode, bool openingMode, int flagA,
                         int flagB, int multiColumn, int hideEmpty, QWidget* parent)
    : CCatalogDlg(kTemplateId, kList, database, chooseMode, parent),
      m_chart(chart),
      m_bQueryMode(queryMode),
      m_bOpeningMode(openingMode && !queryMode),
      m_nFlagA(flagA),
      m_nOtherAccount(flagA),
      m_nFlagB(flagB),
      m_nMultiColumn(multiColumn),
      m_nHideEmpty(hideEmpty),
      m_bEditRight(HasModuleRight(ModuleOfChart(chart), QStringLiteral("11"))) {
    // A code handed over with a closing dash means the account itself: "1001-" becomes "1001".
    // Only one dash is taken off.
    QString start = startCode;
    if (start.endsWith(QLatin1Char('-'))) start.chop(1);
    SetCurrentCode(start);
    m_sItemName =
        chart == AccountChart::kGeneralLedger ? QStringLiteral("科目") : QStringLiteral("账户");

    m_level = WithId(new QLabel(this), kLevel);
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(QStringLiteral("父科目："), this));
    levelRow->addWidget(m_level, 1);
    m_unknownCodeNote = WithId(new QLabel(this), kUnknownCodeNote);
    levelRow->addWidget(m_unknownCodeNote);

    const auto button = [this](int id, const char16_t* text) {
        return WithId(new QPushButton(QString::fromUtf16(text), this), id);
    };
    auto* buttons = new QVBoxLayout;
    QPushButton* add = button(kNew, u"&A.新增");
    QPushButton* modify = button(kModify, u"&M.修改");
    QPushButton* remove = button(kDelete, u"&D.删除");
    QPushButton* down = button(kDown, u"&I.进子目");
    QPushButton* open = button(kOpen, u"&O.打开");
    m_close = button(kClose, u"&X.关闭");
    QPushButton* attributes = button(kAttributes, u"&P.属性");
    for (QPushButton* b : {add, modify, remove, down, open, m_close, attributes})
        buttons->addWidget(b);
    buttons->addStretch();
    open->setDefault(true);

    GetList().setMinimumSize(560, 260);
    auto* middle = new QHBoxLayout;
    middle->addWidget(&GetList(), 1);
    middle->addLayout(buttons);

    auto* totals = new QHBoxLayout;
    // The id arrays and the captions run in step, and m_totals keeps the order debit, credit,
    // difference in which FillList writes them.
    const int totalIds[3] = {kDebitTotal, kCreditTotal, kBalance};
    const int labelIds[3] = {kDebitLabel, kCreditLabel, kBalanceLabel};
    const char16_t* labelTexts[3] = {u"借方：", u"贷方：", u"借－贷："};
    for (int i = 0; i < 3; ++i) {
        totals->addWidget(WithId(new QLabel(QString::fromUtf16(labelTexts[i]), this), labelIds[i]));
        m_totals[i] = WithId(new QLabel(this), totalIds[i]);
        m_totals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totals[i]->setMinimumWidth(110);
        totals->addWidget(m_totals[i]);
        totals->addSpacing(12);
    }
    totals->addStretch();

    m_accountText = WithId(new CMaskedEdit(this), kAccountText);
    m_multiColumn = WithId(new QCheckBox(QStringLiteral("多栏账"), this), kMultiColumn);
    m_hideEmpty = WithId(new QCheckBox(QStringLiteral("隐藏空栏"), this), kHideEmpty);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("当前科目："), this));
    current->addWidget(m_accountText, 1);
    current->addWidget(m_multiColumn);
    current->addWidget(m_hideEmpty);

    // The strip of the book query: period and the three check boxes.
    m_strip = new QWidget(this);
    // The period and check box controls are children of m_strip, so hiding the strip outside query
    // mode takes them away together.
    auto* period = new QHBoxLayout;
    period->setContentsMargins(0, 0, 0, 0);
    period->addWidget(WithId(new QLabel(m_strip), kPeriod));
    auto* startMonth = WithId(new QLineEdit(m_strip), kStartMonth);
    auto* endMonth = WithId(new QLineEdit(m_strip), kEndMonth);
    for (QLineEdit* month : {startMonth, endMonth}) {
        month->setMaximumWidth(40);
        // Read and checked on OK (1 to 12); a letter is refused as it is typed.
        ui::MarkNumberField(month, QStringLiteral("STRING DIGIT"), 2);
    }
    period->addWidget(startMonth);
    period->addWidget(WithId(new QLabel(QStringLiteral("月至"), m_strip), kMonthTo));
    period->addWidget(endMonth);
    period->addWidget(WithId(new QLabel(QStringLiteral("月"), m_strip), kMonthEnd));
    period->addStretch();
    auto* checks = new QHBoxLayout;
    checks->setContentsMargins(0, 0, 0, 0);
    checks->addWidget(
        WithId(new QCheckBox(QStringLiteral("&W.包含未复核凭证"), m_strip), kUnreviewed));
    checks->addWidget(WithId(new QCheckBox(QStringLiteral("本账"), m_strip), kThisAccount));
    checks->addWidget(WithId(new QCheckBox(QStringLiteral("对方账户"), m_strip), kOtherAccount));
    checks->addStretch();
    auto* strip = new QVBoxLayout(m_strip);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addLayout(period);
    strip->addLayout(checks);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(levelRow);
    layout->addLayout(middle, 1);
    layout->addLayout(totals);
    layout->addLayout(current);
    layout->addWidget(m_strip);

    const auto listCommand = [this](int id) { GetList().SendCommand(id); };
    // The buttons that work on the selected accounts stay lit whatever is selected; pressed
    // without the rows their command needs (exactly one for 修改 and 进子目) they say why, as 打开
    // does ("未选择科目！", "只能选择一个科目！"), instead of doing nothing.
    connect(add, &QPushButton::clicked, this, [listCommand] { listCommand(ID_LIST_NEW); });
    connect(modify, &QPushButton::clicked, this, [this, listCommand] {
        if (HasRowsFor(ID_LIST_MODIFY) && GetList().IsCommandEnabled(ID_LIST_MODIFY))
            listCommand(ID_LIST_MODIFY);
    });
    ForwardClicksToList({{kDelete, ID_LIST_DELETE}, {kDown, ID_LIST_DOWN}});
    connect(open, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_close, &QPushButton::clicked, this, [this] { OnCloseButton(); });
    connect(attributes, &QPushButton::clicked, this, [this] {
        if (GetList().CheckChosenRows(m_sItemName)) RunAttributes();
    });
    // textChanged also fires when OnSelectionChanged sets the text, so selecting a row refreshes
    // the boxes just as typing does.
    connect(m_accountText, &QLineEdit::textChanged, this, [this] { RefreshMultiColumnBoxes(); });
    connect(m_multiColumn, &QCheckBox::clicked, this, [this] { RefreshMultiColumnBoxes(); });
    // Tied to the selection model the view has at this moment. A later setModel on the view would
    // give it a new one, which this connection would not follow.
    connect(GetList().ReportView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnSelectionChanged(); });
}

// A control that loses the focus while the dialog is destroyed would still call back into it.
CAccountDlg::~CAccountDlg() {
    // The search is recursive, so the fields inside m_strip are included.
    for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

// Both states change together, so a control that is shown again is also usable again. A missing
// control is skipped.
void CAccountDlg::ShowControl(QWidget* control, bool on) {
    if (!control) return;
    control->setEnabled(on);
    control->setVisible(on);
}

void CAccountDlg::DoDataExchange(bool save) {
    CCatalogDlg::DoDataExchange(save);
    ExchangeText(save, kStartMonth, m_sStartMonth);
    ExchangeText(save, kEndMonth, m_sEndMonth);
    ExchangeText(save, kAccountText, m_sAccountText);
    // Flag A belongs to the box for unreviewed vouchers, and m_nOtherAccount has a box of its own.
    // For the single-entry chart the closing methods copy the second into the first; that has to
    // follow this exchange, which would overwrite flag A from the hidden box.
    ExchangeCheck(save, kUnreviewed, m_nFlagA);
    ExchangeCheck(save, kOtherAccount, m_nOtherAccount);
    ExchangeCheck(save, kThisAccount, m_nFlagB);
    ExchangeCheck(save, kMultiColumn, m_nMultiColumn);
    ExchangeCheck(save, kHideEmpty, m_nHideEmpty);
}

QStringList CAccountDlg::SelectedListCodes() const {
    QStringList codes;
    GetList().GetSelectedTexts(codes);
    return codes;
}

void CAccountDlg::BeforeInitList() {
    m_accountText->SetFilter(QStringLiteral("STRING 0123456789-;*?"), 200, -1);
    if (m_bQueryMode) {
        setWindowTitle(QStringLiteral("查询选取账户"));
    } else if (m_bOpeningMode) {
        setWindowTitle(QStringLiteral("设置修改账户、调整年初账户余额"));
    } else {
        setWindowTitle(QStringLiteral("设置或修改账户"));
    }
    // The account text can be typed only in a query with choose mode 3; otherwise it just follows
    // the selected row.
    m_accountText->setEnabled(m_bQueryMode && GetChooseMode() == 3);
    if (m_bQueryMode) {
        // The period holds the year and two months in a row: "20240311" gives the year 2024, start
        // "03" and end "11".
        m_sStartMonth = m_sQueryPeriod.mid(4, 2);
        m_sEndMonth = m_sQueryPeriod.right(2);
        GetDlgItemAs<QLabel>(kPeriod)->setText(QStringLiteral("查询时间：") +
                                               m_sQueryPeriod.left(4) + QStringLiteral(" 年"));
    }
    // Closing the buttons is not enough, since the list's menu reaches the same actions.
    // IsCommandSupported, EditItem and CanDelete therefore test the right as well.
    if (!m_bEditRight) {
        for (int id : {kNew, kModify, kDelete, kAttributes}) GetDlgItem(id)->setEnabled(false);
    }
    if (!m_bQueryMode && !m_bOpeningMode) {
        // Plain set-up: the query strip is cut off.
        GetDlgItem(kStartMonth)->setEnabled(false);
        GetDlgItem(kEndMonth)->setEnabled(false);
        for (int id : {kUnreviewed, kThisAccount, kOtherAccount})
            ShowControl(GetDlgItem(id), false);
        m_strip->hide();
    } else if (m_bOpeningMode) {
        GetDlgItem(kStartMonth)->setEnabled(false);
        GetDlgItem(kEndMonth)->setEnabled(false);
        for (int id : {kPeriod, kStartMonth, kMonthTo, kEndMonth, kMonthEnd, kUnreviewed,
                       kThisAccount, kOtherAccount})
            GetDlgItem(id)->hide();
        m_strip->hide();
    } else {
        // The general ledger keeps the box 包含未复核凭证, the single-entry ledger the boxes 本账 and 对方账户.
        if (m_chart == AccountChart::kGeneralLedger) {
            ShowControl(GetDlgItem(kThisAccount), false);
            ShowControl(GetDlgItem(kOtherAccount), false);
        } else {
            // 1054 and 1057 move left into the place of 1052.
            ShowControl(GetDlgItem(kUnreviewed), false);
        }
        // Walks the ids as numbers, so each one from kDebitTotal to kBalanceLabel must belong to a
        // control of this dialog.
        for (int id = kDebitTotal; id <= kBalanceLabel; ++id) GetDlgItem(id)->hide();
    }
    // Fits the dialog to what is still visible after the hiding above.
    adjustSize();
}

void CAccountDlg::AfterInitList() {
    // A code typed into the caller that is no account opens the dialog with no row selected; the
    // note says why, so that the person does not look for the row it would have taken.
    const QString unknown = GetList().UnmatchedCode();
    if (!unknown.isEmpty()) m_unknownCodeNote->setText(CQvListBase::NotFoundText(unknown));
    // UpdateData sets the account text before the two multi-column boxes, so m_bReady must still
    // be false here. Otherwise textChanged would make RefreshMultiColumnBoxes copy the box, not
    // yet set, into m_nMultiColumn and lose the value given to the constructor. The refresh held
    // back is made up for once m_bReady is set.
    UpdateData(false);
    m_bReady = true;
    RefreshMultiColumnBoxes();
}

void CAccountDlg::RefreshMultiColumnBoxes() {
    // While the list is first filled the controls do not hold the values yet.
    if (!m_bReady) return;
    m_sAccountText = m_accountText->text();
    m_nMultiColumn = m_multiColumn->isChecked() ? 1 : 0;
    // A multi-column book needs sub-accounts, so the box is hidden for a lowest-level account, and
    // 隐藏空栏 in turn depends on 多栏账. In query mode IsLowestLevel asks the database at each change to
    // a text that is not empty.
    const bool multi = m_bQueryMode && !m_sAccountText.isEmpty() && !IsLowestLevel(m_sAccountText);
    ShowControl(m_multiColumn, multi);
    ShowControl(m_hideEmpty, multi && m_nMultiColumn != 0);
}

void CAccountDlg::OnSelectionChanged() {
    // The note about an unknown code goes once the list no longer reports one.
    if (GetList().UnmatchedCode().isEmpty()) m_unknownCodeNote->clear();
    const QStringList codes = SelectedListCodes();
    // With no row or several rows selected the account text stays as it was.
    if (codes.size() != 1) return;
    m_sAccountText = codes.first();
    m_accountText->setText(m_sAccountText);
}

// Both modes have six columns, and FillList has to build its rows with six cells in the same
// order.
void CAccountDlg::InitColumns() {
    if (m_bOpeningMode) {
        GetList().InsertColumns(
            {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数量/外币"),
             QStringLiteral("单价/汇率"), QStringLiteral("借/贷"), QStringLiteral("金额余额")},
            {95, 145, 68, 68, 50, 110});
    } else {
        GetList().InsertColumns(
            {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("辅助核算"),
             QStringLiteral("多栏账"), QStringLiteral("多栏方向"), QStringLiteral("多栏宽")},
            {120, 170, 68, 68, 50, 70});
    }
}

void CAccountDlg::FillList() {
    platform::db::Database& db = *GetDatabase();
    const QString level = GetCurrentCode();
    // The parent's DL decides whether direction and width are shown. At the top level, or when DL
    // is empty, it counts as "0" and both cells stay blank.
    QString levelMultiColumn = QStringLiteral("0");
    CZwSubt parent(m_chart);
    parent.SetCode(level);
    if (!level.isEmpty()) {
        parent.LoadFirst(db, CQvData::kWhereKey, false);
        m_level->setText(level + QStringLiteral("  ") + parent.Name());
        if (!parent.Text(CZwSubt::kDl).isEmpty()) levelMultiColumn = parent.Text(CZwSubt::kDl);
    } else {
        m_level->clear();
    }
    // Below the top level OnCloseButton steps back instead of closing, so the caption changes with
    // the level.
    m_close->setText(level.isEmpty() ? QStringLiteral("&X.关闭") : QStringLiteral("&X.后退"));

    CQvDataArray children;
    // Set again after the load by key, so that the children are looked up under this level
    // whatever that load left in the record.
    parent.SetCode(level);
    parent.LoadAll(db, children, CQvData::kWhereChildren);
    COpeningBalanceArray sums;
    // The sums run parallel to the children: entry i belongs to the subtree of child i.
    if (m_bOpeningMode) OpeningBalanceRecord(m_chart).SumSubtrees(level, children, sums, db);

    GetList().DeleteAllItems();
    double debit = 0;
    double credit = 0;
    for (int i = 0; i < children.GetSize(); ++i) {
        const CQvData& child = children[i];
        QStringList row{child.m_textValues.GetAt(CZwSubt::kKno),
                        child.m_textValues.GetAt(CZwSubt::kNa)};
        if (m_bOpeningMode) {
            const double quantity = sums.value(i).m_dQuantity;
            const double amount = sums.value(i).m_dAmount;
            row << FormatNumber(quantity, 0, 0, 4);
            // A price or rate is shown only for a quantity other than zero and an amount of the
            // same sign: 10 and 25 give 2.5, while 10 and -25 leave the cell empty. The test of
            // the quantity also keeps the division away from zero.
            row << ((std::fabs(quantity) > 0.00001 && quantity * amount > 0.00001)
                        ? FormatNumber(amount / quantity, 0, 2, 4)
                        : QString());
            // The sign of the amount is its side, and the last column shows the amount without it.
            // Children with 500 and -300 give debit 500, credit 300 and a difference of 200. An
            // amount within 0.000001 of zero counts as balanced and enters neither total.
            if (std::fabs(amount) <= 0.000001) {
                row << QStringLiteral("平");
            } else if (amount > 0) {
                row << QStringLiteral("借");
                debit += amount;
            } else {
                row << QStringLiteral("贷");
                credit += std::fabs(amount);
            }
            row << FormatNumber(std::fabs(amount), 0, 2, 2);
        } else {
            const QString kind = child.m_textValues.GetAt(CZwSubt::kFz);
            const QString unit = child.m_textValues.GetAt(CZwSubt::kFzn);
            // An empty kind is the same as "0". Whatever is neither that nor "1" is taken as
            // foreign currency, and the unit column then holds the currency's code.
            if (kind.isEmpty() || kind == QLatin1String("0")) {
                row << QString();
            } else if (kind == QLatin1String("1")) {
                row << QStringLiteral("数量(") + unit + QStringLiteral(")");
            } else {
                row << QStringLiteral("外币(") + GetCurrencyName(unit, db) + QStringLiteral(")");
            }
            const QString multi = child.m_textValues.GetAt(CZwSubt::kDl);
            row << (multi.isEmpty() || multi == QLatin1String("0") ? QString()
                                                                   : QStringLiteral("多栏账"));
            if (levelMultiColumn == QLatin1String("1")) {
                // Reads the direction as the attribute dialog does: -1 is credit, anything else
                // debit.
                row << (child.m_longValues.GetAt(CZwSubt::kDlf) == -1 ? QStringLiteral("贷方")
                                                                      : QStringLiteral("借方"));
                const int width = child.m_longValues.GetAt(CZwSubt::kDlw);
                row << (width != 0 ? QStringLiteral("%1个汉字").arg(width) : QString());
            } else {
                // Two blank cells keep the row at six.
                row << QString() << QString();
            }
        }
        GetList().AppendRow(row, 0);
    }
    if (m_bOpeningMode) {
        m_totals[0]->setText(FormatNumber(debit, 17, 2, 2).trimmed());
        m_totals[1]->setText(FormatNumber(credit, 17, 2, 2).trimmed());
        m_totals[2]->setText(FormatNumber(debit - credit, 17, 2, 2).trimmed());
    }
    GetList().setFocus();
}

// Returning false keeps the list from handling the command itself: the two commands special to
// this dialog have been run here by then, and opening has been turned into another command.
bool CAccountDlg::IsCommandAllowed(int id) {
    if (id == ledger::ID_ACCOUNT_ATTRIBUTES) {
        RunAttributes();
        return false;
    }
    if (id == ledger::ID_CHOOSE_SELECTION) {
        ChooseSelection();
        return false;
    }
    if (id == ID_LIST_OPEN && m_bOpeningMode) {
        // Enter on an account without sub-accounts edits its balance; on a parent it opens it.
        const QStringList codes = SelectedListCodes();
        if (codes.size() == 1) {
            // The command sent has a different id, so it passes the test above and does not come
            // back into this branch.
            GetList().SendCommand(IsLowestLevel(codes.first()) ? ID_LIST_MODIFY : ID_LIST_DOWN);
        }
        return false;
    }
    return true;
}

void CAccountDlg::CustomizeListMenu(QMenu& menu) {
    ui::InsertMenuCommand(menu, ID_LIST_DELETE, ledger::ID_ACCOUNT_ATTRIBUTES,
                          QStringLiteral("属性(&K)"));
    if (m_bSeveralAccounts) {
        // IsCommandSupported allows the ordinary open command for exactly one row. Under the other
        // id the same menu item works for one row or more.
        if (QAction* open = ui::FindMenuCommand(menu, ID_LIST_OPEN)) {
            open->setData(ledger::ID_CHOOSE_SELECTION);
            open->setText(QStringLiteral("打开(&O)"));
        }
    }
}

bool CAccountDlg::IsCommandSupported(int id) {
    // Without the edit right the changing commands are off whatever is selected; the others are
    // still judged by the selection below.
    if (!m_bEditRight) {
        switch (id) {
            case ID_LIST_NEW:
            case ID_LIST_MODIFY:
            case ID_LIST_DELETE:
            case ledger::ID_ACCOUNT_ATTRIBUTES:
            case ID_EDIT_CUT:
            case ID_EDIT_PASTE:
                return false;
            default:
                break;
        }
    }
    const int selected = GetList().GetSelectedCount();
    switch (id) {
        case ID_LIST_OPEN:
        case ID_LIST_MODIFY:
            return selected == 1;
        case ledger::ID_ACCOUNT_ATTRIBUTES:
            return selected >= 1;
        case ledger::ID_CHOOSE_SELECTION:
            return m_bSeveralAccounts && selected >= 1;
        default:
            return true;
    }
}

void CAccountDlg::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {kAccountIcon};
}

int CAccountDlg::GetColumnFormat(int column) {
    if (!m_bOpeningMode) return ui::ListControl::kAlignLeft;
    // Follows the opening-mode columns: 借/贷 is centred, while quantity, price and balance stand at
    // the right.
    if (column == 4) return ui::ListControl::kAlignCenter;
    if (column == 2 || column == 3 || column == 5) return ui::ListControl::kAlignRight;
    return ui::ListControl::kAlignLeft;
}

unsigned CAccountDlg::GetClipboardFormat() {
    // Each chart has a format of its own, which keeps accounts copied from one chart apart from
    // those of the other.
    return m_chart == AccountChart::kGeneralLedger ? kLedgerClipboardFormat
                                                   : kSingleEntryClipboardFormat;
}

void CAccountDlg::OnChooseItem() {
    if (m_bQueryMode) {
        UpdateData(true);
        bool ok = false;
        const int start = m_sStartMonth.trimmed().toInt(&ok);
        // A refusal keeps the dialog on the level the chosen account stands in.
        const auto refuse = [this](int id, const QString& text) {
            // By now the current code is the chosen account, so the level on show is its parent:
            // 1001 for the account 1001-1.
            SetCurrentCode(GetParentCode(GetCurrentCode()));
            RefuseAt(id, text);
        };
        if (!ok || start < 1 || start > 12)
            return refuse(kStartMonth, QStringLiteral("起始月份必须在1～12之内，请重输！"));
        const int end = m_sEndMonth.trimmed().toInt(&ok);
        if (!ok || end < 1 || end > 12)
            return refuse(kEndMonth, QStringLiteral("终止月份必须在1～12之内，请重输！"));
        // Compared as numbers; as texts "9" would come after "10".
        if (end < start)
            return refuse(kEndMonth, QStringLiteral("终止月份不得小于起始月份，请重输！"));
        // The two-digit months go back into their fields because UpdateData(true) below reads the
        // fields once more; a typed "3" would otherwise replace "03" again.
        m_sStartMonth = MonthText(start);
        m_sEndMonth = MonthText(end);
        UpdateData(false);
    }
    m_selectedCodes = SelectedListCodes();
    UpdateData(true);
    // A single-entry caller receives the "对方账户" choice in flag A.
    if (m_chart == AccountChart::kSingleEntry) m_nFlagA = m_nOtherAccount;
    EndDialog(platform::app::IDOK);
}

bool CAccountDlg::CodeExists(const QString& code) {
    return AccountExists(m_chart, code, *GetDatabase());
}

bool CAccountDlg::IsLowestLevel(const QString& code) {
    return IsLowestLevelAccount(m_chart, code, *GetDatabase());
}

bool CAccountDlg::IsReferenced(const QString& code) {
    CZwSubt account(m_chart);
    account.SetCode(code);
    return account.IsReferenced(*GetDatabase());
}

bool CAccountDlg::HasLowerLevel(const QString& code) {
    CSystemApp* app = AfxGetApp();
    // The callback lets the application object refuse a lower account. When there is no
    // application object, the callback agrees.
    return AccountOpensLowerLevel(m_chart, code, *GetDatabase(),
                                  [app](const QString& account, const QString& table) {
                                      return !app || app->CanAddLowerAccount(account, table);
                                  });
}

// The code goes in as the account to edit and comes back as the dialog's full code; a cancelled
// edit leaves it unchanged. m_nDirection is handed in and taken back, so the next edit starts with
// the side used last.
bool CAccountDlg::EditItem(QString& code, bool isNew) {
    if (!m_bEditRight) return false;
    CAccountEditDlg edit(m_chart, *GetDatabase(), GetCurrentCode(), code, isNew, this);
    edit.SetOpeningMode(m_bOpeningMode);
    edit.SetDirection(m_nDirection);
    if (edit.DoModal() != platform::app::IDOK) return false;
    code = edit.GetFullCode();
    m_nDirection = edit.GetDirection();
    return true;
}

bool CAccountDlg::CanDelete(const QString& code) {
    if (!m_bEditRight) return false;
    CZwSubt account(m_chart);
    account.SetCode(code);
    // An account that is already gone ends the attempt without a message.
    if (account.LoadFirst(*GetDatabase(), CQvData::kWhereKey, false) == 0) return false;
    QString message;
    // Only an outright refusal stops the deletion, and its reason arrives in message.
    if (account.CheckDelete(*GetDatabase(), message) != CQvData::kDeleteRefused) return true;
    ui::Warn(message);
    return false;
}

void CAccountDlg::DeleteItem(const QString& code) {
    CZwSubt account(m_chart);
    account.SetCode(code);
    // Loaded afresh, because CanDelete worked on a record of its own. The log row is written only
    // after a successful deletion.
    if (account.LoadFirst(*GetDatabase(), CQvData::kWhereKey, false) == 0) return;
    if (account.Delete(*GetDatabase(), true))
        WriteLogRow(ModuleNo(), 0, QStringLiteral("删除科目：") + code);
}

bool CAccountDlg::CopyItem(platform::db::Database& source, const QString& code, QString& newCode,
                           bool cut) {
    platform::db::Database& db = *GetDatabase();
    CZwSubt original(m_chart);
    original.SetCode(code);
    if (original.LoadFirst(source, CQvData::kWhereKey, false) == 0) return false;
    bool done = false;
    QString text;
    if (cut) {
        // A move is a change of code: the copy carries newCode, and original tells Modify which
        // account it was before.
        CZwSubt moved(original);
        moved.SetCode(newCode);
        done = moved.Modify(db, original, true);
        text = QStringLiteral("移动：");
    } else {
        CZwSubt target(m_chart);
        target.SetCode(newCode);
        done = target.PasteSubtree(db, source, original, true);
        if (done) {
            // The code is read back from the target, so the caller, the step below and the log all
            // use the one the paste ended with.
            newCode = target.Code();
            // A copy is not related to the voucher generator's codes as its original is.
            if (m_chart == AccountChart::kGeneralLedger) UnrelateCopiedAccounts(newCode, db);
        }
        text = QStringLiteral("复制：");
    }
    // A copy or move that did not succeed leaves no log row.
    if (done) {
        WriteLogRow(ModuleNo(), 0,
                    text + QStringLiteral("科目：") + code + QStringLiteral("->") + newCode);
    }
    return done;
}

void CAccountDlg::RunAttributes() {
    // Both the button and the menu command arrive here, so the right and the selection are tested
    // once more before the dialog opens.
    if (!GetList().IsCommandEnabled(ledger::ID_ACCOUNT_ATTRIBUTES)) return;
    const QStringList codes = SelectedListCodes();
    CAccountAttrDlg attributes(m_chart, *GetDatabase(), GetCurrentCode(), codes, this);
    if (attributes.DoModal() != platform::app::IDOK) return;
    // FillList deletes all rows and the selection with them, so it is restored from the codes read
    // before the dialog. If none of them is found again, first is negative and no row is focused.
    RefillList();
    GetList().SelectItemsByTexts(codes);
    const int first = GetList().GetFirstSelected();
    if (first >= 0) {
        GetList().EnsureVisible(first);
        GetList().SetItemFocused(first, true);
    }
    GetList().setFocus();
}

void CAccountDlg::ChooseSelection() {
    // CheckChosenRows comes first so that a missing selection is reported to the user; the test
    // after it ends without a word.
    if (!GetList().CheckChosenRows(m_sItemName)) return;
    if (!GetList().IsCommandEnabled(ledger::ID_CHOOSE_SELECTION)) return;
    // OnChooseItem collects the whole selection by itself, but on a refused month it goes back to
    // the parent of the current code, so one of the chosen accounts has to be current.
    SetCurrentCode(SelectedListCodes().value(0));
    OnChooseItem();
}

void CAccountDlg::OnOK() {
    // When several accounts may be chosen, 打开 applies to the whole selection; otherwise the base
    // handles it.
    if (m_bSeveralAccounts) {
        ChooseSelection();
        return;
    }
    CCatalogDlg::OnOK();
}

void CAccountDlg::OnCloseButton() {
    // Below the top level the button only goes up one level and the dialog stays open.
    if (!GetCurrentCode().isEmpty()) {
        GetList().SendCommand(ID_LIST_UP);
        return;
    }
    // The controls are read even when nothing was chosen, so the check boxes reach the members on
    // this way out too. Flag A is set after that, since reading the controls overwrites it.
    UpdateData(true);
    if (m_chart == AccountChart::kSingleEntry) m_nFlagA = m_nOtherAccount;
    EndDialog(platform::app::IDCANCEL);
}

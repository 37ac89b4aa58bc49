/*
 * Lets the user browse the goods catalogue level by level or by a name filter, and edit one group
 * or goods item at a time. The browser fills in the steps its base dialog leaves open, such as
 * filling the list, checking commands, and adding, deleting or copying a row. Adding and modifying
 * both end in EditItem, which runs the edit dialog; that dialog loads the record, checks it and
 * writes it itself, and the browser only takes over the resulting code. The note captions read in
 * InitColumns must be there before the list is filled or a goods item is edited, as both depend on
 * them.
 */
#include "business/goods/dialogs/GoodsDlgs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "business/BusinessCommands.h"
#include "business/customers/Frd.h"
#include "core/catalog/CatalogCodeField.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/ParamRow.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/CatalogRows.h"
#include "ui/lists/ListMenus.h"

using namespace ui;
using platform::app::IDOK;

namespace {

constexpr int kGoodsLogModule = 7;
constexpr int kGoodsLogOperation = 1;
constexpr int kCatalogRight = 1;

QPushButton* GoodsButton(QWidget* parent, int id, const QString& text) {
    return WithId(new QPushButton(text, parent), id);
}

void LogGoods(const QString& note) {
    WriteLogRow(kGoodsLogModule, kGoodsLogOperation, note);
}

// A number as the fields show it: `decimals` places at most, no thousands separators, blank
// for zero.
QString FieldNumber(double value, int decimals, bool trimZeros) {
    // The limit is half of the last shown place, so whatever would round to zero is blank: with 2
    // decimals 0.004 gives an empty text and 0.006 gives "0.01".
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) return {};
    QString text = QString::number(value, 'f', decimals);
    // Only a text with a decimal point is trimmed, otherwise "100" would shrink to "1". With 4
    // decimals, 13 goes from "13.0000" to "13." and then "13".
    if (trimZeros && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    return text;
}

}  // namespace

// The two rights are separate bits, so the result runs from 0 to 3 and callers test one with a
// mask. Right "02" is the bit kCatalogRight, which changing the catalogue needs; right "05" alone
// gives 2.
int GoodsRights() {
    return (HasModuleRight(7, QStringLiteral("02")) ? 1 : 0) +
           (HasModuleRight(7, QStringLiteral("05")) ? 2 : 0);
}

// --- The browser -------------------------------------------------------------------------------

CGoodsListDlg::CGoodsListDlg(platform::db::Database* database, int chooseMode,
                             const QString& startCode, QWidget* parent)
    : CCatalogDlg(kTemplateId, kListId, database, chooseMode, parent),
      m_filterEdit(WithId(new QLineEdit(this), kFilterId)),
      m_parentText(WithId(new QLabel(this), kParentTextId)),
      m_closeButton(GoodsButton(this, 2, QStringLiteral("&X.关闭"))) {
    setWindowTitle(QStringLiteral("存货目录..."));
    m_sItemName = QStringLiteral("存货");
    QString start = startCode;
    // A start code may end in the level separator; "01-" opens the group "01".
    if (start.endsWith(QLatin1Char('-'))) start.chop(1);
    SetCurrentCode(start);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("名称含："), this));
    top->addWidget(m_filterEdit);
    top->addWidget(new QLabel(QStringLiteral("父类组："), this));
    top->addWidget(m_parentText, 1);
    LayOutBrowser(top, QSize(580, 300),
                  {{1, QStringLiteral("&O.打开")},
                   {kDownId, QStringLiteral("&I.进下级")},
                   {kAddGroupId, QStringLiteral("&Z.增类组")},
                   {kAddGoodsId, QStringLiteral("&N.增存货")},
                   {kModifyId, QStringLiteral("&M.修改")},
                   {kDeleteId, QStringLiteral("&D.删除")}},
                  m_closeButton);

    // The buttons are mapped to list commands rather than given handlers of their own, so a button
    // and the matching menu entry lead to the same code. The two add commands are bound at the end
    // of this constructor.
    ForwardClicksToList({{kDownId, ID_LIST_DOWN},
                         {kAddGroupId, business::ID_ADD_GOODS_GROUP},
                         {kAddGoodsId, ID_LIST_NEW},
                         {kModifyId, ID_LIST_MODIFY},
                         {kDeleteId, ID_LIST_DELETE}});
    connect(m_filterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The filter must be stored before the refill, because FillList reads it. Selecting the
        // first row afterwards leaves a match ready to open while the user is still typing.
        m_sFilter = text;
        RefillList();
        if (GetList().GetItemCount() > 0) {
            GetList().SetItemSelected(0, true);
            GetList().SetItemFocused(0, true);
        }
    });
    GetList().ListCommands().On(business::ID_ADD_GOODS_GROUP, [this] { AddItems(true); });
    GetList().ListCommands().On(ID_LIST_NEW, [this] { AddItems(false); });
}

void CGoodsListDlg::AfterInitList() {
    SetDefaultId(1);
    m_filterEdit->setEnabled(true);
    UpdateButtons();
}

void CGoodsListDlg::UpdateButtons() {
    const bool right = (GoodsRights() & kCatalogRight) != 0;
    GetDlgItem(kAddGroupId)->setEnabled(right && !Filtered());
    for (int id : {kAddGoodsId, kModifyId, kDeleteId}) GetDlgItem(id)->setEnabled(right);
    m_closeButton->setText(GetCurrentCode().isEmpty() ? QStringLiteral("&X.关闭")
                                                      : QStringLiteral("&X.后退"));
}

// NewItems takes no argument, so the wanted type travels to EditItem in m_bAddGoods. It is set
// back to true afterwards, so that goods remain the default for any other way of adding.
void CGoodsListDlg::AddItems(bool group) {
    m_bAddGoods = !group;
    NewItems();
    m_bAddGoods = true;
}

bool CGoodsListDlg::IsCommandAllowed(int id) {
    switch (id) {
        case ID_LIST_NEW:
        case business::ID_ADD_GOODS_GROUP:
        case ID_LIST_MODIFY:
        case ID_LIST_DELETE:
        case ID_EDIT_CUT:
        case ID_EDIT_PASTE:
            // Whatever changes the catalogue needs both the catalogue right and an unfiltered
            // list. Modify also needs exactly one selected row, while deleting and cutting accept
            // several.
            if (Filtered() || (GoodsRights() & kCatalogRight) == 0) return false;
            return id != ID_LIST_MODIFY || GetList().GetSelectedCount() == 1;
        case ID_EDIT_COPY:
        case ID_LIST_UP:
        case ID_LIST_DOWN:
            // Copying and changing level need no right, but they do need the list to show one
            // level of the catalogue.
            return !Filtered();
        case ID_LIST_OPEN:
            return GetList().GetSelectedCount() == 1;
        default:
            return true;
    }
}

bool CGoodsListDlg::IsCommandSupported(int id) {
    return IsCommandAllowed(id);
}

void CGoodsListDlg::InitColumns() {
    CTextArray captions;
    CParamRow(GetDatabase()).GetValueList(11, captions);
    // Caption i belongs to note column NTi, so the order is kept; captions beyond the tenth have
    // no column and are dropped.
    for (int i = 0; i < captions.GetSize() && i < CChSubt::kNoteCount; ++i)
        m_noteCaptions << captions[i];
    QStringList names{QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("属性"),
                      QStringLiteral("参考成本"), QStringLiteral("税率％")};
    QList<int> widths{90, 180, 50, 90, 70};
    // Names and widths must grow together, one width for each caption.
    for (const QString& caption : m_noteCaptions) names << caption, widths << 90;
    GetList().InsertColumns(names, widths);
}

int CGoodsListDlg::GetColumnFormat(int column) {
    // Columns count from 0 in the order of InitColumns, so 3 is the reference cost.
    return column == 3 ? ListControl::kAlignRight : ListControl::kAlignLeft;
}

void CGoodsListDlg::FillList() {
    CQvDataArray rows;
    if (Filtered()) {
        // The filter works from a record without a code, so it is not tied to the current group,
        // and its where text leaves out groups. Matches are ordered by code.
        CChSubt().LoadAll(Db(), rows, CQvData::kWhereChildren, GoodsNameFilter(m_sFilter),
                          QStringLiteral("Order By KNO"));
    } else {
        CChSubt(GetCurrentCode()).LoadAll(Db(), rows, CQvData::kWhereChildren);
    }
    CChSubt row;  // the array holds base records: its accessors read a copy
    for (int i = 0; i < rows.GetSize(); ++i) {
        row.Copy(rows[i]);
        // The cells must follow the column order of InitColumns, with the notes last. The cost
        // keeps two places, while the rate shows up to four without trailing zeros: 13.5 appears
        // as "13.5".
        QStringList texts{row.Code(), row.Name(),
                          row.IsGoods() ? QStringLiteral("存货") : QStringLiteral("类组"),
                          FieldNumber(row.Cost(), 2, false), FieldNumber(row.TaxRate(), 4, true)};
        for (int n = 0; n < m_noteCaptions.size(); ++n) texts << row.Note(n);
        GetList().AppendRow(texts, row.IsGoods() ? 1 : 0);
    }
    QString parent;
    if (!Filtered() && !GetCurrentCode().isEmpty()) {
        CChSubt group(GetCurrentCode());
        group.LoadFirst(Db(), CQvData::kWhereKey, false);
        parent = GetCurrentCode() + QStringLiteral("  ") + group.Name();
    }
    m_parentText->setText(parent);
    // Both the current code and the filter may have changed since the last fill, and the button
    // states and the close caption depend on them.
    UpdateButtons();
    // With a filter active the focus stays where it is, so that typing in the filter field is not
    // interrupted by each refill.
    if (!Filtered()) GetList().setFocus();
}

void CGoodsListDlg::CustomizeListMenu(QMenu& menu) {
    if (QAction* add = FindMenuCommand(menu, ID_LIST_NEW))
        add->setText(QStringLiteral("增存货(&N)\tCtrl+N"));
    InsertMenuCommand(menu, ID_LIST_OPEN, business::ID_ADD_GOODS_GROUP,
                      QStringLiteral("增类组(&Z)"));
}

void CGoodsListDlg::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {600, 650};
}

unsigned CGoodsListDlg::GetClipboardFormat() {
    return kClipboardFormat;
}

bool CGoodsListDlg::CodeExists(const QString& code) {
    return CChSubt(code).LoadFirst(Db(), CQvData::kWhereKey, false) > 0;
}

bool CGoodsListDlg::IsReferenced(const QString& code) {
    return CChSubt(code).IsReferenced(Db());
}

// This is decided by the goods flag, not by looking for children, so an empty group is not a
// lowest level. HasLowerLevel is no plain opposite: for a code that no longer exists both return
// false.
bool CGoodsListDlg::IsLowestLevel(const QString& code) {
    CChSubt row(code);
    return row.LoadFirst(Db(), CQvData::kWhereKey, false) > 0 && row.IsGoods();
}

// A group counts as having a lower level even while it is empty, so that it can be entered and its
// first item added.
bool CGoodsListDlg::HasLowerLevel(const QString& code) {
    CChSubt row(code);
    return row.LoadFirst(Db(), CQvData::kWhereKey, false) > 0 && !row.IsGoods();
}

// The code goes in and out: on success it is the code the dialog saved, which may differ from the
// one passed in. Nothing is written here, since the dialog stores the record before it closes with
// IDOK.
bool CGoodsListDlg::EditItem(QString& code, bool isNew) {
    const int rights = GoodsRights();
    if (rights == 0) return false;
    bool goods = m_bAddGoods;
    if (!isNew) {
        CChSubt row(code);
        // The row can have disappeared since the list was filled, for instance through another
        // program using the same file.
        if (row.LoadFirst(Db(), CQvData::kWhereKey, false) == 0) return false;
        // For an existing row the stored flag decides the type; m_bAddGoods counts only for new
        // ones.
        goods = row.IsGoods();
    } else if (code.isEmpty()) {
        code = CChSubt(GetCurrentCode()).GetNextChildCode(Db());
    }
    // A group gets no note captions, so the dialog builds no note fields for it and leaves its
    // stored notes as they are.
    CGoodsEditDlg edit(GetDatabase(), rights, GetCurrentCode(), code, isNew, goods,
                       goods ? m_noteCaptions : QStringList(), this);
    if (edit.DoModal() != IDOK) {
        // A cancelled group must not leave the next addition set to groups.
        m_bAddGoods = true;
        return false;
    }
    code = edit.GetFullCode();
    return true;
}

bool CGoodsListDlg::CanDelete(const QString& code) {
    if ((GoodsRights() & kCatalogRight) == 0) return false;
    CChSubt row(code);
    return CanDeleteCatalogRow(Db(), row);
}

void CGoodsListDlg::DeleteItem(const QString& code) {
    CChSubt row(code);
    // The log row is written only when the deletion went through.
    if (DeleteCatalogRow(Db(), row)) LogGoods(QStringLiteral("删除：%1").arg(code));
}

// The source may be another data file: the row is read there and written to this dialog's database
// under the new code. The original record is kept apart from the target, because moving needs both
// the old and the new code.
bool CGoodsListDlg::CopyItem(platform::db::Database& source, const QString& code, QString& newCode,
                             bool cut) {
    CChSubt old(code);
    if (old.LoadFirst(source, CQvData::kWhereKey, false) == 0) return false;
    CChSubt target;
    target.Copy(old);
    target.SetCode(newCode);
    if (!MoveOrPasteCatalogRow(Db(), source, target, old, cut)) return false;
    // The code is read back from the record, so the caller and the log get the one it finally
    // carries.
    newCode = target.Code();
    LogGoods(
        cut ? QStringLiteral("移动：%1->%2").arg(code, newCode)
            : QStringLiteral("复制：%1 %2->%3 %4").arg(source.Name(), code, Db().Name(), newCode));
    return true;
}

void CGoodsListDlg::OnCancel() {
    // In an unfiltered list below the top level, cancelling goes up one level instead of closing.
    // At the top, or with a filter active, it closes the dialog.
    if (!Filtered() && !GetCurrentCode().isEmpty()) {
        GetList().SendCommand(ID_LIST_UP);
        return;
    }
    CCatalogDlg::OnCancel();
}

// --- The edit dialog ---------------------------------------------------------------------------

CGoodsEditDlg::CGoodsEditDlg(platform::db::Database* database, int rights,
                             const QString& parentCode, const QString& code, bool isNew,
                             bool isGoods, const QStringList& noteCaptions, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_pDatabase(database),
      m_nRights(rights),
      m_sParentCode(parentCode),
      m_bNew(isNew),
      m_bGoods(isGoods),
      m_record(code),
      m_captions(noteCaptions.mid(0, CChSubt::kNoteCount)) {
    m_nPlaceMode = 10;  // bottom right inside the parent unless remembered
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one caption and its edit field, then moves to the next grid row. Only a caption that is
    // looked up later, such as the cost caption hidden for groups, needs an id of its own.
    auto field = [&](const QString& caption, int id, int labelId = -1) {
        auto* label = new QLabel(caption, this);
        if (labelId >= 0) WithId(label, labelId);
        grid->addWidget(label, row, 0);
        auto* edit = WithId(new CMaskedEdit(this), id);
        edit->setMinimumWidth(240);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    // The code row is built by hand because its fixed prefix is a label in front of the editable
    // part.
    grid->addWidget(new QLabel(QStringLiteral("代码："), this), row, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(WithId(new QLabel(this), kPrefixId));
    codeRow->addWidget(WithId(new CMaskedEdit(this), kCodeId), 1);
    grid->addLayout(codeRow, row++, 1);
    field(QStringLiteral("名称："), kNameId);
    field(QStringLiteral("参考成本："), kCostId, kCostLabelId);
    field(QStringLiteral("税率％："), kTaxRateId);
    field(QStringLiteral("数量："), kQuantityId);
    field(QStringLiteral("单价："), kPriceId);
    field(QStringLiteral("金额："), kAmountId);
    for (int i = 0; i < m_captions.size(); ++i)
        field(m_captions[i] + QStringLiteral("："), kFirstNoteId + i, kFirstNoteLabelId + i);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(GoodsButton(this, 1, QStringLiteral("&S.确认")));
    buttons->addWidget(GoodsButton(this, 2, QStringLiteral("&X.取消")));
    layout->addLayout(buttons);
    // The filter lets the three fields recalculate when one of them is left, rather than at each
    // keystroke.
    for (int id : {kQuantityId, kPriceId, kAmountId}) GetDlgItem(id)->installEventFilter(this);
}

bool CGoodsEditDlg::OnInitDialog() {
    platform::db::Database& db = *m_pDatabase;
    // Finding no row is the normal case for a new code. ClearValues would wipe the code with
    // everything else, so it is saved first and put back.
    if (m_record.LoadFirst(db, CQvData::kWhereKey, false) == 0) {
        const QString code = m_record.Code();
        m_record.ClearValues();
        m_record.SetCode(code);
    }
    // The code is split into a fixed prefix and an editable rest, which ValidateData joins again.
    // A new record is offered the next free code under its parent, while a stored one keeps its
    // own.
    const CatalogCodeField field =
        m_bNew
            ? NewCatalogCodeField(m_sParentCode, CChSubt(m_sParentCode).GetNextChildCode(db))
            : StoredCatalogCodeField(m_sParentCode, m_record.Code(), m_record.GetMaxCodeLength(db));
    m_sPrefix = field.prefix;
    m_sCodeText = field.text;
    m_nMaxCodeLength = field.maxLength;
    if (m_bNew) {
        m_record.SetGoods(m_bGoods);
    } else {
        // The record as loaded is kept because Modify compares against it, and the old rate
        // because ValidateData hands a group's rate down only when it has changed.
        m_old = m_record;
        m_oldTaxRate = m_record.TaxRate();
    }
    m_sCost = FieldNumber(m_record.Cost(), 2, false);
    m_sTaxRate = FieldNumber(m_record.TaxRate(), 2, false);
    GetDlgItemAs<QLabel>(kPrefixId)->setText(m_sPrefix);
    // The field accepts at least one digit even when the computed length is zero or less.
    GetDlgItemAs<CMaskedEdit>(kCodeId)->SetFilter(QStringLiteral("STRING DIGIT"),
                                                  qMax(1, m_nMaxCodeLength));
    GetDlgItemAs<CMaskedEdit>(kNameId)->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    GetDlgItemAs<CMaskedEdit>(kCostId)->SetFilter(QStringLiteral("NUMBER"), 14);
    GetDlgItemAs<CMaskedEdit>(kTaxRateId)->SetFilter(QStringLiteral("NUMBER"), 8, 4);
    GetDlgItemAs<CMaskedEdit>(kQuantityId)->SetFilter(QStringLiteral("NUMBER"), 16, 4);
    GetDlgItemAs<CMaskedEdit>(kPriceId)->SetFilter(QStringLiteral("NUMBER"), 16, 4);
    GetDlgItemAs<CMaskedEdit>(kAmountId)->SetFilter(QStringLiteral("NUMBER"), 16, 2);
    for (int i = 0; i < m_captions.size(); ++i)
        GetDlgItemAs<CMaskedEdit>(kFirstNoteId + i)
            ->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    if (!m_bGoods) {
        // A group has no cost of its own and nothing to count.
        GetDlgItem(kCostLabelId)->hide();
        GetDlgItem(kCostId)->hide();
        for (int id : {kQuantityId, kPriceId, kAmountId}) GetDlgItem(id)->setEnabled(false);
    }
    setWindowTitle(
        m_bNew ? (m_bGoods ? QStringLiteral("新增存货...") : QStringLiteral("新增类组..."))
               : (m_bGoods ? QStringLiteral("修改存货...") : QStringLiteral("修改类组...")));
    adjustSize();
    return CPosMemoryDlg::OnInitDialog();
}

// The record offers its name and notes only through accessors, so they pass through a local
// variable in both directions. Code, cost and rate stay texts until ValidateData converts them.
// Quantity, price and amount are left out on purpose of the exchange: they are a calculator on the
// dialog and are not stored.
void CGoodsEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    ExchangeText(save, kCodeId, m_sCodeText);
    QString name = m_record.Name();
    ExchangeText(save, kNameId, name);
    m_record.SetName(name);
    ExchangeText(save, kCostId, m_sCost);
    ExchangeText(save, kTaxRateId, m_sTaxRate);
    for (int i = 0; i < m_captions.size(); ++i) {
        QString note = m_record.Note(i);
        ExchangeText(save, kFirstNoteId + i, note);
        m_record.SetNote(i, note);
    }
}

double CGoodsEditDlg::Number(int id) const {
    // An empty or unreadable text counts as 0.
    return GetDlgItemAs<QLineEdit>(id)->text().trimmed().toDouble();
}

void CGoodsEditDlg::SetText(int id, const QString& text) {
    GetDlgItemAs<QLineEdit>(id)->setText(text);
}

void CGoodsEditDlg::FollowQuantityOrAmount() {
    const double quantity = Number(kQuantityId);
    const double amount = Number(kAmountId);
    // The first test keeps the division away from zero; the second requires quantity and amount to
    // have the same sign. Quantity 3 and amount 10 give "3.3333", -2 and -10 give "5.0000", while
    // 5 and -10 clear the price.
    if (std::fabs(quantity) > 0.000001 && quantity * amount > 0.000001) {
        SetText(kPriceId, QString::number(amount / quantity, 'f', 4));
    } else {
        SetText(kPriceId, QString());
    }
}

void CGoodsEditDlg::FollowPrice() {
    // Without a price the typed amount is left alone. Otherwise price 3.3333 and quantity 3 give
    // 9.9999, shown as "10.00", so a price rounded by the other calculation still leads back to
    // its amount.
    if (GetDlgItemAs<QLineEdit>(kPriceId)->text().trimmed().isEmpty()) return;
    SetText(kAmountId, QString::number(Number(kPriceId) * Number(kQuantityId), 'f', 2));
}

// Setting a text from code moves no focus, so the two calculations cannot set each other off. The
// event still goes on to the base class, which the fields need for their normal focus handling.
bool CGoodsEditDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == GetDlgItem(kPriceId)) {
            FollowPrice();
        } else if (watched == GetDlgItem(kQuantityId) || watched == GetDlgItem(kAmountId)) {
            FollowQuantityOrAmount();
        }
    }
    return CPosMemoryDlg::eventFilter(watched, event);
}

bool CGoodsEditDlg::ValidateData() {
    // Going through a number drops leading zeros, so "007" is stored as "7". UpdateData(false)
    // then writes the members back to all exchanged fields, so they must already hold what the
    // user typed.
    m_sCodeText = QString::number(LeadingNumber(m_sCodeText));
    UpdateData(false);
    m_record.SetCode(m_sPrefix + m_sCodeText);
    // A group is always stored with cost 0; for goods a blank field reads as 0.
    m_record.SetCost(m_bGoods ? m_sCost.trimmed().toDouble() : 0.0);
    const double rate = m_sTaxRate.trimmed().toDouble();
    // The rate is checked before anything is written, so a refusal leaves the database untouched
    // and the dialog open.
    if (!IsValidTaxRate(rate)) return RefuseAt(kTaxRateId, QStringLiteral("税率不合理！"));
    m_record.SetTaxRate(rate);
    platform::db::Database& db = *m_pDatabase;
    try {
        if (m_bNew) {
            if (!m_record.Insert(db, true)) return false;
        } else {
            // The rename and the hand-down of a group's rate succeed or fail together.
            platform::db::Transaction transaction(db);
            // Returning here skips the commit, just as an engine error does.
            if (!m_record.Modify(db, m_old, true)) return false;
            // The rate goes down only when it really changed; otherwise merely renaming a group
            // would overwrite the rates set on its items. A change from 13 to 9 writes 9 to every
            // row below. It must follow Modify, because the rows are looked up under the record's
            // new code.
            if (!m_record.IsGoods() && std::fabs(rate - m_oldTaxRate) > 0.0001)
                m_record.HandDownTaxRate(db);
            transaction.Commit();
        }
    } catch (const platform::db::DbException& error) {
        // An engine error is shown and the dialog stays open with its input, so the user can
        // correct it or cancel.
        platform::app::Message(EngineErrorText(error));
        return false;
    }
    // Logged only after the write has succeeded. A modification names both codes, even when they
    // are equal.
    LogGoods(m_bNew ? QStringLiteral("增加：%1").arg(m_record.Code())
                    : QStringLiteral("修改：%1->%2").arg(m_old.Code(), m_record.Code()));
    // From here on the member holds the saved record's own code, so later code must not read it as
    // the parent's.
    m_sParentCode = m_record.Code();
    return true;
}

/*
 * Edits one asset card through input controls laid over the drawn card. ShowValues copies the
 * document's card into the controls and TakeValues copies it back, so a handler takes the values
 * before it works on the card and shows them afterwards. Typing an account code refreshes names
 * and cost at once, while the accumulated depreciation is read again only when a field it depends
 * on is left. SaveCard checks the card, writes it and brings the list into line. The document's
 * m_saved copy, renewed after each load and save, tells whether there are unsaved edits.
 */
#include "assets/form/AstCardFrmView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "assets/cards/AstCardDoc.h"
#include "assets/list/AstCardListView.h"
#include "core/text/NumberFormat.h"
#include "platform/app/Message.h"
#include "shell/app/AccountDialogs.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWordComboBox.h"
#include "ui/dialogs/EngineErrorStop.h"

using namespace platform::app;

namespace {

// The words of the combos may not hold what the stored lists use as separators.
const QString kRefused = QStringLiteral("'|[]\\");

// What a card's accumulated depreciation depends on of what the form edits.
QString DepreciationInputs(const AssetCardRecord& card) {
    // One comparable key from the three inputs. The amount enters with two decimals, so 1200 and
    // 1200.001 both give "1200.00" and count as unchanged.
    return card.KNO + u'\n' + card.MO + u'\n' + QString::number(card.my, 'f', 2);
}

// The boxes show what they read back: no "," between the groups of digits.
QString NumberText(double value, int decimals) {
    return FormatNumber(value, 0, decimals == 2 ? 2 : 0, decimals).remove(u',');
}

}  // namespace

CAstCardFrmView::CAstCardFrmView(QWidget* parent) : CQvCardFrmView(parent) {
    // The control id becomes the object name, which is how Refuse finds the field to put the focus
    // on.
    const auto name = [](QWidget* control, int id) {
        control->setObjectName(QString::number(id));
        return control;
    };
    const auto masked = [&](int id) {
        auto* edit = new CMaskedEdit(this);
        name(edit, id);
        // Lets eventFilter see Enter before the edit does. The remarks get no filter, so Enter
        // there still breaks the line.
        edit->installEventFilter(this);
        return edit;
    };
    const auto words = [&](int id) {
        auto* combo = new CWordComboBox(this);
        name(combo, id);
        combo->installEventFilter(this);
        return combo;
    };
    const auto button = [&](int id, const QString& text) {
        auto* push = new QPushButton(text, this);
        name(push, id);
        push->setAutoDefault(false);
        return push;
    };
    auto* groupLabel = new QLabel(QStringLiteral("固定资产类组对应的会计科目："), this);
    groupLabel->move(10, 6);
    m_groupCode = new QLineEdit(this);
    name(m_groupCode, kGroupCode);
    m_groupCode->setReadOnly(true);
    m_groupName = new QLineEdit(this);
    name(m_groupName, kGroupName);
    m_groupName->setReadOnly(true);
    m_groupButton = button(kGroupButton, QStringLiteral("&B"));
    // The group boxes start after the label's measured width, which varies with the font.
    const int labelWidth = groupLabel->sizeHint().width();
    m_groupCode->setGeometry(14 + labelWidth, 3, 110, 22);
    m_groupName->setGeometry(128 + labelWidth, 3, 240, 22);
    m_groupButton->setGeometry(372 + labelWidth, 3, 30, 22);

    m_code = masked(kCode);
    m_codeButton = button(kCodeButton, QStringLiteral("..."));
    m_features = words(kFeatures);
    m_place = words(kPlace);
    m_department = words(kDepartment);
    m_quantity = masked(kQuantity);
    m_unit = words(kUnit);
    m_price = masked(kPrice);
    m_installation = masked(kInstallation);
    m_residual = masked(kResidual);
    m_accumulated = masked(kAccumulated);
    m_accumulatedButton = button(kAccumulatedButton, QStringLiteral("..."));
    m_expense = masked(kExpense);
    m_expenseButton = button(kExpenseButton, QStringLiteral("..."));
    m_purchase = masked(kPurchase);
    m_method = new QComboBox(this);
    name(m_method, kMethod);
    m_workUnit = words(kWorkUnit);
    m_life = masked(kLife);
    m_period = masked(kPeriod);
    m_opening = masked(kOpening);
    m_remarks = new QPlainTextEdit(this);
    name(m_remarks, kRemarks);
    // Enter in the card's fields goes to this hidden button's handler (the event filter).
    QPushButton* enter = button(3, QString());
    enter->hide();
    connect(enter, &QPushButton::clicked, this, [this] { OnEnter(); });
    for (QPushButton* push : {m_codeButton, m_accumulatedButton, m_expenseButton})
        push->setFixedSize(24, 20);

    connect(m_groupButton, &QPushButton::clicked, this, [this] { ChooseGroup(); });
    connect(m_codeButton, &QPushButton::clicked, this, [this] { ChooseAccount(kCode); });
    connect(m_accumulatedButton, &QPushButton::clicked, this,
            [this] { ChooseAccount(kAccumulated); });
    connect(m_expenseButton, &QPushButton::clicked, this, [this] { ChooseAccount(kExpense); });
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so the
    // ShowValues call in the handler does not start it again.
    connect(m_method, qOverload<int>(&QComboBox::activated), this, [this] { OnMethodChosen(); });
    // The textEdited signal is sent for typing but not for setText, so code that fills one of
    // these boxes itself has to call OnAccountEdited, as ChooseAccount does.
    for (CMaskedEdit* edit : {m_code, m_accumulated, m_expense})
        connect(edit, &QLineEdit::textEdited, this, [this] { OnAccountEdited(); });
    // These are the three fields that make up DepreciationInputs. The expense account is left out
    // because the accumulated figure does not depend on it. A field added to the key has to be
    // connected here too.
    for (CMaskedEdit* edit : {m_code, m_accumulated, m_opening})
        connect(edit, &QLineEdit::editingFinished, this, [this] { OnDepreciationInputsLeft(); });
}

CAstCardDoc* CAstCardFrmView::CardDocument() const {
    return dynamic_cast<CAstCardDoc*>(GetDocument());
}

// Prepares limits, word lists and input filters. It has to run before ShowValues, because the
// method combo cannot take an index until its items exist.
void CAstCardFrmView::InitControls() {
    CAstCardDoc* doc = CardDocument();
    platform::db::Database* database = doc ? doc->m_pDatabase : nullptr;
    const struct {
        CWordComboBox* combo;
        int list;
        int limit;
    } combos[] = {{m_features, 9773, 60},
                  {m_place, 9776, 60},
                  {m_department, 9771, 30},
                  {m_unit, 9775, 10},
                  {m_workUnit, 9774, 10}};
    for (const auto& c : combos) {
        c.combo->SetTextLimit(c.limit);
        // Without a database the combos keep their limits but get no words to choose from.
        if (database) c.combo->LoadWords(CWordComboBox::kWordGroup, c.list, database, kRefused);
    }
    // The position of an item is the stored method K: 0 straight line, 1 units of work, 2 sum of
    // the years' digits, 3 double declining balance. Reordering them would change the meaning of
    // stored cards, and the tests for K == 1 rely on it. Clearing first avoids doubled items if
    // this runs again.
    m_method->clear();
    m_method->addItems({QStringLiteral("平均年限法"), QStringLiteral("工作量法"),
                        QStringLiteral("年数总和法"), QStringLiteral("双倍余额递减法")});
    for (CMaskedEdit* edit : {m_code, m_accumulated, m_expense})
        edit->SetFilter(QStringLiteral("STRING 0123456789-"), 25, -1);
    m_quantity->SetFilter(QStringLiteral("NUMBER"), 14, 6);
    for (CMaskedEdit* edit : {m_price, m_installation, m_residual, m_opening})
        edit->SetFilter(QStringLiteral("NUMBER"), 14, 2);
    m_purchase->SetFilter(QStringLiteral("STRING DIGIT"), 6, -1);
    m_life->SetFilter(QStringLiteral("NUMBER"), 14, 6);
    m_period->SetFilter(QStringLiteral("NUMBER"), 14, 6);
}

void CAstCardFrmView::OnInitialUpdate() {
    CQvCardFrmView::OnInitialUpdate();
    InitControls();
    if (CAstCardDoc* doc = CardDocument()) {
        ShowValues();
        EnableControls();
        // The loaded card is the starting point for finding edits, and m_readFor is set to its
        // inputs so that merely leaving a field does not read the depreciation again.
        doc->m_saved = doc->m_card;
        m_readFor = DepreciationInputs(doc->m_card);
    }
}

// Puts each control on its item of the drawn card, so it has to run again whenever the items are
// rebuilt. The table pairs a control with an item number and an inset; the two numbers must follow
// the item order that the document builds.
void CAstCardFrmView::OnUpdate(platform::app::View* sender, int hint, QObject* object) {
    CQvCardFrmView::OnUpdate(sender, hint, object);
    const struct {
        QWidget* control;
        int item;
        // Negative for the "..." buttons, positive for the input fields; the sign also decides the
        // last argument of PlaceControlOnItem.
        int inset;
    } placed[] = {
        {m_code, 1, 10},      {m_codeButton, 2, -30},     {m_features, 5, 10},
        {m_place, 7, 10},     {m_department, 9, 10},      {m_quantity, 13, 10},
        {m_unit, 15, 10},     {m_price, 17, 10},          {m_installation, 19, 10},
        {m_residual, 21, 10}, {m_accumulated, 23, 10},    {m_accumulatedButton, 24, -30},
        {m_expense, 26, 10},  {m_expenseButton, 27, -30}, {m_purchase, 29, 10},
        {m_method, 31, 10},   {m_workUnit, 33, 10},       {m_life, 35, 10},
        {m_period, 39, 10},   {m_remarks, 41, 10},
    };
    for (const auto& p : placed) {
        if (p.control == m_remarks) {
            const QRect box = m_layout.GetItemScreenRect(p.item, false);
            // The remarks fill their whole box less a margin: a box of 200 by 100 gives a control
            // of 180 by 94. A null box leaves the control where it was.
            if (!box.isNull()) m_remarks->setGeometry(box.adjusted(10, 3, -10, -3));
            continue;
        }
        PlaceControlOnItem(p.control, p.item, p.inset, p.inset > 0);
    }
    // The opening is an amount as wide as the price, at the start of its row.
    m_opening->resize(m_price->width(), m_opening->height());
    PlaceControlOnItem(m_opening, 43, 10, false);
}

void CAstCardFrmView::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) {
    // The printout carries every value; the screen keeps its empty value items.
    CAstCardDoc* doc = CardDocument();
    if (!doc) return;
    // Typed but unsaved values are printed too, and the depreciation is brought up to date for
    // them before the items are built.
    TakeValues();
    OnDepreciationInputsLeft();
    // Copied only after the step above, since that may rebuild the items. The base prints from
    // m_layout, so the full items are swapped in for the call; afterwards the document's items are
    // built again without the values the controls show, and the view gets its copy back.
    const std::vector<CardItemRecord> screen = m_layout.m_items;
    doc->BuildCardItems(doc->m_layout.m_items, CAstCardDoc::CardValues::kAll);
    m_layout.m_items = doc->m_layout.m_items;
    CQvCardFrmView::OnPrint(dc, info);
    doc->BuildCardItems(doc->m_layout.m_items, CAstCardDoc::CardValues::kWithoutControl);
    m_layout.m_items = screen;
}

// Copies every control into the card without checking; SaveCard does the checking. Text that is
// not a number becomes 0, and a combo without a chosen method gives K = -1, which SaveCard
// refuses.
void CAstCardFrmView::TakeValues() {
    CAstCardDoc* doc = CardDocument();
    // While ShowValues is filling the controls some still hold the previous card, and taking them
    // now would overwrite the new card with old values.
    if (!doc || m_showing) return;
    AssetCardRecord& c = doc->m_card;
    c.KNO = m_code->text().trimmed();
    c.ggtz = m_features->currentText().trimmed();
    c.cfdd = m_place->currentText().trimmed();
    c.sybm = m_department->currentText().trimmed();
    c.nu = m_quantity->text().toDouble();
    c.dw = m_unit->currentText().trimmed();
    c.mmy = m_price->text().toDouble();
    c.Amy = m_installation->text().toDouble();
    c.zy = m_residual->text().toDouble();
    c.MO = m_accumulated->text().trimmed();
    c.ZO = m_expense->text().trimmed();
    c.BT = m_purchase->text().trimmed();
    c.K = m_method->currentIndex();
    c.gb = m_workUnit->currentText().trimmed();
    c.uy = m_life->text().toDouble();
    c.zt = m_period->text().toDouble();
    c.my = m_opening->text().toDouble();
    QString remarks = m_remarks->toPlainText();
    // The text control separates lines with "\n" alone, the card stores "\r\n"; ShowValues
    // converts the other way. Without the pair, a card with several lines of remarks could differ
    // from its saved copy though nobody edited it.
    remarks.replace(u'\n', QStringLiteral("\r\n"));
    c.bz = remarks;
}

void CAstCardFrmView::ShowValues() {
    CAstCardDoc* doc = CardDocument();
    if (!doc) return;
    // Setting a control can send signals whose handlers take values or read the database; those
    // handlers return at once while this is set.
    m_showing = true;
    const AssetCardRecord& c = doc->m_card;
    m_groupCode->setText(doc->m_group.Code());
    m_groupName->setText(doc->m_group.Name());
    m_code->setText(c.KNO);
    m_features->setCurrentText(c.ggtz);
    m_place->setCurrentText(c.cfdd);
    m_department->setCurrentText(c.sybm);
    m_quantity->setText(NumberText(c.nu, 6));
    m_unit->setCurrentText(c.dw);
    m_price->setText(NumberText(c.mmy, 2));
    m_installation->setText(NumberText(c.Amy, 2));
    m_residual->setText(NumberText(c.zy, 2));
    m_accumulated->setText(c.MO);
    m_expense->setText(c.ZO);
    m_purchase->setText(c.BT);
    // A stored method outside 0 to 3 is shown as no choice, so the user has to pick one before the
    // card can be saved.
    m_method->setCurrentIndex(c.K >= 0 && c.K < 4 ? c.K : -1);
    m_workUnit->setCurrentText(c.gb);
    m_life->setText(NumberText(c.uy, 6));
    m_period->setText(NumberText(c.zt, 6));
    m_opening->setText(NumberText(c.my, 2));
    QString remarks = c.bz;
    remarks.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_remarks->setPlainText(remarks);
    m_showing = false;
}

void CAstCardFrmView::EnableControls() {
    CAstCardDoc* doc = CardDocument();
    const bool editable = CAstCardDoc::HasEditRight();
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_code,         m_codeButton,    m_features,    m_place,
             m_department,   m_quantity,      m_unit,        m_price,
             m_installation, m_residual,      m_accumulated, m_accumulatedButton,
             m_expense,      m_expenseButton, m_purchase,    m_method,
             m_life,         m_period,        m_opening,     m_remarks})
        control->setEnabled(editable);
    // The unit of work belongs to method 1 alone, so this depends on the card as well as on the
    // right and must be called again after another card is loaded.
    m_workUnit->setEnabled(editable && doc && doc->m_card.K == 1);
    // Choosing another group only changes which cards are listed, so it needs no edit right.
    m_groupButton->setEnabled(true);
}

// Call this once the document holds the new card. The values come first, then the placing; the
// controls are enabled last, from the new card's method.
void CAstCardFrmView::Refresh() {
    CAstCardDoc* doc = CardDocument();
    if (!doc) return;
    ShowValues();
    OnUpdate(nullptr, 0, nullptr);
    doc->m_saved = doc->m_card;
    m_readFor = DepreciationInputs(doc->m_card);
    EnableControls();
}

void CAstCardFrmView::OnMethodChosen() {
    CAstCardDoc* doc = CardDocument();
    if (!doc) return;
    // Brings the new method into the card, along with anything typed elsewhere, which the
    // ShowValues call below would otherwise overwrite with older values.
    TakeValues();
    // Going from method 1 to another drops the unit of work, and ShowValues then empties its box.
    if (doc->m_card.K != 1) doc->m_card.gb.clear();
    m_workUnit->setEnabled(doc->m_card.K == 1 && CAstCardDoc::HasEditRight());
    ShowValues();
}

// Runs at every keystroke in an account box, so it reads only names and cost; the accumulated
// depreciation waits for OnDepreciationInputsLeft.
void CAstCardFrmView::OnAccountEdited() {
    CAstCardDoc* doc = CardDocument();
    if (!doc || !doc->m_pDatabase || m_showing) return;
    TakeValues();
    ui::StopOnEngineError([&] { doc->m_card.LoadNamesAndCost(*doc->m_pDatabase); });
    ShowDerivedValues();
}

// Called when a field is left, and directly before printing, before saving and after an account is
// chosen, where the field may not have been left. It takes the values in any case but reads the
// database only when the key has changed.
void CAstCardFrmView::OnDepreciationInputsLeft() {
    CAstCardDoc* doc = CardDocument();
    if (!doc || !doc->m_pDatabase || m_showing) return;
    TakeValues();
    const QString inputs = DepreciationInputs(doc->m_card);
    if (inputs == m_readFor) return;
    m_readFor = inputs;
    ui::StopOnEngineError([&] { doc->m_card.LoadDepreciation(*doc->m_pDatabase); });
    ShowDerivedValues();
}

// Rebuilds the drawn items but does not set the text of the boxes, so the cursor stays where the
// user is typing.
void CAstCardFrmView::ShowDerivedValues() {
    CAstCardDoc* doc = CardDocument();
    if (!doc) return;
    doc->BuildCardItems(doc->m_layout.m_items, CAstCardDoc::CardValues::kWithoutControl);
    OnUpdate(nullptr, 0, nullptr);
}

// Serves the three "..." buttons and Enter in an account box. The global function of the same name
// shows the choice and puts the result in code; when it returns false nothing is changed.
void CAstCardFrmView::ChooseAccount(int id) {
    CAstCardDoc* doc = CardDocument();
    if (!doc || !doc->m_pDatabase) return;
    TakeValues();
    auto* edit = id == kCode ? m_code : id == kAccumulated ? m_accumulated : m_expense;
    QString code = edit->text().trimmed();
    if (!::ChooseAccount(1, doc->m_pDatabase, 1, code, this)) return;
    edit->setText(code);
    // Filling the box from code sends no textEdited, and the focus has not left the field, so both
    // follow-up steps are called by hand. The expense account needs only the first.
    OnAccountEdited();
    if (id != kExpense) OnDepreciationInputsLeft();
    ShowValues();
    m_code->setFocus();
}

void CAstCardFrmView::ChooseGroup() {
    CAstCardDoc* doc = CardDocument();
    if (!doc || !doc->m_pDatabase) return;
    // Keeps what was typed in the card, because ShowValues further down writes all the boxes
    // again.
    TakeValues();
    QString code = doc->m_group.Code();
    // A cancelled choice and the choice of the same group both leave list and card alone.
    if (!::ChooseAccount(1, doc->m_pDatabase, 2, code, this) || code == doc->m_group.Code()) return;
    // The name is emptied before the load, so the old group's name is not carried along with the
    // new code.
    doc->m_group.SetCode(code);
    doc->m_group.SetName(QString());
    doc->m_group.LoadFirst(*doc->m_pDatabase, CQvData::kWhereKey, false);
    ShowValues();
    if (CAstCardListView* list = doc->ListView()) {
        // The refill resets the list's shown row, so selecting row 0 counts as a new card and
        // loads it, after offering to save edits of the present one. A group without cards gets no
        // selection.
        list->FillRows();
        list->SelectRow(doc->m_codes.GetSize() > 0 ? 0 : -1);
    }
}

// Turns a plain Enter in a filtered control into a step to the next field. Returning true keeps
// the key from the control itself; Enter with Shift, Ctrl or Alt goes on to the base.
bool CAstCardFrmView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            OnEnter();
            return true;
        }
    }
    return CQvCardFrmView::eventFilter(watched, event);
}

// In an account box Enter moves on only from a lowest-level account; any other code opens the
// account choice instead. From the other fields it goes to the next control in the tab order.
void CAstCardFrmView::OnEnter() {
    CAstCardDoc* doc = CardDocument();
    QWidget* focus = focusWidget();
    for (auto [edit, id, next] : {std::tuple<QWidget*, int, QWidget*>{m_code, kCode, m_features},
                                  {m_accumulated, kAccumulated, m_expense},
                                  {m_expense, kExpense, m_purchase}}) {
        if (focus != edit) continue;
        TakeValues();
        const QString code = static_cast<QLineEdit*>(edit)->text().trimmed();
        if (doc && doc->m_pDatabase && IsLowestLevelAccount(code, *doc->m_pDatabase))
            next->setFocus();
        else
            ChooseAccount(id);
        return;
    }
    focusNextChild();
}

// Returns false in every case, so a check in SaveCard can show its message, set the focus and
// leave in one statement.
bool CAstCardFrmView::Refuse(const QString& message, int id) {
    Message(message, QString(), MB_OK, MB_ICONSTOP);
    if (QWidget* control = findChild<QWidget*>(QString::number(id))) control->setFocus();
    return false;
}

bool CAstCardFrmView::SaveCard() {
    CAstCardDoc* doc = CardDocument();
    if (!doc || !doc->m_pDatabase) return false;
    platform::db::Database& database = *doc->m_pDatabase;
    // The figure of the card as saved, also where the field last typed into is not yet left.
    OnDepreciationInputsLeft();
    AssetCardRecord& c = doc->m_card;
    // The small tolerance lets rounding noise pass as zero: -0.000001 is accepted, -0.01 is
    // refused. The quantity limit of 0.9999 does the same for 1.
    if (c.zy < -0.00001) return Refuse(QStringLiteral("残值应不小于零！"), kResidual);
    if (c.zt < -0.00001)
        return Refuse(QStringLiteral("本期折旧期长(或工作量)应不小于零！"), kPeriod);
    if (c.uy < -0.00001) return Refuse(QStringLiteral("使用年限(或总工作量)应不小于零！"), kLife);
    if (c.nu < 0.9999) return Refuse(QStringLiteral("数量应不小于1！"), kQuantity);
    if (c.mmy < -0.00001) return Refuse(QStringLiteral("买价应不小于零！"), kPrice);
    if (c.Amy < -0.00001) return Refuse(QStringLiteral("安装费应不小于零！"), kInstallation);
    if (c.my < -0.00001) return Refuse(QStringLiteral("年初已提折旧应不小于零！"), kOpening);
    if (c.K < 0 || c.K > 3) return Refuse(QStringLiteral("折旧方法不正确！"), kMethod);
    if (c.dw.isEmpty()) return Refuse(QStringLiteral("未给出固定资产计量单位！"), kUnit);
    if (c.K == 1 && c.gb.isEmpty())
        return Refuse(QStringLiteral("未给出固定资产工作量的计量单位！"), kWorkUnit);
    // Done before the comparison below, so that a unit left over from method 1 is neither compared
    // nor stored.
    if (c.K != 1) c.gb.clear();
    // Six characters, year then month. The parts are compared as text, which orders digits of
    // equal length correctly: "200306" passes, "200313" fails because "13" is after "12", and
    // "099901" fails because "0999" is before "1000".
    if (c.BT.size() != 6 || c.BT.left(4) < QLatin1String("1000") ||
        c.BT.right(2) < QLatin1String("01") || c.BT.right(2) > QLatin1String("12"))
        return Refuse(QStringLiteral("未录入有效的固定资产购建年月！"), kPurchase);
    // Settled before the write. An unchanged card still goes through CheckAccountsAndSave, with
    // the flag false, and can still be refused for an account.
    const bool changed = c.IsDifferent(doc->m_saved);
    AssetCardRecord::AccountFault fault = AssetCardRecord::AccountFault::None;
    const auto checkAndSave = [&] { fault = c.CheckAccountsAndSave(database, changed); };
    // A card left as it was writes nothing. After an engine error the file says whether it holds
    // the card written, and one it holds counts as saved.
    if (!(changed ? ui::IsStored(ui::ChangeOrTellWhatIsStored(
                        checkAndSave, [&] { return c.IsStoredIn(database); }))
                  : ui::StopOnEngineError(checkAndSave)))
        return false;
    // An account fault comes back through the captured variable and not as an engine error, so it
    // is examined only after the call has succeeded.
    switch (fault) {
        case AssetCardRecord::AccountFault::Asset:
            return Refuse(QStringLiteral("固定资产应为最低级会计科目！"), kCode);
        case AssetCardRecord::AccountFault::Accumulated:
            return Refuse(QStringLiteral("累计折旧科目应为最低级会计科目！"), kAccumulated);
        case AssetCardRecord::AccountFault::Expense:
            return Refuse(QStringLiteral("折旧费科目应为最低级会计科目！"), kExpense);
        case AssetCardRecord::AccountFault::None:
            break;
    }
    m_code->setFocus();
    if (changed) {
        // The list rows carry the code, so a changed code needs a refill and a search for its new
        // row.
        if (c.KNO != doc->m_saved.KNO)
            if (CAstCardListView* list = doc->ListView()) {
                // A file the disk still fails leaves the list empty and says so.
                ui::StopOnEngineError([&] { list->FillRows(); });
                for (int row = 0; row < doc->m_codes.GetSize(); ++row)
                    if (doc->m_codes.GetAt(row) == c.KNO) {
                        doc->m_saved = c;  // the selection below finds nothing to ask
                        // The refill has reset the shown row, so this selection loads the card
                        // again. c refers to the document's card, so the copy made below is of the
                        // card as loaded.
                        list->SelectRow(row);
                        break;
                    }
            }
    }
    // Needed also when no row was selected above, or the next selection would offer to save the
    // same edits again.
    doc->m_saved = c;
    return true;
}

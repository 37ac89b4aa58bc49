/*
 * Asks for a voucher generator, one of its categories and a month, and keeps the three as indexes
 * and a number for the caller. OnInitDialog fills the boxes and calls OnGeneratorCloseUp itself,
 * so the first generator is handled like one chosen by hand: its data set is opened and its
 * categories are listed. ValidateData stores the choices on OK. The data set belongs to the
 * caller, and dialog and list share a pointer to it, so SetDataSet has to come before the dialog
 * runs.
 */
#include "business/comparison/GeneratorCompareDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DropDownList.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using namespace platform::app;

CGeneratorCategoryList::CGeneratorCategoryList(QWidget* parent) : CQvListCtrl(parent) {}

// The list is emptied before the index is checked, so -1 or an index past the end leaves it empty
// instead of showing the previous generator's categories.
void CGeneratorCategoryList::FillList(const VoucherGeneratorCatalog& catalog, int generator) {
    DeleteAllItems();
    const auto& generators = catalog.Generators();
    if (generator < 0 || generator >= int(generators.size())) return;
    for (const QString& category : generators[size_t(generator)].categories)
        AppendRow({category}, 0);
    if (GetItemCount() > 0) {
        EnsureVisible(0);
        SetItemSelected(0, true);
        SetItemFocused(0, true);
    }
}

void CGeneratorCategoryList::CustomizeContextMenu(QMenu& menu) {
    // Of the list menu only open stays: new, modify, delete, cut, copy, paste and select all go,
    // from the bottom up so that the positions hold.
    for (int position : {8, 7, 6, 5, 3, 2, 0}) ui::RemoveMenuItemAt(menu, position);
}

bool CGeneratorCategoryList::IsCommandSupported(int id) {
    // m_dataSet points to the caller's unique_ptr, so this sees its present state even after
    // OpenDataSet has replaced the database. It is false both without a pointer and with an empty
    // one.
    if (id == ui::ID_LIST_OPEN) return m_dataSet && *m_dataSet;
    return true;
}

void CGeneratorCategoryList::OnOpen() {
    if (IsCommandEnabled(ui::ID_LIST_OPEN)) OnOpenParentOK();
}

void CGeneratorCategoryList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {623};
}

CGeneratorCompareDlg::CGeneratorCompareDlg(VoucherGeneratorCatalog& catalog, int month,
                                           QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_catalog(catalog), m_month(month) {
    m_bEnterMovesFocus = false;
    setWindowTitle(QStringLiteral("设置凭证生成器的数据关联"));
    m_generators = ui::WithId(new ui::DropDownList(this), kGenerator);
    m_months = ui::WithId(new ui::DropDownList(this), kMonth);
    m_list = ui::WithId(new CGeneratorCategoryList(this), kCategories);
    // ValidateData stores one category index, so no more than one row may be selected.
    m_list->SetSingleSelection(true);
    m_list->setMinimumHeight(160);
    auto* open = ui::WithId(new QPushButton(QStringLiteral("&O.打开"), this), IDOK);
    auto* close = ui::WithId(new QPushButton(QStringLiteral("&X.关闭"), this), IDCANCEL);

    auto* choices = new QHBoxLayout;
    auto* generatorLabel = new QLabel(QStringLiteral("&Z.账套："), this);
    generatorLabel->setBuddy(m_generators);
    choices->addWidget(generatorLabel);
    choices->addWidget(m_generators, 1);
    choices->addSpacing(10);
    auto* monthLabel = new QLabel(QStringLiteral("&T.截止"), this);
    monthLabel->setBuddy(m_months);
    choices->addWidget(monthLabel);
    choices->addWidget(m_months);
    choices->addWidget(new QLabel(QStringLiteral("月底"), this));
    auto* left = new QVBoxLayout;
    left->addLayout(choices);
    left->addWidget(m_list, 1);
    auto* buttons = ui::MakeButtonColumn({open, close});
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    resize(470, 280);

    connect(m_generators, &ui::DropDownList::closedUp, this, [this] { OnGeneratorCloseUp(); });
}

bool CGeneratorCompareDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The list's open command depends on this pointer, and the list has none until now.
    m_list->SetDataSet(m_dataSet);
    const auto& generators = m_catalog.Generators();
    if (generators.empty()) {
        Message(QStringLiteral("无凭证生成器！"), QString(), MB_OK, MB_ICONSTOP);
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    // Emptied before filling, so that running the same dialog object again does not double the
    // entries. The column check further down serves the same purpose.
    m_generators->clear();
    for (const auto& generator : generators)
        m_generators->addItem(generator.code + QStringLiteral("  ") + generator.name);
    // A saved index that no longer fits the catalog becomes -1, no choice, and ValidateData then
    // refuses OK until a generator is chosen.
    m_generators->setCurrentIndex(
        m_generator >= 0 && m_generator < int(generators.size()) ? m_generator : -1);
    // -1 already stands for no choice, so the reset uses -2. It equals no box index, and the call
    // below therefore does its work on each run.
    m_lastHandled = kNotHandled;
    m_months->clear();
    for (int month = 1; month <= 12; ++month) m_months->addItem(QString::number(month));
    // Entry 0 is month 1, so month 3 selects entry 2. A month outside 1 to 12 leaves the box
    // without a choice.
    m_months->setCurrentIndex(m_month >= 1 && m_month <= 12 ? m_month - 1 : -1);
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->AddExtendedStyle(0x21);
        m_list->InsertColumns({QStringLiteral("数据关联类别")}, {300});
    }
    OnGeneratorCloseUp();
    // This has to follow OnGeneratorCloseUp, which fills the list and selects the first row. A
    // saved category beyond the list's end leaves that first row selected.
    if (m_category >= 0 && m_category < m_list->GetItemCount()) {
        m_list->DeselectAllItems();
        m_list->EnsureVisible(m_category);
        m_list->SetItemSelected(m_category, true);
        m_list->SetItemFocused(m_category, true);
    }
    return true;
}

void CGeneratorCompareDlg::OnGeneratorCloseUp() {
    const int chosen = m_generators->currentIndex();
    // Closing the box on the same generator neither reopens the data set nor resets the selected
    // category.
    if (chosen == m_lastHandled) return;
    m_lastHandled = chosen;
    if (chosen >= 0 && m_dataSet) m_catalog.OpenDataSet(chosen, *m_dataSet);
    // The categories come from the catalog and not from the data set, so they are listed even when
    // no data set was handed over.
    m_list->FillList(m_catalog, chosen);
}

bool CGeneratorCompareDlg::ValidateData() {
    const int generator = m_generators->currentIndex();
    // Without a generator the list is empty and waits for one to be chosen above it.
    if (generator < 0) return false;
    if (!m_list->CheckChosenRows(QStringLiteral("数据关联类别"), true)) return false;
    const int category = m_list->GetFirstSelected();
    const int month = m_months->currentIndex();
    if (month < 0) return false;
    // The members change only after the checks have passed, so a refused OK leaves the earlier
    // choices whole.
    m_generator = generator;
    m_category = category;
    m_month = month + 1;
    return true;
}

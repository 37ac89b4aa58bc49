/*
 * Opens and closes the cards of one asset group and lays out the card's grid for screen and print.
 * InitParameters puts the two stored codes into m_group and m_card, QueryConditions settles the
 * group, LoadRows reads the card, and OnCloseDocument puts both codes back. Saving goes through
 * the form view, which is looked up by class among the document's views, so it works only once
 * CAstCardChildFrm has added the form.
 */
#include "assets/cards/AstCardDoc.h"

#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "assets/form/AstCardFrmView.h"
#include "assets/list/AstCardListView.h"
#include "core/text/NumberFormat.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/app/MessageCodes.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/SystemApp.h"

namespace {

QString Amount(double value) {
    return FormatNumber(value, 0, 2, 2);
}
QString Quantity(double value) {
    return FormatNumber(value, 0, 0, 6);
}

}  // namespace

// The range is checked before the table is indexed, so a stored code such as 4 or -1 prints as an
// empty value.
QString PrintedMethodName(int code) {
    static const char16_t* const names[] = {u"平均年限法", u"工作量法", u"年数和法",
                                            u"双倍余额递减法"};
    return code >= 0 && code < 4 ? QString::fromUtf16(names[code]) : QString();
}

CAstCardDoc::CAstCardDoc() = default;

bool CAstCardDoc::HasEditRight() {
    return HasModuleRight(1, QStringLiteral("30"));
}

void CAstCardDoc::InitParameters() {
    const int margins[4] = {10, 30, 10, 0};
    std::copy(std::begin(margins), std::end(margins), m_layout.m_screenMargins);
    m_layout.m_screenWidth = 662;
    m_layout.m_screenHeight = 470;
    m_group.SetLedgerFlag(1);
    // The GetAt calls below need two entries, so a list of another length is replaced whole: group
    // "171" and no card.
    if (m_params.GetSize() != 2) m_params = CTextArray{QStringLiteral("171"), QString()};
    m_group.SetCode(m_params.GetAt(0));
    m_card.Clear();
    m_card.KNO = m_params.GetAt(1);
}

bool CAstCardDoc::QueryConditions(int) {
    if (!m_pDatabase) return false;
    // The group comes from the stored parameters, never from the person's typing: the default
    // "171" or a group chosen before, which may since have left the chart. One the chart lacks
    // gives way to the chart's fixed-asset account, else the chooser opens choosing nothing,
    // without a note that nothing was found for a code nobody typed.
    QString code = m_group.Code();
    // If the chart lacks "171" but has a top-level 固定资产 account "1601", the proposal becomes
    // "1601"; with neither, "171" is still passed on.
    if (!IsLedgerAccount(code, *m_pDatabase)) {
        const QString fixedAssets = FixedAssetGroupAccount(*m_pDatabase);
        if (!fixedAssets.isEmpty()) code = fixedAssets;
    }
    // The choice works on a local copy, so a false return leaves m_group with its earlier code.
    if (!ChooseAccount(1, m_pDatabase, 2, code, nullptr, StartCode::kProposed)) return false;
    m_group.SetCode(code);
    if (!m_group.Code().isEmpty()) m_group.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false);
    return true;
}

void CAstCardDoc::LoadRows() {
    // Load clears the record before it reads and takes the code by reference, so m_card.KNO itself
    // would be empty by the time it is searched for. The copy also restores the code when no row
    // is found, which leaves a blank card under that code.
    const QString code = m_card.KNO;
    if (m_pDatabase && !m_card.Load(true, code, *m_pDatabase)) m_card.KNO = code;
    BuildCardItems(m_layout.m_items, CardValues::kWithoutControl);
}

bool CAstCardDoc::SaveRows(int) {
    CAstCardFrmView* form = FormView();
    return form && form->SaveCard();
}

bool CAstCardDoc::GetSavePrompt(QString& question) {
    question.clear();
    if (IsReadOnly()) return false;
    // The form hands over its values first, because the comparison reads m_card, not the controls.
    if (CAstCardFrmView* form = FormView()) form->TakeValues();
    return m_card.IsDifferent(m_saved);
}

void CAstCardDoc::OnCloseDocument() {
    // Same order as InitParameters reads them: the group, then the card.
    m_params = CTextArray{m_group.Code(), m_card.KNO};
    CQvCardDoc::OnCloseDocument();
}

void CAstCardDoc::OnCardHook(QWidget* window, int x, int y) {
    if (CAstCardListView* list = ListView())
        list->ShowContextMenu(window->mapToGlobal(QPoint(x, y)));
}

// Null when no view of the class has been added, or for another kind. ListView and FormView cast
// statically on the strength of the dynamic_cast here, so their kind numbers must stay in step
// with it.
platform::app::View* CAstCardDoc::FindView(int kind) const {
    for (platform::app::View* view : GetViews()) {
        if (kind == 0 && dynamic_cast<CAstCardListView*>(view)) return view;
        if (kind == 1 && dynamic_cast<CAstCardFrmView*>(view)) return view;
    }
    return nullptr;
}

CAstCardListView* CAstCardDoc::ListView() const {
    return static_cast<CAstCardListView*>(FindView(0));
}

CAstCardFrmView* CAstCardDoc::FormView() const {
    return static_cast<CAstCardFrmView*>(FindView(1));
}

void CAstCardDoc::BuildCardItems(std::vector<CardItemRecord>& items, CardValues values) {
    m_layout.m_titleItem.sText = GetCardTitle(0);
    items.clear();
    const AssetCardRecord& c = m_card;
    // Line breaks become a backslash, the mark the labels below also carry. "\r\n" goes first;
    // replacing "\n" first would leave a "\r" before each backslash.
    QString remark = c.bz;
    remark.replace(QStringLiteral("\r\n"), QStringLiteral("\\"));
    remark.replace(u'\n', u'\\');
    struct Row {
        const char16_t* label;  // null: a value item
        QString value;
        int left, top, right, bottom, l, t, r, b;
    };
    // The cells lie on a grid 900 wide and 130 high, and l, t, r, b are 2 along its outer edge.
    // Position in the array matters, since kWithoutControl below names rows by index: a row
    // inserted in the middle shifts the later ones. The year-opening pair fills the strip from 90
    // to 100, yet stands last, after the remarks.
    const Row rows[] = {
        {u"代码", {}, 0, 0, 100, 10, 2, 2, 1, 1},
        {nullptr, c.KNO, 100, 0, 300, 10, 1, 2, 1, 1},
        {u"名称", {}, 300, 0, 400, 10, 1, 2, 1, 1},
        {nullptr, c.name, 400, 0, 900, 10, 1, 2, 2, 1},
        {u"规格特征", {}, 0, 10, 100, 20, 2, 1, 1, 1},
        {nullptr, c.ggtz, 100, 10, 900, 20, 1, 1, 2, 1},
        {u"存放地点", {}, 0, 20, 100, 30, 2, 1, 1, 1},
        {nullptr, c.cfdd, 100, 20, 450, 30, 1, 1, 1, 1},
        {u"使用部门", {}, 450, 20, 550, 30, 1, 1, 1, 1},
        {nullptr, c.sybm, 550, 20, 900, 30, 1, 1, 2, 1},
        {u"原值", {}, 0, 30, 100, 40, 2, 1, 1, 1},
        {nullptr, Amount(c.cost), 100, 30, 300, 40, 1, 1, 1, 1},
        {u"数量", {}, 300, 30, 400, 40, 1, 1, 1, 1},
        {nullptr, Quantity(c.nu), 400, 30, 600, 40, 1, 1, 1, 1},
        {u"单位", {}, 600, 30, 700, 40, 1, 1, 1, 1},
        {nullptr, c.dw, 700, 30, 900, 40, 1, 1, 2, 1},
        {u"买价", {}, 0, 40, 100, 50, 2, 1, 1, 1},
        {nullptr, Amount(c.mmy), 100, 40, 300, 50, 1, 1, 1, 1},
        {u"安装费", {}, 300, 40, 400, 50, 1, 1, 1, 1},
        {nullptr, Amount(c.Amy), 400, 40, 600, 50, 1, 1, 1, 1},
        {u"残值", {}, 600, 40, 700, 50, 1, 1, 1, 1},
        {nullptr, Amount(c.zy), 700, 40, 900, 50, 1, 1, 2, 1},
        {u"累计折\\旧科目", {}, 0, 50, 100, 60, 2, 1, 1, 1},
        {nullptr, c.MO, 100, 50, 300, 60, 1, 1, 1, 1},
        {nullptr, c.moName, 300, 50, 900, 60, 1, 1, 2, 1},
        {u"折旧费\\用科目", {}, 0, 60, 100, 70, 2, 1, 1, 1},
        {nullptr, c.ZO, 100, 60, 300, 70, 1, 1, 1, 1},
        {nullptr, c.zoName, 300, 60, 900, 70, 1, 1, 2, 1},
        {u"购建年月", {}, 0, 70, 100, 80, 2, 1, 1, 1},
        {nullptr, c.BT, 100, 70, 300, 80, 1, 1, 1, 1},
        {u"折旧方法", {}, 300, 70, 400, 80, 1, 1, 1, 1},
        {nullptr, PrintedMethodName(c.K), 400, 70, 600, 80, 1, 1, 1, 1},
        {u"工作量\\单位", {}, 600, 70, 700, 80, 1, 1, 1, 1},
        {nullptr, c.gb, 700, 70, 900, 80, 1, 1, 2, 1},
        {u"使用年限或\\总工作量", {}, 0, 80, 100, 90, 2, 1, 1, 1},
        {nullptr, Quantity(c.uy), 100, 80, 300, 90, 1, 1, 1, 1},
        {u"已提折旧", {}, 300, 80, 400, 90, 1, 1, 1, 1},
        {nullptr, Amount(c.depreciated), 400, 80, 600, 90, 1, 1, 1, 1},
        {u"折旧计提期或当期工作量", {}, 600, 80, 800, 90, 2, 1, 1, 1},
        {nullptr, Quantity(c.zt), 800, 80, 900, 90, 1, 1, 2, 1},
        {u"备\\注", {}, 0, 100, 50, 130, 2, 1, 1, 2},
        {nullptr, remark, 50, 100, 900, 130, 1, 1, 2, 2},
        // What the card had accumulated when this year's books began.
        {u"年初已提\\折旧", {}, 0, 90, 100, 100, 2, 1, 1, 1},
        {nullptr, Amount(c.my), 100, 90, 900, 100, 1, 1, 2, 1},
    };
    // The value items the form puts no control on.
    constexpr int kWithoutControl[] = {3, 11, 24, 27, 37};
    for (const Row& row : rows) {
        const int index = int(&row - rows);
        // On the screen, index 3 (the name) keeps its text while index 1 (the code) becomes empty.
        // The item is still added, so both modes yield the same items at the same indexes.
        const bool withValue = values == CardValues::kAll ||
                               std::find(std::begin(kWithoutControl), std::end(kWithoutControl),
                                         index) != std::end(kWithoutControl);
        CardItemRecord item;
        if (row.label)
            item.Set(QString::fromUtf16(row.label), row.left, row.top, row.right, row.bottom, row.l,
                     row.t, row.r, row.b, 1, 1, 1, 6, 0, 2, 2, 1);
        else
            item.Set(withValue ? row.value : QString(), row.left, row.top, row.right, row.bottom,
                     row.l, row.t, row.r, row.b, 1, 0, 1, 0, 0, 2, 2, 1);
        items.push_back(item);
    }
}

bool CAstCardChildFrm::OnCreateClient(platform::app::Document* document,
                                      platform::app::DocTemplate* docTemplate) {
    // The base makes the template's view, the list, between toolbar and status bar; the list
    // and the form then share that place side by side.
    if (!CFormChildFrm::OnCreateClient(document, docTemplate)) return false;
    platform::app::View* list = GetActiveView();
    auto* layout = widget() ? qobject_cast<QVBoxLayout*>(widget()->layout()) : nullptr;
    if (!list || !layout) return false;
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    // replaceWidget hands back the old layout item, which the caller must delete; the list widget
    // itself survives and moves into the splitter.
    delete layout->replaceWidget(list, splitter);
    splitter->addWidget(list);
    auto* form = new CAstCardFrmView;
    splitter->addWidget(form);
    // FindView searches the document's views, so without this FormView would return null and
    // SaveRows would fail.
    if (document) document->AddView(form);
    // QSplitter treats these sizes as proportions when its width differs from their sum.
    splitter->setSizes({120, 662});
    return true;
}

void InstallAssetCards() {
    InstallDocument(
        CAstCardDoc::kTemplateNo, [] { return new CAstCardDoc; },
        [] { return new CAstCardListView; }, [] { return new CAstCardChildFrm; });
}

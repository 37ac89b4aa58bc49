/*
 * Ties the rows of a module's form list to the document templates registered with the application.
 * A row position becomes a template and an entry by walking the templates that carry the module's
 * number, and the same walk gives the row of a form, so both rest on registration order. Opening a
 * selected row checks selection, availability and rights before the template makes the document,
 * while drill-down goes by numbers. The list pointer is shared by these paths and may be null,
 * before a pane is made or after its window is destroyed. The list and log factories are static,
 * one set for all data types.
 */
#include "forms/templates/FormDataType.h"

#include "core/data/ParamRow.h"
#include "forms/document/QvDoc.h"
#include "forms/frame/FormChildFrm.h"
#include "forms/templatelist/QvTemplateList.h"
#include "forms/templates/QvDocTemplate.h"
#include "forms/templates/TemplateListLink.h"
#include "shell/app/SystemApp.h"

namespace {

constexpr int kListStyleCs = 1201;
constexpr int kLogTemplateNo = 990;
constexpr int kLogResourceId = 308;

// A function-local static is built on first use, so start-up code in another source file can
// install a factory without depending on the order of static initialization.
CFormDataType::TemplateListFactory& ListFactory() {
    static CFormDataType::TemplateListFactory factory;
    return factory;
}

struct LogViewerFactories {
    platform::app::DocTemplate::DocumentFactory makeDocument;
    platform::app::DocTemplate::ViewFactory makeView;
};

LogViewerFactories& LogFactories() {
    static LogViewerFactories factories;
    return factories;
}

// The application's form templates in registration order.
std::vector<CQvDocTemplate*> FormTemplates() {
    // Built afresh on each call, so templates added later are found; without an application the
    // result is empty.
    std::vector<CQvDocTemplate*> templates;
    if (CSystemApp* app = AfxGetApp())
        for (platform::app::DocTemplate* docTemplate : app->GetDocTemplates())
            if (auto* formTemplate = dynamic_cast<CQvDocTemplate*>(docTemplate))
                templates.push_back(formTemplate);
    return templates;
}

void HideModuleBar() {
    if (CSystemApp* app = AfxGetApp()) app->ShowTemplateBox(false);
}

}  // namespace

CFormDataType::CFormDataType() = default;
CFormDataType::~CFormDataType() {
    // The handler captures this, so it must not fire once the data type is gone.
    QObject::disconnect(m_paneGone);
}

void CFormDataType::SetTemplateListFactory(TemplateListFactory factory) {
    ListFactory() = std::move(factory);
}

void CFormDataType::SetLogViewerFactories(platform::app::DocTemplate::DocumentFactory makeDocument,
                                          platform::app::DocTemplate::ViewFactory makeView) {
    LogFactories() = {std::move(makeDocument), std::move(makeView)};
}

void CFormDataType::Register() {
    Initialize();
    RegisterLogTemplate();
}

// An installed factory wins even over a list that is already set. Without one, a list is made only
// when none is set. A factory that returns null makes this fail and leaves the earlier list
// pointer as it was.
bool CFormDataType::CreatePane(QWidget* moduleBar) {
    CTemplateListLink* list = nullptr;
    if (ListFactory()) {
        list = ListFactory()(moduleBar, m_moduleNo);
    } else if (!m_pTemplateList) {
        auto* made = new CQvTemplateList(moduleBar);
        made->Create(moduleBar, m_moduleNo);
        list = made;
    } else {
        // A list the module made itself stays in charge; the pane stays empty.
        return CQvDataType::CreatePane(moduleBar);
    }
    if (!list) return false;
    m_pTemplateList = list;
    // The link interface is not itself a widget, so the cast finds the window behind it. A list
    // that is no widget is used all the same, but neither becomes the pane nor has its destruction
    // watched.
    if (auto* widget = dynamic_cast<QWidget*>(list)) {
        m_pane = widget;
        // The module bar owns the window; the data type outlives it.
        QObject::disconnect(m_paneGone);
        // The list pointer is only compared here, never followed, because the object is already
        // being destroyed. The comparison keeps a different list, set in the meantime through
        // SetTemplateList, from being cleared.
        m_paneGone = QObject::connect(widget, &QObject::destroyed, [this, list] {
            if (m_pTemplateList == list) m_pTemplateList = nullptr;
            m_pane = nullptr;
        });
    }
    return true;
}

void CFormDataType::RefreshTemplateList() {
    if (m_pTemplateList) m_pTemplateList->Refill();
}

void CFormDataType::LoadListStyle() {
    platform::db::Database* database = GetParamDatabase();
    if (!m_pTemplateList || !database) return;
    CParamRow row;
    // Without a stored row the list keeps the view style it has.
    if (CParamRow(database).ReadParam(kListStyleCs, m_moduleNo, row) != 1) return;
    // The mask keeps the style within 0 to 3: a stored "2" gives 2, "7" gives 3, and text that is
    // no number gives 0.
    m_pTemplateList->SetViewStyle(row.CsVal.trimmed().toInt() & 3);
}

void CFormDataType::SaveListStyle() {
    platform::db::Database* database = GetParamDatabase();
    if (!m_pTemplateList || !database) return;
    const CParamRow rows(database);
    // The old row goes first, so that saving again replaces the module's style instead of adding a
    // second row under the same key.
    rows.DeleteParam(kListStyleCs, m_moduleNo);
    CParamRow row;
    row.Set(kListStyleCs, m_moduleNo, QString(),
            QString::number(m_pTemplateList->GetViewStyle() & 3));
    rows.InsertParam(row);
}

platform::app::Document* CFormDataType::OpenLogViewer() {
    // The module that registered the log template answers for it, so that the log opens once
    // however many form modules there are.
    return m_logTemplate ? OpenLogDocument() : nullptr;
}

void CFormDataType::OpenSelected(int openMode, bool propertiesOnly) {
    if (!m_pTemplateList || m_pTemplateList->GetSelectedCount() != 1) return;
    int flag = 0;
    FormEntryInfo entry;
    // The position counts rows as GetFormAt does, so the list must show its rows in the order of
    // the templates and their entries.
    CQvDocTemplate* formTemplate = GetFormAt(m_pTemplateList->GetFirstSelected(), flag, entry);
    if (!formTemplate || !formTemplate->IsAvailable() || !entry.bValid ||
        !HasRight(entry.sRightCode))
        return;
    // Mode 0 makes a new document, which an entry of a kind other than 0 does not allow.
    if (openMode == 0 && entry.nKind != 0) return;
    // The module bar is hidden only when a document window came up. A cancelled query or a
    // properties-only call returns null and leaves the bar showing.
    if (formTemplate->OpenForm(entry, openMode, true, propertiesOnly)) HideModuleBar();
}

CQvDocTemplate* CFormDataType::FindTemplate(int flag) const {
    for (CQvDocTemplate* formTemplate : FormTemplates())
        if (formTemplate->m_nModule == m_moduleNo && formTemplate->m_nFlag == flag)
            return formTemplate;
    return nullptr;
}

// Fills entry with a copy only on a match and leaves it alone when null is returned. Where form
// numbers repeat, the first in list order is taken.
CQvDocTemplate* CFormDataType::FindForm(FormEntryInfo& entry, int flag, int form) const {
    for (CQvDocTemplate* formTemplate : FormTemplates()) {
        if (formTemplate->m_nModule != m_moduleNo || formTemplate->m_nFlag != flag) continue;
        for (const FormEntryInfo& candidate : formTemplate->m_entries) {
            if (candidate.nForm != form) continue;
            entry = candidate;
            return formTemplate;
        }
    }
    return nullptr;
}

// Position counts through the module's templates as if their entries formed one list. With
// templates of 2 and 3 entries, position 3 passes the first (3 - 2 = 1) and gives entry 1 of the
// second. Past the end or below zero the result is null, and flag and entry stay untouched.
CQvDocTemplate* CFormDataType::GetFormAt(int position, int& flag, FormEntryInfo& entry) const {
    if (position < 0) return nullptr;
    for (CQvDocTemplate* formTemplate : FormTemplates()) {
        if (formTemplate->m_nModule != m_moduleNo) continue;
        if (position < formTemplate->m_entries.size()) {
            flag = formTemplate->m_nFlag;
            entry = formTemplate->m_entries[position];
            return formTemplate;
        }
        position -= int(formTemplate->m_entries.size());
    }
    return nullptr;
}

// The reverse of GetFormAt: entries of the module's other templates are counted too, so the result
// is a row of the whole list, or -1 when the form is not there.
int CFormDataType::GetFormListIndex(int flag, int form) const {
    int position = 0;
    for (CQvDocTemplate* formTemplate : FormTemplates()) {
        if (formTemplate->m_nModule != m_moduleNo) continue;
        for (const FormEntryInfo& entry : formTemplate->m_entries) {
            if (formTemplate->m_nFlag == flag && entry.nForm == form) return position;
            ++position;
        }
    }
    return -1;
}

CQvDoc* CFormDataType::OpenForm(int flag, int form, CTextArray params) {
    FormEntryInfo entry;
    CQvDocTemplate* formTemplate = FindForm(entry, flag, form);
    if (!formTemplate || !formTemplate->IsAvailable() || !entry.bValid) return nullptr;
    return formTemplate->OpenFormWithParams(entry, std::move(params), true);
}

CQvDoc* CFormDataType::OpenFormWithParam(int flag, int form, const QString& param) {
    return OpenForm(flag, form, CTextArray{param});
}

CQvDoc* CFormDataType::OpenYearBook(int moduleNo, int bookTemplate, const QString& code) {
    // The book may belong to another module than the caller's, so that module's own data type
    // opens it. The cast gives null both for an unknown module and for one without forms.
    auto* dataType = dynamic_cast<CFormDataType*>(FindDataType(moduleNo));
    if (!dataType) return nullptr;
    return dataType->OpenForm(bookTemplate, 0,
                              CTextArray{QStringLiteral("01"), QStringLiteral("12"), code});
}

int CFormDataType::OpenOperationLog() {
    OpenLogDocument();
    return 1;
}

CQvDoc* CFormDataType::OpenLogDocument() {
    // Until the log viewer is installed the command has nothing to show.
    if (!LogFactories().makeDocument) return nullptr;
    for (CQvDocTemplate* formTemplate : FormTemplates()) {
        if (formTemplate->m_nModule != 0) continue;
        if (formTemplate->m_entries.isEmpty()) break;
        if (formTemplate->m_nFlag != kLogTemplateNo) continue;
        CQvDoc* document = formTemplate->OpenForm(formTemplate->m_entries.front(), 1, true, false);
        if (document) HideModuleBar();
        return document;
    }
    return nullptr;
}

// A template of module 0 already registered means another data type owns the log. This one then
// keeps m_logTemplate null, which is how OpenLogViewer tells the owner from the rest.
void CFormDataType::RegisterLogTemplate() {
    for (CQvDocTemplate* formTemplate : FormTemplates())
        if (formTemplate->m_nModule == 0) return;
    m_logTemplate = std::make_unique<CQvDocTemplate>(
        kLogResourceId,
        [] { return LogFactories().makeDocument ? LogFactories().makeDocument() : nullptr; },
        [] { return new CFormChildFrm; },
        [] { return LogFactories().makeView ? LogFactories().makeView() : nullptr; },
        kLogTemplateNo, 1);
    m_logTemplate->m_nModule = 0;
    m_logTemplate->AddFormEntry(0, QStringLiteral("操作日志"), QStringLiteral("操作日志查询"), 1,
                                QStringLiteral("0001"), 130, nullptr);
    AddDocTemplate(m_logTemplate.get());
}

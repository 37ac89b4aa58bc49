#pragma once
// CFormDataType: the data type of a module whose documents are forms (the general ledger, the
// single-entry ledger). The module registers one CQvDocTemplate per template number in its
// Initialize; this class finds templates and entries in the order of the template list, opens
// the selected entry of that list (new, open or properties only), opens a form by its numbers for
// drill-down, keeps the list's view style, and registers the application's operation-log
// template (number 990, module 0) once, whichever form module comes first.

#include <QMetaObject>
#include <functional>
#include <memory>

#include "core/text/TextArray.h"
#include "forms/templates/FormEntryInfo.h"
#include "platform/app/DocTemplate.h"
#include "shell/app/QvDataType.h"

class CQvDoc;
class CQvDocTemplate;
class CTemplateListLink;

class CFormDataType : public CQvDataType {
public:
    CFormDataType();
    ~CFormDataType() override;

    // Register: the module's Initialize, then RegisterLogTemplate.
    void Register() override;
    void InitializeModule() { Register(); }

    // The pane: the template list made by the installed factory, else the module's template list
    // (CQvTemplateList); a module that set its own list keeps it and gets the base's empty pane.
    bool CreatePane(QWidget* moduleBar) override;
    void RefreshPane() override { RefreshTemplateList(); }
    void RefreshTemplateList();
    // The list's view style in SysCsTab (1201, module number) of the parameter database.
    void LoadListStyle() override;
    void SaveListStyle() override;
    platform::app::Document* OpenLogViewer() override;
    void OnFileNew() override { NewSelectedForm(); }
    void OnFileOpen() override { OpenSelectedForm(); }

    void NewSelectedForm() { OpenSelected(0, false); }
    void OpenSelectedForm() { OpenSelected(1, false); }
    void ShowSelectedFormProperties() { OpenSelected(1, true); }
    void OpenSelected(int openMode, bool propertiesOnly);

    CQvDocTemplate* FindTemplate(int flag) const;
    CQvDocTemplate* FindForm(FormEntryInfo& entry, int flag, int form) const;
    // The n-th entry of the module's templates in the template list's order.
    CQvDocTemplate* GetFormAt(int position, int& flag, FormEntryInfo& entry) const;
    int GetFormListIndex(int flag, int form) const;
    CQvDoc* OpenForm(int flag, int form, CTextArray params);
    CQvDoc* OpenFormWithParam(int flag, int form, const QString& param);
    // The account book of the code over the whole year (months "01" to "12"), the first form of
    // the book template of the module: the drill-down of a row of a list, summary or entry view
    // to its account. Null when the module is not a form module or the book is not available.
    static CQvDoc* OpenYearBook(int moduleNo, int bookTemplate, const QString& code);
    // Opens entry 0 of template 990 of module 0; always 1.
    int OpenOperationLog();
    void RegisterLogTemplate();

    CTemplateListLink* GetTemplateList() const { return m_pTemplateList; }
    // The list the data type acts on (not owned).
    void SetTemplateList(CTemplateListLink* list) { m_pTemplateList = list; }

    // Makes the template list window of a module in the module bar; the list of forms installs it.
    using TemplateListFactory = std::function<CTemplateListLink*(QWidget* parent, int moduleNo)>;
    static void SetTemplateListFactory(TemplateListFactory factory);
    // The document and view of the operation log; until they are installed, opening the log
    // does nothing.
    static void SetLogViewerFactories(platform::app::DocTemplate::DocumentFactory makeDocument,
                                      platform::app::DocTemplate::ViewFactory makeView);

protected:
    CTemplateListLink* m_pTemplateList = nullptr;

private:
    CQvDoc* OpenLogDocument();

    std::unique_ptr<CQvDocTemplate> m_logTemplate;
    QMetaObject::Connection m_paneGone;
};

#pragma once
// CQvTemplateList: a form module's pane in the module bar, one row per form the module can open:
// every registered entry of the module's templates, and for templates that accept added forms the
// variants the user added, stored in QvFormList of the open year data file. From here the user
// opens a form or makes a new one, shows its document properties, adds a copy of a form, deletes
// added forms, and copies forms to the clipboard to paste them into this or another year data
// file. Each row's check box shows whether the operator holds the form's right; the user cannot
// toggle it.
//
//   auto* list = new CQvTemplateList(moduleBar);
//   list->Create(moduleBar, 1);   // the general ledger's forms
//   list->RefreshList();          // after a year data file was opened
//
// Every change of stored forms is logged (operation 14 "文档模板"). Adding, pasting over a form
// and deleting a form each run in one transaction: a failure leaves the stored layout and print
// style as they were. An engine error is shown with whether the file nevertheless holds the
// change (a fault of the disk may come after the commit went through), read back from the file;
// the list then shows the file's forms.

#include <memory>

#include "forms/templates/TemplateListLink.h"
#include "ui/lists/CQvListCtrl.h"

namespace platform::db {
class Database;
}

class CFormDataType;
class CQvDocTemplate;
class FormEntryInfo;

class CQvTemplateList : public CQvListCtrl, public CTemplateListLink {
    Q_OBJECT

public:
    static constexpr int kControlId = 1301;
    static constexpr unsigned kClipboardFormat = 519;

    explicit CQvTemplateList(QWidget* parent = nullptr);
    ~CQvTemplateList() override;

    // Remembers the module, prepares the list (menu, clipboard format, icons), icon view with
    // check boxes and the four columns.
    bool Create(QWidget* parent, int module);
    void RefreshList();
    int GetModuleNo() const { return m_nModule; }

    // CTemplateListLink
    int GetSelectedCount() const override { return GetListCtrl().GetSelectedCount(); }
    int GetFirstSelected() const override { return CQvListBase::GetFirstSelected(); }
    void Refill() override { RefreshList(); }
    void SelectRow(int row) override;
    int GetViewStyle() const override { return ui::ListControl::GetViewStyle(); }
    void SetViewStyle(int style) override { ui::ListControl::SetViewStyle(style); }
    void SetFocus() override { setFocus(); }

    // List hooks.
    int GetSelectedTexts(QStringList& texts) override;
    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnOpen() override;
    void OnDelete() override { DeleteForm(); }
    void OnPaste() override { PasteForm(); }

    void OnAddForm();
    void DeleteForm();
    void PasteForm();
    void OnDocumentProperties();
    void OnToggleTemplateBox();

    // Form-structure files (forms/files): the layouts of the selected forms into a file, and
    // every layout of a file into the open year data file.
    void OnExportForms();
    void OnImportForms();
    // The small database the file is built in or read into, in the temporary folder; FALSE
    // after its message when it cannot be created (a leftover of an interrupted run included).
    bool CreateTempDatabase(std::unique_ptr<platform::db::Database>& database);
    void DeleteTempDatabase();
    static QString TempDatabasePath();
    // TRUE when at least one selected form had a stored layout to copy.
    bool ExportForms(platform::db::Database& source, platform::db::Database& target);
    // FALSE only when the source holds no form.
    bool ImportForms(platform::db::Database& source, platform::db::Database& target);

protected:
    bool OnListCheckChanging(int row, bool ticked) override;
    // Enter opens the selected form, as a double click does: the pane has no dialog to confirm.
    bool OnListKeyDown(QKeyEvent& event) override;

private:
    CFormDataType* DataType() const;
    // The module's templates in the application's order.
    std::vector<CQvDocTemplate*> ModuleTemplates() const;
    void RemoveStoredVariants();
    void LoadStoredVariants();
    void LoadTemplateForms(CQvDocTemplate& formTemplate);
    // The entry of the row and its template; null when there is none.
    CQvDocTemplate* FormAt(int row, FormEntryInfo& entry) const;
    void SelectForm(int flag, int form);

    int m_nModule = 0;
    bool m_bRefilling = true;
};

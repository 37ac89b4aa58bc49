#pragma once
// CEntryTemplateDlg: dialog 872 "模板及分录取数公式定义...", the entry templates of the year data
// file in one list and the lines of the selected template in a second. Both lists add, modify,
// delete, copy and paste (also between year data files) through dialogs 874 and 873 and the
// entry-template storage; without the right "0122" nothing can be changed, only copied and, in
// pick mode, chosen. In pick mode "&O.打开" on one template closes the dialog with its number:
//
//   CEntryTemplateDlg dialog(db, true, this);
//   if (dialog.DoModal() == IDOK) MakeVoucherFrom(dialog.m_chosen);

#include "ledger/templates/model/EntryTemplates.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/lists/CQvListCtrl.h"

class CEntryTemplateDlg;
class QLabel;

class CEntryTemplateListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 524;

    explicit CEntryTemplateListCtrl(CEntryTemplateDlg& dialog);

    void Fill();
    // Selects only that row (clamped), focuses and shows it.
    void SelectOnly(int row);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override { iconIds = {600}; }
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;

    CEntryTemplateArray m_rows;
    EntryTemplateRecord m_current;

private:
    CEntryTemplateDlg& m_dialog;
};

class CEntryTemplateLineListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 525;

    explicit CEntryTemplateLineListCtrl(CEntryTemplateDlg& dialog);

    void Fill();
    void SelectOnly(int row);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override { iconIds = {609}; }
    void OnNew() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;

    CEntryTemplateLineArray m_rows;
    EntryTemplateLineRecord m_current;

private:
    CEntryTemplateDlg& m_dialog;
};

class CEntryTemplateDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 872;
    enum ControlId {
        kTemplates = 1013,
        kLines = 1014,
        kCaption = 1018,
        kIndicator = 1019,
        kNew = 1015,
        kModify = 1016,
        kDelete = 1017,
    };

    CEntryTemplateDlg(platform::db::Database& db, bool pickMode, QWidget* parent = nullptr);
    ~CEntryTemplateDlg() override;

    CEntryTemplateListCtrl& Templates() const { return *m_templates; }
    CEntryTemplateLineListCtrl& Lines() const { return *m_lines; }
    // The template whose lines are shown; empty when not exactly one is selected.
    const QString& ShownTemplate() const { return m_shown; }
    bool IsLineListActive() const { return m_lineListActive; }

    platform::db::Database& Db() const { return m_db; }
    bool HasEditRight() const { return m_editRight; }
    bool IsPickMode() const { return m_pickMode; }

    // Reads the selection of the template list: exactly one template is shown with its lines.
    void TemplateSelectionChanged();
    // Shows template N whether or not it is already shown.
    void ShowTemplate(const QString& number);
    void UpdateButtons();
    // In pick mode: closes with the number.
    void Choose(const QString& number);

    // "&O.打开".
    void OnOK() override;

    // The chosen template in pick mode.
    QString m_chosen;

protected:
    bool OnInitDialog() override;

private:
    void SetActiveList(bool lines);
    void DrawIndicator();

    platform::db::Database& m_db;
    bool m_pickMode;
    bool m_editRight = false;
    bool m_lineListActive = false;
    QString m_shown;
    CEntryTemplateListCtrl* m_templates;
    CEntryTemplateLineListCtrl* m_lines;
    QLabel* m_caption;
    QLabel* m_indicator;
};

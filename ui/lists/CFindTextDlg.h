#pragma once
// CFindTextDlg: dialog 851, the find ("查找") and replace ("替换") dialog of the form grid views.
// It takes the text to find, prefilled with the text selected in the current cell, in replace
// mode also the replacement, and the whole-match choice, and hands them to the view on OK. Each
// box offers its most recent texts, kept as rows of SysCsTab in the view's database, the most
// recent as CsN 0: group 1000 the texts found in find mode, 1001 those found in replace mode,
// 1002 the replacements (51 texts each at most), and 1003/0 the whole-match choice ("1" or "0").
// The dialog reopens where it was last confirmed.
//
//   CFindTextDlg find(view, true, this);
//   if (find.DoModal() == IDOK) view.FindNext();   // the view now holds the find text

#include "ui/dialogs/CQvDlg.h"

namespace platform::db {
class Database;
}
namespace ui {
class ExtendedComboBox;
}

// What the dialog takes from and hands back to the view that opens it; the grid view derives
// from it.
class CFindTextTarget {
public:
    virtual ~CFindTextTarget();
    // The selected part of the current cell's text, empty when the selection is not within it.
    virtual QString GetSelectedCellText() const = 0;
    // The database whose SysCsTab keeps the histories.
    virtual platform::db::Database* GetFindDatabase() const = 0;

    QString m_sFindText;         // the text of a find
    QString m_sReplaceFindText;  // the text a replace looks for
    QString m_sReplaceText;      // what replaces it
    bool m_bWholeMatch = false;  // a cell must equal the text as a whole
};

class CFindTextDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 851;
    enum ControlId {
        kFindBox = 1000,
        kReplaceBox = 1001,
        kWholeMatchCheck = 1004,
        kReplaceLabel = 1005,
    };
    // SysCsTab groups.
    static constexpr int kFindHistory = 1000;
    static constexpr int kReplaceFindHistory = 1001;
    static constexpr int kReplacementHistory = 1002;
    static constexpr int kWholeMatchGroup = 1003;
    // CsN of the oldest text a history keeps.
    static constexpr int kLastHistoryNumber = 50;
    static constexpr int kTextLimitBytes = 200;

    CFindTextDlg(CFindTextTarget& view, bool findMode, QWidget* parent = nullptr);

    const QString& GetFindText() const { return m_findText; }
    const QString& GetReplaceText() const { return m_replaceText; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // Fills the box from the group, most recent first.
    void FillBox(ui::ExtendedComboBox* box, int group);
    // Shows the text in the box, or its most recent entry when the text is empty.
    static void ShowBoxText(ui::ExtendedComboBox* box, const QString& text);
    // Puts the text at the top of the group unless the box already lists it.
    void RememberText(const ui::ExtendedComboBox* box, int group, const QString& text);
    void StoreWholeMatch(bool wholeMatch);

    ui::ExtendedComboBox* m_replaceBox;
    ui::ExtendedComboBox* m_findBox;
    QString m_findText;
    QString m_replaceText;
    QWidget* m_replaceLabel;
    CFindTextTarget& m_view;
    bool m_findMode;
};

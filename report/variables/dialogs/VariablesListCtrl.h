#pragma once
// CVariablesListCtrl: the list of dialog 820 over the dialog's copy of a variable set, one row per
// variable (name, formula, type, note). Its commands edit the copy: new and modify through dialog
// 822, delete without asking, copy and paste in the private format 523 (so variables travel
// between the sets of modules and reports), and "取默认值" in place of cut.

#include <functional>

#include "report/variables/VariableSet.h"
#include "ui/lists/CQvListCtrl.h"

class CVariablesListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 523;

    CVariablesListCtrl(CVariableSet& set, QWidget* parent = nullptr);

    // Called after every command, key and selection change that may change the buttons' states.
    void SetStateListener(std::function<void()> listener) { m_stateListener = std::move(listener); }

    // Refills the rows from the set.
    void FillList();
    // The type as the list shows it.
    static QString TypeText(int type);
    // The clipboard text of variables: name, formula, type and note, each ended by a line feed.
    static QString VariablesText(const QList<CVariable>& variables);
    static QList<CVariable> ParseVariablesText(const QString& text);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnSelectAll() override;
    // Empties the set (after asking when it holds variables) and takes the module's defaults.
    void OnDefaultVariables();

protected:
    bool OnListKeyDown(QKeyEvent& event) override;

private:
    void SelectOnly(int row);
    void StateChanged();

    CVariableSet& m_set;
    std::function<void()> m_stateListener;
};

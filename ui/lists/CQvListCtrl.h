#pragma once
// CQvListCtrl: the base of every list in the system's dialogs. The owning dialog creates it
// (ui::WithId for its control id), calls InitList in its OnInitDialog, then InsertColumns,
// AddExtendedStyle and AppendRow to fill it:
//
//   m_list.InitList();
//   m_list.InsertColumns({"代码", "名称"}, {80, 160});
//   m_list.AddExtendedStyle(0x21);                  // grid lines, full-row selection
//   for (...) m_list.AppendRow({code, name}, 0);
//
// Besides what CQvListBase gives (hooks, menu 300, find, clipboard rows), the list turns keys
// into the shared commands while they are enabled (Ctrl+N new, Ctrl+O open, Ctrl+M modify,
// Delete, Shift+Delete and Ctrl+X cut, Ctrl+C and Ctrl+Home copy, Ctrl+V and Shift+Home paste,
// Ctrl+A, Ctrl+R, Ctrl+F, F3, Ctrl+P, Left and Right for up and down a level, F12 the
// calculator), and typed letters find the next row whose pinyin initials hold them. Other typed
// characters (digits, "-") find the first row whose first column begins with the code typed so
// far, as a code typed into a catalogue selects its row; when there is none, no row stays
// selected, so that nothing else is taken for it; nor does any when a letter that finds no name
// cuts a code short. A code goes on while its keys come at a person's pace, a slow typist's too;
// a pause of kTypedCodePauseMs (on platform::io::Ticks), a row chosen another way (a click, the
// arrow keys, a letter), Escape, Enter, the keyboard leaving the list (to a button pressed by
// click or Alt and its letter, a message) or EndTypedCode starts a new one. Escape while a code
// goes on ends only the code; otherwise it is the dialog's. A double click opens (OnOpen); Enter
// belongs to the dialog.
//
// A dialog whose OK takes the list's selected rows refuses an OK that finds none through the list,
// so that the person sees why and types on into the list:
//
//   if (!m_list->CheckChosenRows(QStringLiteral("仓库"), true)) return;

#include "ui/lists/CQvListBase.h"
#include "ui/lists/ListControl.h"

class CQvListCtrl : public ui::ListControl, public CQvListBase {
    Q_OBJECT

public:
    // The pause after which a typed character begins a new code rather than going on with the
    // last one: longer than anyone leaves between the keys of one code.
    static constexpr qint64 kTypedCodePauseMs = 3000;

    explicit CQvListCtrl(QWidget* parent = nullptr);
    ~CQvListCtrl() override;

    // Takes the clipboard format and the settings database from the hooks, loads menu 300, lets
    // CustomizeContextMenu change it and loads the row icons.
    void InitList();

    // Sends a command to the list as its menu and keys do.
    bool SendCommand(int id) { return OnListCommand(id); }

    // --- Hooks besides those of CQvListBase --------------------------------------------------
    virtual void OnPaste();
    // Every row selected and focused.
    virtual void OnSelectAll();
    virtual void OnUp();
    virtual void OnDown();
    virtual void OnPrint();
    virtual void OnPageSetup();
    // The application's printer setup.
    virtual void OnPrintSetup();

    // The settings database and the print title, else the dialog holding the list (its template
    // id and caption) when that is a CQvDlg.
    bool GetPrintIdentity(int& printId, QString& title) override;

    // The next character typed begins a new code: after an OK that chose nothing the person types
    // the code again, and it must not be glued to the one refused.
    void EndTypedCode() { m_sTyped.clear(); }
    // Selects no row and keeps the code as one typed that began no row: a code the caller brought
    // from elsewhere (typed into a voucher cell) and the list lacks. OK and Enter then say so, as
    // for a code typed into the list, until a row is chosen.
    void TakeUnmatchedCode(const QString& code);
    // The code typed last that began no row, while no row has been chosen since; empty otherwise.
    QString UnmatchedCode() const;

    // Whether the selection holds what an OK takes from the list: a row, only one when `single`.
    // When it does not, refuses the OK (RefuseChoice) with why: the code typed that began no row
    // ("没有查找到含 “…”的项！"), else "未选择" or "只能选择一个" with what a row is, and "！".
    bool CheckChosenRows(const QString& what, bool single = false);
    // Whether the code typed last began no row, no row having been chosen since; when so, says it
    // ("没有查找到含 “…”的项！") as RefuseChoice does. A dialog whose Enter works on the selected
    // row instead of taking it (Enter modifies) asks only this, so that a mistyped code is not
    // passed over in silence.
    bool RefuseUnmatchedCode();
    // Says the text as the refusal of an OK that takes the list's rows, and gives the list the
    // keyboard back with the typed code ended: the keys typed next make a new code in the list,
    // not in the button that was pressed.
    void RefuseChoice(const QString& text);

protected:
    // An open hook for lists whose open confirms their dialog: presses the dialog's OK.
    void OnOpenParentOK();

    bool OnListKeyDown(QKeyEvent& event) override;
    void OnListFocusOut() override;

private:
    // The command of a shortcut key, 0 for none; `consumed` tells whether the key stops here.
    int CommandOfKey(const QKeyEvent& event, bool& consumed) const;
    void TypeSearchLetter(QChar letter);
    // Adds the characters to the code typed so far and selects the first row whose first column
    // begins with it; none selected when no row does.
    void TypeSearchStart(const QString& typed);
    // Whether a code is being typed: keys came, the last of them within the pause.
    bool TypingCode() const;

    QString m_sTyped;
    bool m_bSelectingTypedRow = false;
    qint64 m_typedAt = 0;  // platform::io::Ticks of the code's last key
    // The text typed last that began no row's first column, while no row has been selected
    // since; empty otherwise.
    QString m_sUnmatchedTyped;
};

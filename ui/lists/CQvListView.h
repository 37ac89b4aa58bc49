#pragma once
// CQvListView: the base of document views that show a list. It shares the vocabulary of the
// dialog lists (CQvListBase: hooks, enable rules, find, clipboard rows) but, being a view in a
// frame, takes its commands from the frame's menus, toolbars and accelerators: every command it
// handles is in its command map, most with an update handler that asks IsCommandEnabled. It has
// no shortcut keys and no typed search; Enter and a double click open a row (OnOpen, which
// modifies).
//
// A subclass names its columns (GetColumns) and fills its rows (FillRows, through AppendRow);
// OnInitialUpdate does the rest.

#include "platform/app/View.h"
#include "ui/lists/CQvListBase.h"

class CQvListView : public platform::app::View, public CQvListBase {
    Q_OBJECT

public:
    explicit CQvListView(QWidget* parent = nullptr);
    ~CQvListView() override;

    // --- Hooks besides those of CQvListBase --------------------------------------------------
    // The columns; the base gives "代码" 80, "名称" 150 and "地址" 200 pixels.
    virtual void GetColumns(QList<int>& widths, QStringList& names);
    virtual void FillRows();
    // Open means modify.
    void OnOpen() override;

    // The settings hooks, the trimmed menu 300, the icons, the report style, the columns and the
    // rows.
    void OnInitialUpdate() override;

    // 57607 and 57605: the list printing of the view.
    void OnFilePrint();
    void OnFilePageSetup();

protected:
    bool OnListKeyDown(QKeyEvent& event) override;
    // The context menu runs the view's commands and the application's printer setup.
    void OnListContextMenu(const QPoint& globalPos) override;

private:
    void RegisterCommands();
};

#pragma once
// CQvTemplateBox: the module bar "文档模板目录" of the main frame, a docking bar with one tab per
// module data type (tab control 1300, tabs at the bottom) above which the selected module's pane
// stands. Selecting a tab selects the module: its pane is shown and enabled, the others are
// hidden and disabled, and the main frame shows the module's Settings menu.

#include "ui/frames/CQvBar.h"

class QTabBar;
class QGridLayout;

class CQvTemplateBox : public CQvBar {
    Q_OBJECT

public:
    static constexpr int kTabId = 1300;
    // Sent by the module panes' context menus: rename the selected tab.

    explicit CQvTemplateBox(QWidget* parent = nullptr);

    // The bar, then the tab control and every data type's pane and tab in registration order;
    // false when a module cannot make its pane.
    bool Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                bool visible) override;

    QTabBar* GetTabBar() const { return m_tabs; }
    // The selected tab, -1 when there is none.
    int GetSelectedTab() const;
    void SelectModule(int index);
    // Dialog 818 on the selected tab's label; OK gives the tab the new label and stores it.
    void RenameSelectedTab();

signals:
    void moduleSelected(int index);

private:
    QWidget* m_content = nullptr;
    QGridLayout* m_layout = nullptr;
    QTabBar* m_tabs = nullptr;
    int m_selected = -1;
};

#pragma once
// CFormChildFrm: the window of every form document. Above the view it carries the template's
// toolbar, below it a status bar whose pane 1 names the operator who was logged in when the
// frame was made ("操作：101,管理员"), with the caps-lock and num-lock indicators (greyed: the
// platform does not tell the state of the locks). The View menu's 工具栏(&G) and 状态栏(&S)
// (59392, 59393) show and hide these two bars.
//
// RebuildMenuBar turns the template's menus (the module's popups) into the form menu bar:
// 文件, 编辑, the module's popups, 查看, 窗口, 帮助. The template keeps the result for all of its
// frames; a second rebuild changes nothing.

#include "ui/frames/CQvChildFrm.h"

class QLabel;
class QStatusBar;
class QToolBar;
class QMenu;

class CFormChildFrm : public CQvChildFrm {
    Q_OBJECT

public:
    // The framework's ids of a frame's toolbar and status bar, and their View commands.

    explicit CFormChildFrm(QWidget* parent = nullptr);
    ~CFormChildFrm() override;

    // Creation: the view inside, then the status bar, the toolbar and the operator.
    bool OnCreateClient(platform::app::Document* document,
                        platform::app::DocTemplate* docTemplate) override;
    bool CreateToolBar();
    bool CreateStatusBar();
    void ShowOperator();
    virtual void RebuildMenuBar();
    void OnActivateFrame(bool active) override;

    QToolBar* GetToolBar() const { return m_wndToolBar; }
    QStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    // The text of a status-bar pane (0 to 3).
    QString GetPaneText(int pane) const;

    // Menu 307, the form menu: new popups 文件(&F), 编辑(&E) and 窗口(&W) (the list of open
    // windows, WindowMenu.h) owned by the parent.
    static QList<QMenu*> LoadFormMenu(QWidget* parent);

private:
    void ToggleBar(QWidget* bar);

    QStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_panes[4] = {};
    platform::app::DocTemplate* m_docTemplate = nullptr;
};

#pragma once
// CQvMainFrm: the program's main window. Besides the MDI area of the document windows it carries
// the toolbar (43120), the status bar (43121) with the operator pane, the module bar (43101,
// CQvTemplateBox) docked at the left and the information bar (43102, COutBox) docked at the
// bottom and hidden at first. Its menus are 文件, 系统, 查看 and 帮助, with the selected module's
// Settings menu "设置(&S)" as the second menu while no document window is active.
//
// The title is "Qelmar财务软件(A4.2标准)：<unit>(<path of the year data file>)", followed by the
// active document's title (a printed file's title leaves the path out); the status bar shows
// "操作：<number>,<name>" of the operator. Closing the frame stores the module bar's size, dock bar
// and selected tab in the parameter database and lets every module store its list style.

#include <memory>

#include "platform/app/MainFrame.h"
#include "shell/app/MainFrameLink.h"

class CMdiClient;
class COutBox;
class CQvTemplateBox;
class QLabel;
class QToolBar;

// Menu 128, the main menu: new popups 文件, 系统, 查看 and 帮助 owned by the parent. Form frames
// take its 查看 and 帮助 for their own menu bar.
QList<QMenu*> LoadMainMenu(QWidget* parent);

class CQvMainFrm : public platform::app::MainFrame, public CMainFrameLink {
    Q_OBJECT

public:
    static constexpr int kContextMenuId = 303;

    CQvMainFrm();
    ~CQvMainFrm() override;

    // Builds the status bar, the toolbar, the module bar with every module's pane and the
    // information bar, in this order, and the menus; false when a step fails.
    bool Create();

    CQvTemplateBox* GetModuleBar() const { return m_moduleBar; }
    COutBox* GetOutBox() const { return m_outBox; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    QLabel* GetOperatorPane() const { return m_operatorPane; }
    CMdiClient* GetMdiClient() const { return m_mdiClient.get(); }

    // A new menu 303 "查看(&V)", as a right click in the frame shows it; the caller owns it.
    QMenu* CreateContextMenu();

    // Copies the chosen picture over the frame's background picture and shows it; "拷贝文件失败！"
    // when the copy fails. Choosing the picture file itself changes nothing. True when a new
    // picture was copied.
    bool ApplyBackgroundPicture(const QString& chosenPath);

    // CMainFrameLink.
    bool HasActiveDocumentWindow() const override;
    bool IsModuleBarVisible() const override;
    void ShowModuleBar(bool show) override;
    int SelectedModuleTab() const override;
    void SelectModule(int tab) override;
    void ShowMaximized() override;
    void UpdateFrameTitle() override;
    QString PrintTitle() const override;
    QSize ClientAreaSize() const override;
    void PlaceModuleBar(const QSize& size, int dockBarId) override;

    // The right click in the client area (menu 303).
    QMenu* createPopupMenu() override;

protected:
    QList<QMenu*> MenusWithoutDocument() const override;
    QString GetFrameTitle() const override;
    void OnUpdateFrameTitle() override;
    // Stores the module bar and lets the modules store their list styles.
    void OnClose() override;
    // Asks for the background picture of command 43022; empty when the user cancels.
    virtual QString ChooseBackgroundPicture(const QString& initialPath);

private:
    // The frame's part of the title, with or without the year file's path.
    QString FrameTitle(bool withPath) const;
    void CreateStatusBar();
    void CreateToolBar();
    void CreateMenus();
    void AddCommands();
    void LoadBackgroundPicture();
    void OnChangeBackground();
    void ToggleBar(QWidget* bar);

    std::unique_ptr<CMdiClient> m_mdiClient;
    CQvTemplateBox* m_moduleBar = nullptr;
    COutBox* m_outBox = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_operatorPane = nullptr;
};

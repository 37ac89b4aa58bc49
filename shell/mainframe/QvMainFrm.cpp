/*
 * Assembles the main window and shows the state of the application's session in it. The
 * constructor does only what needs no bars; Create then adds the status bar, the toolbar, both
 * docking bars, the background and the menus. Until then the bar pointers are null, which is why
 * the methods that use them test first. Title and operator pane are computed from the session at
 * each update instead of being kept here, and OnClose writes the layout back.
 */
#include "shell/mainframe/QvMainFrm.h"

#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

#include "core/system/MessageSink.h"
#include "platform/app/CommandAction.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/app/SystemCommands.h"
#include "shell/mainframe/MdiClient.h"
#include "shell/mainframe/ModuleBarState.h"
#include "shell/mainframe/OutBox.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/KeyIndicator.h"
#include "ui/images/SkinFiles.h"

using namespace platform::app;

// The base class is constructed before the members, so GetMdiArea() can already be called here.
CQvMainFrm::CQvMainFrm() : m_mdiClient(std::make_unique<CMdiClient>(GetMdiArea())) {
    setObjectName(QStringLiteral("128"));
    setWindowIcon(ui::ProgramIcon());
    setWindowTitle(GetFrameTitle());
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);
    AddCommands();
}

CQvMainFrm::~CQvMainFrm() = default;

bool CQvMainFrm::Create() {
    CreateStatusBar();
    CreateToolBar();
    m_moduleBar = new CQvTemplateBox(this);
    if (!m_moduleBar->Create(this, shell::ID_TEMPLATE_BOX, QStringLiteral("文档模板目录"), 250, 200,
                             true))
        return false;
    m_moduleBar->DockAt(CQvBar::kDockLeft);
    // The Settings menu belongs to the selected module, so the menu bar has to be rebuilt when the
    // selection changes.
    connect(m_moduleBar, &CQvTemplateBox::moduleSelected, this, [this] { RefreshMenuBar(); });
    m_outBox = new COutBox(this);
    if (!m_outBox->Create(this, shell::ID_OUT_BOX, QStringLiteral("信息框"), 150, 100, false))
        return false;
    m_outBox->DockAt(CQvBar::kDockBottom);
    LoadBackgroundPicture();
    CreateMenus();
    // Needs the operator pane from CreateStatusBar, since it fills the pane along with the title.
    OnUpdateFrameTitle();
    return true;
}

void CQvMainFrm::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(shell::ID_MAIN_STATUS_BAR));
    m_operatorPane = new QLabel(bar);
    m_operatorPane->setObjectName(QStringLiteral("operatorPane"));
    QLabel* caps = ui::NewKeyIndicator(QStringLiteral("大写"), bar);
    QLabel* num = ui::NewKeyIndicator(QStringLiteral("数字"), bar);
    // Five times the width of the "数字" indicator, so the pane follows the font. It is only a
    // minimum, and a longer operator name can still widen it.
    m_operatorPane->setMinimumWidth(5 * num->sizeHint().width());
    // Permanent widgets sit at the right end, where temporary status messages do not cover them.
    bar->addPermanentWidget(m_operatorPane);
    bar->addPermanentWidget(caps);
    bar->addPermanentWidget(num);
}

void CQvMainFrm::LoadBackgroundPicture() {
    const QString picture = CMdiClient::FindPicture();
    if (!picture.isEmpty()) m_mdiClient->SetBackgroundFile(picture);
}

QString CQvMainFrm::ChooseBackgroundPicture(const QString& initialPath) {
    return ui::ChooseBackgroundBitmap(this, QStringLiteral("选择框架背景图案"), initialPath);
}

void CQvMainFrm::OnChangeBackground() {
    const QString target = CMdiClient::PictureTarget();
    // Without a place to keep the picture, the user is not asked to choose one.
    if (target.isEmpty()) return;
    const QString chosen = ChooseBackgroundPicture(target);
    if (!chosen.isEmpty()) ApplyBackgroundPicture(chosen);
}

bool CQvMainFrm::ApplyBackgroundPicture(const QString& chosenPath) {
    const QString target = CMdiClient::PictureTarget();
    if (target.isEmpty()) return false;
    // The picture already in use must not be copied onto itself. Absolute paths are compared
    // without regard to case, so "D:/Pic/a.bmp" and "d:/pic/A.bmp" count as the same file.
    if (QFileInfo(chosenPath)
            .absoluteFilePath()
            .compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return false;
    if (!ui::CopyPictureFile(chosenPath, target)) {
        Message(QStringLiteral("拷贝文件失败！"), QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    // Shows the copy, not the chosen file. The result reports the copying only: a copied file that
    // cannot be read leaves the default background and still returns true.
    m_mdiClient->SetBackgroundFile(target);
    return true;
}

void CQvMainFrm::ToggleBar(QWidget* bar) {
    if (bar) bar->setVisible(bar->isHidden());
}

bool CQvMainFrm::HasActiveDocumentWindow() const {
    return GetActiveChildFrame() != nullptr;
}

bool CQvMainFrm::IsModuleBarVisible() const {
    // isHidden() asks for the bar's own state, as ToggleBar does too; isVisible() would also be
    // false while the frame itself is not shown.
    return m_moduleBar && !m_moduleBar->isHidden();
}

void CQvMainFrm::ShowModuleBar(bool show) {
    if (m_moduleBar) m_moduleBar->setVisible(show);
}

int CQvMainFrm::SelectedModuleTab() const {
    return m_moduleBar ? m_moduleBar->GetSelectedTab() : -1;
}

void CQvMainFrm::SelectModule(int tab) {
    if (m_moduleBar) m_moduleBar->SelectModule(tab);
}

void CQvMainFrm::ShowMaximized() {
    // Without a window manager the maximised state means nothing: take the screen's space too.
    if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

void CQvMainFrm::UpdateFrameTitle() {
    RefreshFrameTitle();
}

QSize CQvMainFrm::ClientAreaSize() const {
    const int menuHeight = menuWidget() ? menuWidget()->height() : 0;
    // Only the menu bar is taken off; toolbar, status bar and docked bars still count. A 1200 ×
    // 900 frame with a menu 25 high gives 1200 × 875.
    return QSize(width(), height() - menuHeight);
}

void CQvMainFrm::PlaceModuleBar(const QSize& size, int dockBarId) {
    if (!m_moduleBar) return;
    m_moduleBar->DockAt(dockBarId);
    m_moduleBar->SetBarSize(size);
}

QList<QMenu*> CQvMainFrm::MenusWithoutDocument() const {
    QList<QMenu*> menus = GetDefaultMenus();
    if (CQvDataType* dataType = GetCurrentDataType()) {
        if (QMenu* settings = dataType->GetSettingsMenu()) {
            settings->setTitle(QStringLiteral("设置(&S)"));
            // The list is a local copy, so repeated calls do not pile up Settings menus. Index 1
            // requires at least one default menu in front.
            menus.insert(1, settings);
        }
    }
    return menus;
}

QString CQvMainFrm::GetFrameTitle() const {
    return FrameTitle(true);
}

QString CQvMainFrm::PrintTitle() const {
    return WithActiveDocument(FrameTitle(false));
}

QString CQvMainFrm::FrameTitle(bool withPath) const {
    CSystemApp* app = AfxGetApp();
    if (!app) return MainFrame::GetFrameTitle();
    CDataFileSession& session = app->GetSession();
    // Ends in a full-width colon for the unit name to follow. With no open file chopped(1) takes
    // it off again, so "X(Y)：" is shown as "X(Y)".
    const QString title =
        QStringLiteral("%1(%2)：").arg(app->GetProductName(), app->GetVersionText());
    // Before the first login there is no file to name.
    if (session.GetFilePath().isEmpty() || !session.IsOpen()) return title.chopped(1);
    if (!withPath) return title + session.GetUnitName();
    return title + session.GetUnitName() + u'(' + session.GetFilePath() + u')';
}

void CQvMainFrm::OnUpdateFrameTitle() {
    MainFrame::OnUpdateFrameTitle();
    CSystemApp* app = AfxGetApp();
    if (!m_operatorPane || !app) return;
    const CDataFileSession& session = app->GetSession();
    // An empty operator number clears the pane, so no earlier operator stays on display.
    m_operatorPane->setText(session.GetOperatorNo().isEmpty()
                                ? QString()
                                : QStringLiteral("操作：") + session.GetOperatorNo() + u',' +
                                      session.GetOperatorName());
}

void CQvMainFrm::OnClose() {
    CSystemApp* app = AfxGetApp();
    // Leaving here also skips the list styles of the modules below.
    if (!app || !m_moduleBar) return;
    if (platform::db::Database* params = app->GetParamDatabase()) {
        try {
            const bool floating = m_moduleBar->IsFloating();
            // A docked bar has two sizes, and the one stored pair takes the width from the upright
            // one and the height from the level one: 250 × 600 and 900 × 150 are stored as 250 ×
            // 150.
            const QSize size = floating ? m_moduleBar->GetFloatSize()
                                        : QSize(m_moduleBar->GetVertSize().width(),
                                                m_moduleBar->GetHorzSize().height());
            WriteModuleBarPlacement(*params, size, m_moduleBar->GetDockSide());
            // A separate transaction from the geometry: if this write throws, the placement
            // committed before it stays.
            WriteSelectedModuleTab(*params, m_moduleBar->GetSelectedTab(),
                                   m_moduleBar->GetTabBar()->count());
        } catch (const platform::db::DbException& e) {
            // The layout is only a convenience: the program closes all the same.
            Message(platform::db::EngineErrorText(e), QString(), MB_OK, MB_ICONSTOP);
        }
    }
    // Stands outside the try block and the database test, so the modules store their list styles
    // even when the layout could not be written.
    for (CQvDataType* dataType : app->GetDataTypes()) dataType->SaveListStyle();
}

/*
 * Wires a list control into a document view. The constructor creates the list and registers the
 * commands; OnInitialUpdate later calls the subclass hooks and builds the menu, columns and rows.
 * A command from the frame enters through Commands() and goes on to OnListCommand, which the
 * context menu calls too.
 */
#include "ui/lists/CQvListView.h"

#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"
#include "ui/print/ListPrinting.h"

using namespace ui;

namespace {

constexpr int kSearchFirstColumn = 0;
// The view's menu drops find next, help, the calculator, print and page setup (with their
// separators): the seven items from position 11 on.
constexpr int kTrimmedFrom = 11;
constexpr int kTrimmedCount = 7;

}  // namespace

// The list is created after View is built but before CQvListBase, so the view can already be its
// Qt parent and own it.
CQvListView::CQvListView(QWidget* parent)
    : View(parent), CQvListBase(*new ListControl(this), kSearchFirstColumn) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&m_list);
    setFocusProxy(&m_list);
    RegisterCommands();
}

CQvListView::~CQvListView() = default;

void CQvListView::RegisterCommands() {
    ListCommands().On(ID_EDIT_SELECT_ALL, [this] { SelectAllRows(); });
    ListCommands().On(ID_FILE_PRINT, [this] { OnFilePrint(); });
    ListCommands().On(ID_FILE_PAGE_SETUP, [this] { OnFilePageSetup(); });
    const int withUpdate[] = {
        ID_LIST_NEW,        ID_LIST_OPEN,  ID_LIST_MODIFY, ID_LIST_DELETE, ID_LIST_INVERT_SELECTION,
        ID_FILE_PAGE_SETUP, ID_FILE_PRINT, ID_EDIT_FIND,   ID_EDIT_REPEAT, ID_EDIT_SELECT_ALL,
    };
    // The lambdas outlive the loop, so each takes its own copy of `id`; a reference would dangle.
    for (int id : withUpdate) {
        Commands().On(
            id, [this, id] { OnListCommand(id); },
            [this](platform::app::CommandState& state) {
                state.Enable(IsCommandEnabled(state.Id()));
            });
    }
    for (int id : {ID_VIEW_LARGE_ICONS, ID_VIEW_SMALL_ICONS, ID_VIEW_LIST, ID_VIEW_DETAILS}) {
        Commands().On(id, [this, id] { OnListCommand(id); });
    }
}

void CQvListView::GetColumns(QList<int>& widths, QStringList& names) {
    widths = {80, 150, 200};
    names = {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("地址")};
}

void CQvListView::FillRows() {}

void CQvListView::OnOpen() {
    OnModify();
}

// The hooks run here and not in the constructor, where a virtual call would not yet reach the
// subclass. Columns are inserted before FillRows appends to them.
void CQvListView::OnInitialUpdate() {
    View::OnInitialUpdate();
    TakeSettingsFromHooks();
    std::unique_ptr<QMenu> menu = CreateListContextMenu(this);
    // Each removal moves the later items up one place, so taking position 11 seven times drops the
    // items that stood at 11 to 17.
    for (int i = 0; i < kTrimmedCount; ++i) RemoveMenuItemAt(*menu, kTrimmedFrom);
    SetContextMenu(std::move(menu));
    LoadItemIcons();
    m_list.SetViewStyle(ListControl::kReportView);
    QList<int> widths;
    QStringList names;
    GetColumns(widths, names);
    InsertColumns(names, widths);
    FillRows();
}

void CQvListView::OnFilePrint() {
    PrintRows();
}

void CQvListView::OnFilePageSetup() {
    SetUpPrintPage();
}

bool CQvListView::OnListKeyDown(QKeyEvent& event) {
    ForgetMenuPoint();
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (!enter || event.modifiers() != Qt::NoModifier) return false;
    OnOpen();
    return true;
}

void CQvListView::OnListContextMenu(const QPoint& globalPos) {
    QMenu* menu = PrepareContextMenu(globalPos);
    if (!menu) return;
    const int id = MenuCommandOf(menu->exec(globalPos));
    // A menu closed without a choice gives 0 and ends here; only an id that OnListCommand declines
    // goes on to the test below.
    if (id == 0 || OnListCommand(id)) return;
    // The printer setup of the menu is the application's, which the frame's menus reach along
    // the command route.
    if (id == ID_FILE_PRINT_SETUP) ShowPrinterSetup(this);
}

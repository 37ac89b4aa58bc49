#include "shell/login/YearFileList.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <algorithm>

#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

CYearFileList::CYearFileList(QWidget* parent) : CQvListCtrl(parent) {}

void CYearFileList::Prepare(int viewStyle) {
    InitList();
    AddExtendedStyle(ListControl::kGridLines | ListControl::kFullRowSelect);
    SetSingleSelection(true);
    SetViewStyle(viewStyle & 3);
    InsertColumns({QStringLiteral("账套名"), QStringLiteral("主管"), QStringLiteral("文件名")},
                  {130, 65, 400});
}

namespace {

// The unit-name column grows up to this width to show a long name whole.
constexpr int kWidestUnitColumn = 260;

}  // namespace

int CYearFileList::AppendYearFile(const QString& unitName, const QString& supervisor,
                                  const QString& path) {
    // Every list cell carries its whole text as its tooltip, so a cut path or name stays readable.
    return AppendRow({unitName, supervisor, path}, 0);
}

void CYearFileList::FitUnitNames() {
    QTreeView* view = ReportView();
    const int width = view->columnWidth(0);
    view->resizeColumnToContents(0);
    view->setColumnWidth(0, std::max(width, std::min(view->columnWidth(0), kWidestUnitColumn)));
}

void CYearFileList::CustomizeContextMenu(QMenu& menu) {
    // Everything before "反向选择" goes except "打开".
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions) {
        const int id = ui::MenuCommandOf(action);
        if (id == ui::ID_LIST_INVERT_SELECTION) break;
        if (id != ui::ID_LIST_OPEN) menu.removeAction(action);
    }
}

bool CYearFileList::IsCommandSupported(int id) {
    if (id == ui::ID_LIST_OPEN) return GetListCtrl().GetSelectedCount() == 1;
    return true;
}

void CYearFileList::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {kYearFileIconId};
}

void CYearFileList::OnOpen() {
    if (GetListCtrl().GetSelectedCount() == 1) OnOpenParentOK();
}

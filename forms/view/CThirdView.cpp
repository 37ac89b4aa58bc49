#include "forms/view/CThirdView.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "forms/FormsCommands.h"
#include "forms/view/FormRegions.h"
#include "platform/app/CommandTarget.h"
#include "platform/io/Clock.h"
#include "platform/print/PrintCommands.h"
#include "shell/app/DataFileSession.h"
#include "ui/frames/CommandIds.h"

namespace {

struct ContextItem {
    int id;
    const char* text;
};

}  // namespace

CThirdView::CThirdView(QWidget* parent) : CSecondView(parent) {
    using platform::app::CommandState;
    Commands().On(
        forms::ID_PRINT_ODD, [this] { m_nOddEven = m_nOddEven == 1 ? 0 : 1; },
        [this](CommandState& s) { s.SetCheck(m_nOddEven == 1); });
    Commands().On(
        forms::ID_PRINT_EVEN, [this] { m_nOddEven = m_nOddEven == 2 ? 0 : 2; },
        [this](CommandState& s) { s.SetCheck(m_nOddEven == 2); });
    Commands().On(platform::print::ID_FILE_PRINT, [this] {
        OnFilePrint(platform::print::ID_FILE_PRINT);
        repaint();
    });
}

CThirdView::~CThirdView() = default;

void CThirdView::OnInitialUpdate() {
    platform::app::View::OnInitialUpdate();
    m_nOddEven = 0;
    m_bInitialUpdate = true;
    InitViewSettings();
    UpdateScrollSizes(true);
    BuildContextMenu();
}

void CThirdView::InitViewSettings() {
    m_mappedPage = 0;
    CSecondView::InitViewSettings();
}

void CThirdView::resizeEvent(QResizeEvent* event) {
    CSecondView::resizeEvent(event);
}

// --- Layout ---

void CThirdView::SetupLayout() {
    const CFormStructure* structure = GetFormStructure();
    if (!structure) return;
    m_bStructureLayout = true;
    m_bHeadLine = false;
    m_structure = *structure;
    if (m_structure.m_nTopNum < 1) return;
    m_nPrintStyleNo = m_structure.m_nFlag;
    m_style.FieldMode = QString::number(m_structure.m_nForm);
    ResetLayout(m_textRows, m_structure.m_nTopNum, m_formFootRows,
                m_structure.GetNoteRowCount(0, true), m_structure.GetNoteRowCount(1, true));
    for (int tail = 1; tail >= 0; --tail) {
        const QString region = tail ? kFoot : kHead;
        const int rows = tail ? m_footRows : m_headRows;
        for (int row = 0; row < rows; ++row) {
            std::vector<NoteCell> cells;
            for (const FormHeadNoteRecord& note : m_structure.m_notes)
                if (note.bIsTail == tail && note.nRow == row && note.bIsSystem)
                    cells.push_back({(note.nColPecent % 100) * 10, note.nColPecent / 100});
            if (!cells.empty()) SetNoteCells(region, row, cells);
        }
    }
}

// --- Drawing ---

void CThirdView::DrawUpperParts(FormDC& dc) {
    if (!m_bStructureLayout || GetLinesPerPage(dc.printing) <= 0) return;
    DrawColumnText(0, dc, m_structure.m_sTitle, QStringLiteral("MID"), kTopic);
    // The notes are drawn once, by the lower parts, which also run on pre-printed forms.
    DrawFormHead(dc, m_structure, kFormHead, QStringLiteral("MID"));
}

void CThirdView::DrawLowerParts(FormDC& dc) {
    if (m_bStructureLayout) DrawNotes(dc);
}

void CThirdView::DrawNotes(FormDC& dc) {
    for (const FormHeadNoteRecord& stored : m_structure.m_notes) {
        FormHeadNoteRecord note = stored;
        ExpandPageMacros(dc, note);
        FillNoteText(note);
        if (note.sWords.isEmpty() || note.bIsSystem) continue;
        if (IsPrintingOnForm(dc) && !note.bIsUse) continue;
        DrawNoteText(note.nRow, (note.nColPecent % 100) * 10, dc, note.sWords,
                     QStringLiteral("PERCENT"), note.bIsTail ? kFoot : kHead, 0);
    }
}

void CThirdView::ExpandPageMacros(const FormDC& dc, FormHeadNoteRecord& note) {
    const QString& name = note.sNote;
    if (name.startsWith(QStringLiteral("页码")) || name.startsWith(QStringLiteral("套打页码"))) {
        GetPageNumberText(dc, note);
    } else if (name.startsWith(QStringLiteral("主体名"))) {
        note.sWords = m_pSession ? m_pSession->GetUnitName() : QString();
    } else if (name.startsWith(QStringLiteral("主管名"))) {
        note.sWords = m_pSession ? m_pSession->GetSupervisor() : QString();
    } else if (name.startsWith(QStringLiteral("操作员"))) {
        note.sWords = m_pSession ? m_pSession->GetOperatorText() : QString();
    } else if (name.startsWith(QStringLiteral("当前时间"))) {
        const QDate today = platform::io::Today();
        QString text = note.sWords;
        text.replace(QStringLiteral("#yy"), QString::number(today.year()));
        text.replace(QStringLiteral("#mm"), QString::number(today.month()));
        text.replace(QStringLiteral("#dd"), QString::number(today.day()));
        if (m_pSession) text.replace(QStringLiteral("#fy"), QString::number(m_pSession->GetYear()));
        note.sWords = text;
    }
}

void CThirdView::GetPageNumberText(const FormDC& dc, FormHeadNoteRecord& note) {
    const QString pattern = note.sWords;
    note.sWords.clear();
    if (!dc.printing) return;
    const bool onForm = IsPrintingOnForm(dc);
    const QString wanted = onForm ? QStringLiteral("套打页码") : QStringLiteral("页码");
    if (!note.sNote.startsWith(wanted)) return;
    const int lines = GetLinesPerPage(true);
    if (lines < 1) return;
    const int pages = (m_textRows - 1) / lines + 1;
    const int page = dc.firstRow / lines + 1;
    QString text = pattern;
    if (text.isEmpty()) text = onForm ? QStringLiteral("#pp") : QStringLiteral("第 #pp 页");
    text.replace(QStringLiteral("#pp"), QString::number(page));
    text.replace(QStringLiteral("#pt"), QString::number(pages));
    note.sWords = text;
}

// --- Odd and even pages ---

int CThirdView::MapOddEvenPage(int mode, int fromPage, int toPage, int framePage) {
    if (mode != 1 && mode != 2) return framePage;
    const int d = ((mode == 1) != (fromPage % 2 == 1)) ? 1 : 0;
    const int page = fromPage + d + 2 * (framePage - fromPage);
    return page > toPage ? 0 : page;
}

void CThirdView::OnPrepareDC(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) {
    CSecondView::OnPrepareDC(dc, info);
    m_mappedPage = 0;
    if (m_nOddEven != 1 && m_nOddEven != 2) return;
    const int from = std::clamp<int>(info.fromPage, info.minPage, info.maxPage);
    const int to = std::clamp<int>(info.toPage, info.minPage, info.maxPage);
    m_mappedPage = MapOddEvenPage(m_nOddEven, from, to, info.currentPage);
    if (m_mappedPage == 0) info.continuePrinting = false;
}

void CThirdView::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) {
    if (m_mappedPage <= 0) return CSecondView::OnPrint(dc, info);
    platform::print::PrintInfo page = info;
    page.currentPage = quint16(m_mappedPage);
    CSecondView::OnPrint(dc, page);
}

// --- Context menu and keys ---

void CThirdView::BuildContextMenu() {
    m_contextMenu = std::make_unique<QMenu>(this);
    QMenu& menu = *m_contextMenu;
    const auto add = [&menu](const ContextItem& item) {
        if (item.id == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromUtf8(item.text))->setData(item.id);
    };
    static const ContextItem items[] = {
        {forms::ID_PRINT_ODD, "打印奇数页"},
        {forms::ID_PRINT_EVEN, "打印偶数页"},
        {0, nullptr},
        {ui::ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
        {ui::ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
        {ui::ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
        {forms::ID_PASTE_SEVERAL, "在多个单元格内粘贴(&B)\tCtrl+B"},
        {forms::ID_FILL_COLUMN, "将此单元格内容在整栏粘贴\tCtrl+L"},
        {forms::ID_INSERT_ROW, "在当前行处加一空行\tShift+Enter"},
        {forms::ID_INSERT_ROW_AFTER, "在当前行后加一空行\tCtrl+Enter"},
        {ui::ID_LIST_DELETE, "删除(D)\tDelete"},
        {ui::ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A"},
        {0, nullptr},
        {ui::ID_EDIT_FIND, "查找(&F)...\tCtrl+F"},
        {ui::ID_EDIT_REPEAT, "查找下一个(&I)\tF3"},
        {ui::ID_EDIT_REPLACE, "替换(&E)\tCtrl+H"},
    };
    for (const ContextItem& item : items) add(item);
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            action->setCheckable(action->data().toInt() == forms::ID_PRINT_ODD ||
                                 action->data().toInt() == forms::ID_PRINT_EVEN);
    AddContextMenuItems(menu);
}

void CThirdView::OnContextCommand(int id, std::function<void()> handler,
                                  std::function<bool()> checked) {
    Commands().On(id, std::move(handler),
                  [this, id, checked = std::move(checked)](platform::app::CommandState& state) {
                      state.Enable(IsContextCommandEnabled(id) != 0);
                      if (checked) state.SetCheck(checked());
                  });
}

void CThirdView::UpdateContextMenu() {
    if (!m_contextMenu) return;
    for (QAction* action : m_contextMenu->actions()) {
        if (action->isSeparator()) continue;
        const int id = action->data().toInt();
        platform::app::CommandState state(id);
        const bool known = OnUpdateCommand(state);
        action->setEnabled(known && state.IsEnabled() && IsContextCommandEnabled(id) != 0);
        if (action->isCheckable()) action->setChecked(state.IsChecked());
    }
}

bool CThirdView::RunCommand(int id) {
    return OnCommand(id);
}

void CThirdView::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_contextMenu) return;
    UpdateContextMenu();
    if (QAction* chosen = m_contextMenu->exec(event->globalPos()))
        RunCommand(chosen->data().toInt());
}

int CThirdView::EditKeyCommand(Qt::KeyboardModifiers modifiers, int key) {
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (mods == Qt::NoModifier) {
        if (key == Qt::Key_Delete) return ui::ID_LIST_DELETE;
        if (key == Qt::Key_F3) return ui::ID_EDIT_REPEAT;
        if (key == Qt::Key_F12) return ui::ID_CALCULATOR;
    } else if (mods == Qt::ShiftModifier) {
        if (key == Qt::Key_Insert) return ui::ID_EDIT_PASTE;
        if (key == Qt::Key_Delete) return ui::ID_EDIT_CUT;
        if (enter) return forms::ID_INSERT_ROW;
    } else if (mods == Qt::ControlModifier) {
        if (enter) return forms::ID_INSERT_ROW_AFTER;
        switch (key) {
            case Qt::Key_Insert:
            case Qt::Key_C:
                return ui::ID_EDIT_COPY;
            case Qt::Key_A:
                return ui::ID_EDIT_SELECT_ALL;
            case Qt::Key_B:
                return forms::ID_PASTE_SEVERAL;
            case Qt::Key_F:
                return ui::ID_EDIT_FIND;
            case Qt::Key_H:
                return ui::ID_EDIT_REPLACE;
            case Qt::Key_L:
                return forms::ID_FILL_COLUMN;
            case Qt::Key_V:
                return ui::ID_EDIT_PASTE;
            case Qt::Key_X:
                return ui::ID_EDIT_CUT;
            case Qt::Key_Y:
                return ui::ID_EDIT_REDO;
            case Qt::Key_Z:
                return ui::ID_EDIT_UNDO;
            default:
                break;
        }
    }
    return 0;
}

bool CThirdView::event(QEvent* event) {
    // The editing keys belong to the grid, not to the shortcuts of the window's menus that show
    // them.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (EditKeyCommand(key->modifiers(), key->key()) != 0) {
            event->accept();
            return true;
        }
    }
    return CSecondView::event(event);
}

void CThirdView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool plain =
        !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (m_bEditing && plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (LookupCurrentCell()) return;
        return CSecondView::keyPressEvent(event);
    }
    if (const int command = EditKeyCommand(event->modifiers(), key); command != 0) {
        platform::app::CommandState state(command);
        const bool known = OnUpdateCommand(state);
        // While editing the keys are the edit commands'. In a form that cannot be edited they
        // reach the commands its menus enable (select all, copy, find, the calculator) and
        // otherwise move as in any grid.
        if (m_bEditing || (known && state.IsEnabled())) {
            if (!known || state.IsEnabled()) RunCommand(command);
            return;
        }
    }
    CSecondView::keyPressEvent(event);
}

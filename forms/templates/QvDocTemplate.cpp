/*
 * Builds a form document step by step and puts it in a window. The two ways of opening differ in
 * how the conditions are obtained, from the query or from given parameters, and then share the
 * second half, ShowDocument. Until that half hands the document back, each step that fails or is
 * cancelled deletes what was made and returns null, so a caller never holds a half-built document.
 */
#include "forms/templates/QvDocTemplate.h"

#include <QStatusBar>
#include <QToolBar>

#include "forms/document/QvDoc.h"
#include "forms/frame/FormChildFrm.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/MainFrame.h"
#include "platform/app/Message.h"
#include "shell/log/LogEntry.h"
#include "shell/mainframe/QvMainFrm.h"
#include "ui/frames/CommandIcons.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

void CreateFailed() {
    Message(QStringLiteral("建立空文档失败。"));
}

}  // namespace

std::vector<CQvDocTemplate::ToolButton> CQvDocTemplate::FormToolButtons(
    std::vector<ToolButton> moduleButtons) {
    static const struct {
        int id;  // 0: a separator
        const char16_t* tip;
    } shared[] = {
        {ui::ID_FILE_NEW, u"新建"},
        {ui::ID_FILE_OPEN, u"打开"},
        {ui::ID_FILE_SAVE, u"保存"},
        {0, nullptr},
        {ui::ID_FILE_PRINT_PREVIEW, u"打印预览"},
        {ui::ID_FILE_PRINT, u"打印"},
        {0, nullptr},
        {ui::ID_EDIT_CUT, u"剪切"},
        {ui::ID_EDIT_COPY, u"复制"},
        {ui::ID_EDIT_PASTE, u"粘贴"},
        {0, nullptr},
        {ui::ID_EDIT_UNDO, u"撤消"},
        {ui::ID_EDIT_REDO, u"重复"},
        {0, nullptr},
    };
    // The keys of these commands are the form menu's: the buttons bind none of their own.
    std::vector<ToolButton> buttons;
    // The shared list ends with a separator, so the module's buttons start a group of their own.
    for (const auto& button : shared) {
        if (button.id == 0)
            buttons.push_back({});
        else
            buttons.push_back(
                {button.id, QString::fromUtf16(button.tip), ui::CommandIcon(button.id)});
    }
    buttons.insert(buttons.end(), std::make_move_iterator(moduleButtons.begin()),
                   std::make_move_iterator(moduleButtons.end()));
    return buttons;
}

CQvDocTemplate::CQvDocTemplate(int resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                               ViewFactory makeView, int flag, int listVariants)
    : DocTemplate(resourceId, std::move(makeDocument), std::move(makeView), std::move(makeFrame)),
      m_nFlag(flag),
      m_bListVariants(listVariants) {}

CQvDocTemplate::~CQvDocTemplate() {
    // The documents close before the menus they show go.
    CloseAllDocuments();
}

void CQvDocTemplate::AddFormEntry(int form, const QString& name, const QString& caption, int kind,
                                  const QString& rightCode, int iconId, const CTextArray* params) {
    FormEntryInfo entry;
    entry.nForm = form;
    entry.sName = name;
    entry.sCaption = caption.isEmpty() ? name : caption;
    entry.nKind = kind;
    entry.sRightCode = rightCode;
    entry.nIconId = iconId;
    entry.bValid = 1;
    // The parameters are copied, so the caller keeps its own array; appending the entry copies
    // them once more.
    if (params) entry.pParams = std::make_unique<CTextArray>(*params);
    m_entries.append(entry);
}

void CQvDocTemplate::AdoptMenus(QList<QMenu*> menus) {
    // Each menu is deleted with the template from here on, so nothing else may delete it.
    for (QMenu* menu : menus) m_ownedMenus.emplace_back(menu);
}

// Takes the entry by value, so the document's copy does not depend on the template's list, which
// may change while the window is open. Null means failure, a cancelled query or a properties-only
// call; callers cannot tell these apart.
CQvDoc* CQvDocTemplate::OpenForm(FormEntryInfo entry, int openMode, bool visible,
                                 bool propertiesOnly) {
    Document* made = CreateNewDocument();
    auto* document = dynamic_cast<CQvDoc*>(made);
    if (!document) {
        delete made;
        CreateFailed();
        return nullptr;
    }
    // The document's identity is set before InitDocument and the query, so that both can rely on
    // the module, entry, flag and open mode.
    document->m_nModule = m_nModule;
    document->m_entry = entry;
    document->m_nFlag = m_nFlag;
    document->m_bOpenMode = openMode ? 1 : 0;
    document->InitDocument();
    // Showing properties needs no data, so the query is skipped for it.
    if (!propertiesOnly && !document->QueryConditions(openMode)) {
        delete document;
        return nullptr;
    }
    document->LoadFormDefinition();
    if (propertiesOnly) {
        if (document->CanShowProperties()) document->ShowPropertiesSheet();
        delete document;
        return nullptr;
    }
    return ShowDocument(openMode, document, visible);
}

CQvDoc* CQvDocTemplate::OpenFormWithParams(FormEntryInfo entry, CTextArray params, bool visible) {
    Document* made = CreateNewDocument();
    auto* document = dynamic_cast<CQvDoc*>(made);
    if (!document) {
        delete made;
        CreateFailed();
        return nullptr;
    }
    document->m_nModule = m_nModule;
    document->m_entry = entry;
    document->m_nFlag = m_nFlag;
    document->m_bOpenMode = 1;
    document->InitDocument();
    // Parameters the document accepts make the query unnecessary. If it refuses them the user is
    // asked, and cancelling ends the opening.
    if (!document->ApplyParameters(params) && !document->QueryConditions(1)) {
        delete document;
        return nullptr;
    }
    document->LoadFormDefinition();
    return ShowDocument(1, document, visible);
}

// Takes over the document: on failure it is deleted here, so the caller must not touch it after a
// null result.
CQvDoc* CQvDocTemplate::ShowDocument(int openMode, CQvDoc* document, bool visible) {
    ChildFrame* frame = CreateNewFrame(document);
    if (!frame) {
        CreateFailed();
        delete document;
        return nullptr;
    }
    document->SetTitle(QString());
    if (!document->OnNewDocument()) {
        // The frame was made for the document, so it goes first.
        delete frame;
        delete document;
        return nullptr;
    }
    if (openMode)
        document->LoadRows();
    else
        document->OnNewContent();
    // Comes after both loading and new content, so the view has at least one row to show, and
    // before the formulas, which then run over the final rows.
    if (document->m_rows.IsEmpty()) document->AppendBlankRow();
    if (openMode) {
        document->EvaluateFormulas();
        document->FormatNumbers();
    }
    // Checked before the new frame is shown, while the answer still tells whether another document
    // window was active.
    if (auto* main = dynamic_cast<CQvMainFrm*>(MainFrame::Get());
        main && !main->HasActiveDocumentWindow()) {
        // A form window carries its own bars.
        if (main->GetToolBar()) main->GetToolBar()->hide();
        main->statusBar()->hide();
    }
    InitialUpdateFrame(frame, document, visible);
    if (auto* formFrame = dynamic_cast<CFormChildFrm*>(frame)) formFrame->RebuildMenuBar();
    // Logged last, so cancelled and failed openings leave no row; operation 14 stands for opened
    // and 13 for new.
    if (openMode)
        WriteLogRow(0, 14, QStringLiteral("打开文档：") + document->m_entry.sName);
    else
        WriteLogRow(0, 13, QStringLiteral("新建文档：") + document->m_entry.sName);
    return document;
}

/*
 * Keeps the view list and the views' back pointers in step, and carries a document from a close
 * request to its deletion. OnCloseDocument does not ask about unsaved changes, so File Close calls
 * SaveModified first, and CanCloseFrame asks it on behalf of a closing frame. Loading and saving
 * here just empty the document or clear the modified flag; derived classes do the real work in
 * those hooks.
 */
#include "platform/app/Document.h"

#include <QFileInfo>
#include <algorithm>

#include "platform/app/ChildFrame.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/app/Message.h"
#include "platform/app/View.h"

namespace platform::app {

Document::Document() {
    // File Close asks to save, as closing the window does.
    Commands().On(ID_FILE_CLOSE, [this] {
        if (SaveModified()) OnCloseDocument();
    });
}

Document::~Document() {
    // Views that outlive their document (a frame being torn down) forget it.
    for (View* view : m_views) view->m_document = nullptr;
    // Null once OnCloseDocument has run, so the template is not told a second time.
    if (m_template) m_template->RemoveDocument(this);
}

void Document::SetTitle(const QString& title) {
    m_title = title;
    emit titleChanged(title);
}

void Document::SetPathName(const QString& path) {
    m_pathName = path;
    SetTitle(QFileInfo(path).fileName());
}

void Document::AddView(View* view) {
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    m_views.push_back(view);
    view->m_document = this;
}

void Document::RemoveView(View* view) {
    const auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end()) return;
    m_views.erase(found);
    view->m_document = nullptr;
    // While OnCloseDocument closes the frames, their views may be removed through here; m_closing
    // keeps that from starting another close.
    if (m_views.empty() && !m_closing) OnCloseDocument();
}

void Document::UpdateAllViews(View* sender, int hint, QObject* hintObject) {
    // A copy: a view may close while it updates.
    const std::vector<View*> views = m_views;
    for (View* view : views)
        if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

std::vector<ChildFrame*> Document::GetFrames() const {
    std::vector<ChildFrame*> frames;
    for (View* view : m_views) {
        ChildFrame* frame = view->GetParentFrame();
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    return frames;
}

bool Document::OnNewDocument() {
    DeleteContents();
    m_modified = false;
    return true;
}

bool Document::OnOpenDocument(const QString&) {
    DeleteContents();
    m_modified = false;
    return true;
}

bool Document::OnSaveDocument(const QString&) {
    m_modified = false;
    return true;
}

bool Document::DoFileSave() {
    // The result travels on through SaveModified, so an override of OnSaveDocument that returns
    // false keeps the document open.
    return OnSaveDocument(m_pathName);
}

bool Document::SaveModified() {
    if (!m_modified) return true;
    switch (Message(QStringLiteral("是否保存对“%1”的修改？").arg(m_title), QString(),
                    MB_YESNOCANCEL, MB_ICONEXCLAMATION)) {
        case IDYES:
            return DoFileSave();
        case IDNO:
            return true;
        default:
            return false;
    }
}

bool Document::CanCloseFrame(ChildFrame* frame) {
    // With two frames on one document, the first closes without a question because the other still
    // shows the data; the second gets the question.
    for (ChildFrame* other : GetFrames())
        if (other != frame) return true;
    return SaveModified();
}

void Document::OnCloseDocument() {
    if (m_closing) return;
    // Set before the frames close, since closing them can lead back here through RemoveView.
    m_closing = true;
    for (ChildFrame* frame : GetFrames()) frame->CloseWithoutAsking();
    // Views still attached after their frames were told to close lose their pointer before the
    // data goes.
    const std::vector<View*> views = m_views;
    for (View* view : views) view->m_document = nullptr;
    m_views.clear();
    DeleteContents();
    if (m_template) m_template->RemoveDocument(this);
    m_template = nullptr;
    // Deferred because the call can come from the document's own File Close handler, which is
    // still running.
    deleteLater();
}

}  // namespace platform::app

/*
 * Runs one MDI child window from the creation of its view to its closing. OnCreateClient installs
 * a view and attaches it to the document, and InitialUpdateFrame then updates the views and
 * follows the document's title. The active view, moved by focus changes or SetActiveView, decides
 * which document names the window and is asked before it closes.
 */
#include "platform/app/ChildFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>

#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "platform/app/View.h"

namespace platform::app {

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

ChildFrame::~ChildFrame() {
    // Closing the frame moves the focus: a frame being destroyed answers no more.
    disconnect(qApp, nullptr, this, nullptr);
    // The views leave their document while the frame is still whole, so that a document that
    // loses its last view closes while it can still reach its frames.
    for (View* view : findChildren<View*>())
        if (Document* document = view->GetDocument()) document->RemoveView(view);
}

bool ChildFrame::OnCreateClient(Document* document, DocTemplate* docTemplate) {
    View* view = docTemplate ? docTemplate->CreateView() : nullptr;
    if (!view) return false;
    setWidget(view);
    // The view is already inside the frame when the document learns of it.
    if (document) document->AddView(view);
    m_activeView = view;
    return true;
}

void ChildFrame::InitialUpdateFrame(Document* document, bool makeVisible) {
    for (View* view : findChildren<View*>())
        if (view->GetDocument() == document) view->OnInitialUpdate();
    if (document) {
        // With the frame as context object, Qt drops this connection when the frame is destroyed.
        connect(document, &Document::titleChanged, this, [this] {
            OnUpdateFrameTitle();
            MainFrame* main = MainFrame::Get();
            if (main && main->GetActiveChildFrame() == this) main->RefreshFrameTitle();
        });
    }
    OnUpdateFrameTitle();
    if (!makeVisible) return;
    show();
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    if (m_activeView) m_activeView->setFocus();
}

void ChildFrame::SetActiveView(View* view) {
    m_activeView = view;
}

Document* ChildFrame::GetActiveDocument() const {
    return m_activeView ? m_activeView->GetDocument() : nullptr;
}

void ChildFrame::OnActivateFrame(bool) {}

void ChildFrame::OnUpdateFrameTitle() {
    if (const Document* document = GetActiveDocument()) setWindowTitle(document->GetTitle());
}

void ChildFrame::CloseWithoutAsking() {
    // Set before close(), because closeEvent runs inside that call and reads the flag.
    m_closingWithoutAsking = true;
    close();
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    // Only the active view's document is asked; without one the frame closes unasked.
    Document* document = GetActiveDocument();
    if (!m_closingWithoutAsking && document && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void ChildFrame::OnFocusChanged(QWidget* now) {
    // Climbs from the focused widget, so the innermost view belonging to this frame wins. Focus
    // going nowhere, or outside the frame, leaves the active view as it was.
    for (QWidget* widget = now; widget && widget != this; widget = widget->parentWidget()) {
        auto* view = qobject_cast<View*>(widget);
        if (view && view->GetParentFrame() == this) {
            m_activeView = view;
            return;
        }
    }
}

}  // namespace platform::app

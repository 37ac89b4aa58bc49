/*
 * Builds a document, its frame and its view through the factories given to the constructor, and
 * tracks the documents in m_documents. OpenDocumentFile runs the steps in order: create the
 * document, create the frame, load, name, then update and show. A step that fails undoes the
 * earlier ones and returns null.
 */
#include "platform/app/DocTemplate.h"

#include <algorithm>

#include "platform/app/ChildFrame.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "platform/app/View.h"

namespace platform::app {

DocTemplate::DocTemplate(int resourceId, DocumentFactory makeDocument, ViewFactory makeView,
                         FrameFactory makeFrame)
    : m_resourceId(resourceId),
      m_makeDocument(std::move(makeDocument)),
      m_makeView(std::move(makeView)),
      m_makeFrame(std::move(makeFrame)) {}

DocTemplate::~DocTemplate() {
    CloseAllDocuments();
    // Documents still waiting for their deletion no longer know a template.
    for (Document* document : m_documents) document->m_template = nullptr;
}

Document* DocTemplate::CreateNewDocument() {
    Document* document = m_makeDocument ? m_makeDocument() : nullptr;
    if (!document) return nullptr;
    document->m_template = this;
    m_documents.push_back(document);
    return document;
}

ChildFrame* DocTemplate::CreateNewFrame(Document* document) {
    // Only a missing factory falls back to a plain ChildFrame; a factory that returns null makes
    // the opening fail.
    ChildFrame* frame = m_makeFrame ? m_makeFrame() : new ChildFrame;
    if (!frame) return nullptr;
    if (!frame->OnCreateClient(document, this)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void DocTemplate::InitialUpdateFrame(ChildFrame* frame, Document* document, bool makeVisible) {
    // The main frame takes the frame first, since ChildFrame::InitialUpdateFrame activates it
    // through its mdiArea().
    if (MainFrame* main = MainFrame::Get()) main->AddChildFrame(frame);
    frame->InitialUpdateFrame(document, makeVisible);
}

Document* DocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
    Document* document = CreateNewDocument();
    if (!document) return nullptr;
    ChildFrame* frame = CreateNewFrame(document);
    if (!frame) {
        delete document;
        return nullptr;
    }
    const bool loaded = path.isEmpty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!loaded) {
        // The frame goes first, so that the document does not close itself with its last view.
        document->m_closing = true;
        delete frame;
        delete document;
        return nullptr;
    }
    if (path.isEmpty()) {
        // The counter rises only after a successful load, so a failed opening uses up no number:
        // after title 1, the next success gets 2.
        document->SetTitle(m_documentName + QString::number(++m_untitledCount));
    } else {
        document->SetPathName(path);
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

bool DocTemplate::SaveAllModified() {
    // Loops over a copy, because m_documents may change while a document is being saved. The first
    // refusal stops the loop, and documents already handled stay as they are.
    const std::vector<Document*> documents = m_documents;
    for (Document* document : documents)
        if (!document->SaveModified()) return false;
    return true;
}

void DocTemplate::CloseAllDocuments() {
    // A copy again: RemoveDocument erases from m_documents, which would invalidate the iterators
    // of a loop running over it.
    const std::vector<Document*> documents = m_documents;
    for (Document* document : documents) document->OnCloseDocument();
}

void DocTemplate::RemoveDocument(Document* document) {
    // Forgets the pointer without deleting the document; one that is not listed changes nothing.
    m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), document),
                      m_documents.end());
}

}  // namespace platform::app

#pragma once
// DocTemplate: makes the documents of one kind together with their child frames and views, and
// keeps the documents it made. A module builds one per kind of document and hands it to the
// application; opening a document is one call:
//
//   DocTemplate forms(309, [] { return new CFormDoc; }, [] { return new CFormView; });
//   forms.OpenDocumentFile(QString());   // a new document in a new child frame
//
// While one of its documents is active the main frame shows the template's menus instead of its
// own (SetMenus); a template without menus keeps the main frame's.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QMenu;

namespace platform::app {

class ChildFrame;
class Document;
class View;

class DocTemplate {
public:
    using DocumentFactory = std::function<Document*()>;
    using ViewFactory = std::function<View*()>;
    using FrameFactory = std::function<ChildFrame*()>;

    // Without a frame factory the documents open in plain ChildFrames.
    DocTemplate(int resourceId, DocumentFactory makeDocument, ViewFactory makeView,
                FrameFactory makeFrame = {});
    virtual ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    int GetResourceId() const { return m_resourceId; }

    // The first part of a new document's title ("凭证" gives "凭证1", "凭证2", ...).
    void SetDocumentName(const QString& name) { m_documentName = name; }
    const QString& GetDocumentName() const { return m_documentName; }

    // The top-level menus shown while one of the template's documents is active; they stay
    // owned by the caller.
    void SetMenus(const QList<QMenu*>& menus) { m_menus = menus; }
    const QList<QMenu*>& GetMenus() const { return m_menus; }

    // A new document (empty path) or the document of the path, in a new child frame of the main
    // frame with its view: the document is made, then the frame with its view, then the document
    // loads (OnNewDocument / OnOpenDocument) and the views get their initial update before the
    // frame shows. Null when loading fails; the frame and the document are gone then.
    virtual Document* OpenDocumentFile(const QString& path, bool makeVisible = true);

    // The pieces of OpenDocumentFile, for templates that open differently.
    Document* CreateNewDocument();
    ChildFrame* CreateNewFrame(Document* document);
    void InitialUpdateFrame(ChildFrame* frame, Document* document, bool makeVisible = true);
    View* CreateView() const { return m_makeView ? m_makeView() : nullptr; }

    const std::vector<Document*>& GetDocuments() const { return m_documents; }
    // Asks every modified document whether to save it; false when the user cancels.
    bool SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments();

private:
    friend class Document;
    void RemoveDocument(Document* document);

    int m_resourceId;
    DocumentFactory m_makeDocument;
    ViewFactory m_makeView;
    FrameFactory m_makeFrame;
    QString m_documentName = QStringLiteral("无标题");
    int m_untitledCount = 0;
    QList<QMenu*> m_menus;
    std::vector<Document*> m_documents;
};

}  // namespace platform::app

#pragma once
// Document: the data of one open document window (a form, a voucher, a report) and the views
// that show it. A document is made by its DocTemplate, lives while any of its views lives and
// closes with its last frame; modules derive from it and fill the hooks:
//
// - OnNewDocument / OnOpenDocument load the data (false abandons the window);
// - OnSaveDocument writes it, DoFileSave is the Save command's road to it;
// - DeleteContents empties the document before new data and when it closes;
// - SaveModified asks "是否保存对“<title>”的修改？" before a modified document closes.
//
// A document is a command target: commands the active view does not handle reach it next.

#include <QObject>
#include <QString>
#include <vector>

#include "platform/app/CommandTarget.h"

namespace platform::app {

class ChildFrame;
class DocTemplate;
class View;

class Document : public QObject, public CommandTarget {
    Q_OBJECT

public:
    Document();
    ~Document() override;

    DocTemplate* GetDocTemplate() const { return m_template; }

    const QString& GetTitle() const { return m_title; }
    // Sets the title and shows it in every frame of the document and in the main frame.
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_pathName; }
    // Sets the path; the title becomes the file name.
    virtual void SetPathName(const QString& path);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    const std::vector<View*>& GetViews() const { return m_views; }
    void AddView(View* view);
    // A document whose last view goes closes itself.
    void RemoveView(View* view);
    // Every view but the sender gets OnUpdate with the hint.
    void UpdateAllViews(View* sender, int hint = 0, QObject* hintObject = nullptr);

    // The frames that show the document's views.
    std::vector<ChildFrame*> GetFrames() const;

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    // The base writes nothing and clears the modified flag.
    virtual bool OnSaveDocument(const QString& path);
    // Save: OnSaveDocument with the document's path.
    virtual bool DoFileSave();
    virtual void DeleteContents() {}

    // Asks whether to save a modified document: Yes saves (false when that fails), No drops the
    // changes, Cancel keeps the document open. True when it may close.
    virtual bool SaveModified();
    // Whether the frame may close: the last frame of a document asks SaveModified.
    virtual bool CanCloseFrame(ChildFrame* frame);
    // Closes every frame of the document without asking, empties it and deletes it (later, from
    // the event loop). Callers do not use the document afterwards.
    virtual void OnCloseDocument();
    bool IsClosing() const { return m_closing; }

signals:
    void titleChanged(const QString& title);

private:
    friend class DocTemplate;

    DocTemplate* m_template = nullptr;
    QString m_title;
    QString m_pathName;
    bool m_modified = false;
    bool m_closing = false;
    std::vector<View*> m_views;
};

}  // namespace platform::app

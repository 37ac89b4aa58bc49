#pragma once
// ChildFrame: the window of one document inside the main frame's MDI area. It holds the view (or
// several, when a derived frame splits itself in OnCreateClient), knows which of them is active
// (the one that last had the focus) and asks the document before it closes: the last frame of a
// modified document offers to save it. A child frame deletes itself when it closes; its document
// closes with its last frame.
//
// A child frame is a command target: commands that its view and document do not handle reach
// it, then the main frame.

#include <QMdiSubWindow>
#include <QPointer>

#include "platform/app/CommandTarget.h"
#include "platform/app/View.h"

namespace platform::app {

class DocTemplate;
class Document;

class ChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT

public:
    explicit ChildFrame(QWidget* parent = nullptr);
    ~ChildFrame() override;

    // Makes the frame's view through the template and attaches it to the document. False fails
    // the opening of the document.
    virtual bool OnCreateClient(Document* document, DocTemplate* docTemplate);
    // The views' initial update, the title, and, when asked, showing and activating the frame.
    void InitialUpdateFrame(Document* document, bool makeVisible);

    View* GetActiveView() const { return m_activeView; }
    void SetActiveView(View* view);
    Document* GetActiveDocument() const;

    // The main frame tells the frame when it becomes or stops being the active child.
    virtual void OnActivateFrame(bool active);
    // The base shows the document's title.
    virtual void OnUpdateFrameTitle();

    // Closes the frame without asking its document (the document is closing).
    void CloseWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnFocusChanged(QWidget* now);

    QPointer<View> m_activeView;
    bool m_closingWithoutAsking = false;
};

}  // namespace platform::app

#pragma once
// View: a window that shows a document inside a child frame. Modules derive from it (or put
// their list or grid widget inside one) and fill the hooks:
//
// - OnInitialUpdate once the document is loaded and before the frame shows (the base calls
//   OnUpdate);
// - OnUpdate whenever the document calls UpdateAllViews (the base repaints);
// - OnDraw paints the view.
//
// A view that prints also derives from platform::print::PrintJobHooks (prepare, begin, print
// page, end) and runs platform::print::RunPrintLoop on itself; its OnPrint draws with OnDraw.
//
// A view is the first command target of the route: commands of the active view come to it first,
// then to its document.

#include <QWidget>

#include "platform/app/CommandTarget.h"

class QPainter;

namespace platform::app {

class ChildFrame;
class Document;

class View : public QWidget, public CommandTarget {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    Document* GetDocument() const { return m_document; }
    // The child frame that holds the view, or null.
    ChildFrame* GetParentFrame() const;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(View* sender, int hint, QObject* hintObject);
    virtual void OnDraw(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class Document;
    Document* m_document = nullptr;
};

}  // namespace platform::app

/*
 * Supplies the framework's tests with a main frame and a template whose documents and views record
 * what happens to them. The template's two factories hand each new object a pointer to the
 * fixture's journal, so entries from documents and views end up in one list in the order they
 * occurred. Tests open a document with OpenNew(), reach its view through ViewOf() and then compare
 * the journal or the counters.
 */
#pragma once
// A main frame with recording command targets, documents and views, for the framework's tests.

#include <QMdiArea>
#include <QStringList>
#include <memory>

#include "platform/app/ChildFrame.h"
#include "platform/app/CommandTarget.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "platform/app/View.h"

// Every target records the commands it ran into one shared journal, under its name.
class RecordingDocument : public platform::app::Document {
public:
    // Null means that nothing is written; a document made outside the fixture's factory works
    // without a journal.
    QStringList* journal = nullptr;
    bool openSucceeds = true;
    // Counts attempts, including those that saveSucceeds turns into failures.
    int saves = 0;
    bool saveSucceeds = true;

    bool OnOpenDocument(const QString& path) override {
        if (journal) *journal << QStringLiteral("open ") + path;
        return openSucceeds && Document::OnOpenDocument(path);
    }
    bool OnNewDocument() override {
        if (journal) *journal << QStringLiteral("new");
        return Document::OnNewDocument();
    }
    bool OnSaveDocument(const QString& path) override {
        ++saves;
        return saveSucceeds && Document::OnSaveDocument(path);
    }
};

class RecordingView : public platform::app::View {
public:
    QStringList* journal = nullptr;
    QStringList updates;
    void OnInitialUpdate() override {
        if (journal) *journal << QStringLiteral("initial update");
        View::OnInitialUpdate();
    }
    // Stores "view:5" for hint 5 from a sender and "-:5" without one. The base class is not
    // called.
    void OnUpdate(View* sender, int hint, QObject*) override {
        updates << QStringLiteral("%1:%2")
                       .arg(sender ? QStringLiteral("view") : QStringLiteral("-"))
                       .arg(hint);
    }
};

class FrameworkFixture {
public:
    FrameworkFixture()
        : docTemplate(
              309,
              [this] {
                  auto* document = new RecordingDocument;
                  document->journal = &journal;
                  return document;
              },
              [this] {
                  auto* view = new RecordingView;
                  view->journal = &journal;
                  return view;
              }) {
        frame.resize(800, 600);
    }

    // The cast holds because the template's first factory makes nothing but RecordingDocument; a
    // null result stays null.
    RecordingDocument* OpenNew() {
        return static_cast<RecordingDocument*>(docTemplate.OpenDocumentFile(QString()));
    }
    // Needs a document that has at least one view, and a first view that is a RecordingView.
    static RecordingView* ViewOf(platform::app::Document* document) {
        return static_cast<RecordingView*>(document->GetViews().front());
    }

    // Declared before the frame and the template and so destroyed after them, which keeps the
    // journal pointers valid while those two are torn down.
    QStringList journal;
    platform::app::MainFrame frame;
    platform::app::DocTemplate docTemplate;
};

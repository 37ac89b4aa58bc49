// Documents, views, templates and child frames: opening, updating, closing with the
// save-modified question, menus and titles of the main frame.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "platform/app/Message.h"
#include "platform/app/ProgramTitle.h"
#include "platform/app/ScriptedMessages.h"
#include "tests/platform/app/FrameworkFixture.h"

using namespace platform::app;

namespace {

// These cases drive one main frame and one document template, both inherited from
// FrameworkFixture, and read the outcome from the shared journal, the template's document list and
// the frame's child windows. The program title is set through a free function and so outlives the
// fixture; it is set before each case and emptied after it to keep one case from leaking into the
// next. Windows and documents may be deleted through posted events, so a case that closes
// something calls Settle() before it checks that the thing is gone.
class DocumentView : public ::testing::Test, public FrameworkFixture {
protected:
    void SetUp() override { SetProgramTitle(QStringLiteral("程序")); }
    void TearDown() override { SetProgramTitle(QString()); }

    // Lets deferred deletions happen.
    static void Settle() {
        // processEvents() by itself does not reliably deliver the events that deleteLater() posts,
        // so they are sent explicitly, with a null receiver to cover all objects. The call after
        // it handles whatever the deletions posted in turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

}  // namespace

TEST_F(DocumentView, OpeningMakesDocumentFrameAndViewAndLoadsBeforeTheInitialUpdate) {
    RecordingDocument* first = OpenNew();
    ASSERT_NE(first, nullptr);
    // The order is the point here: the document records its loading before the view records its
    // initial update, so a view can already read loaded data in OnInitialUpdate(). The empty path
    // that OpenNew() passes takes the "new" branch, not the "open" one.
    EXPECT_EQ(journal, (QStringList{"new", "initial update"}));
    EXPECT_EQ(first->GetTitle(), QStringLiteral("无标题1"));
    EXPECT_EQ(first->GetDocTemplate(), &docTemplate);
    ChildFrame* frameOfFirst = ViewOf(first)->GetParentFrame();
    ASSERT_NE(frameOfFirst, nullptr);
    EXPECT_EQ(frameOfFirst->GetActiveDocument(), first);
    EXPECT_EQ(frameOfFirst->windowTitle(), QStringLiteral("无标题1"));
    EXPECT_EQ(frame.GetMdiArea()->subWindowList().size(), 1);

    // Emptied so that the next comparison sees only what the second opening wrote.
    journal.clear();
    Document* opened = docTemplate.OpenDocumentFile(QStringLiteral("/账套/2007.kvd"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(journal, (QStringList{"open /账套/2007.kvd", "initial update"}));
    EXPECT_EQ(opened->GetTitle(), QStringLiteral("2007.kvd"));
    EXPECT_EQ(frame.GetActiveDocument(), opened);
    EXPECT_EQ(docTemplate.GetDocuments().size(), 2u);
    // Only untitled documents use up a number: 无标题1, then the file 2007.kvd, then 无标题2, not 3.
    EXPECT_EQ(OpenNew()->GetTitle(), QStringLiteral("无标题2"));
}

TEST_F(DocumentView, ADocumentThatCannotLoadLeavesNoFrameBehind) {
    DocTemplate failing(
        1,
        [] {
            // The template creates the document and loads it in one call, so the factory is the
            // only place where the load can be told to fail. The journal pointer stays null, which
            // the recording classes accept.
            auto* document = new RecordingDocument;
            document->openSucceeds = false;
            return document;
        },
        [] { return new RecordingView; });
    EXPECT_EQ(failing.OpenDocumentFile(QStringLiteral("坏.kvd")), nullptr);
    EXPECT_TRUE(failing.GetDocuments().empty());
    // A window whose deletion is still pending could otherwise be counted in the list read next.
    Settle();
    EXPECT_TRUE(frame.GetMdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(frame.GetActiveChildFrame(), nullptr);
}

TEST_F(DocumentView, UpdateAllViewsReachesEveryViewButTheSender) {
    RecordingDocument* document = OpenNew();
    RecordingView* first = ViewOf(document);
    auto* second = new RecordingView;
    document->AddView(second);
    // Drops anything recorded while opening, so that the list holds just the two updates sent
    // below.
    first->updates.clear();
    document->UpdateAllViews(first, 5);
    document->UpdateAllViews(nullptr, 6);
    // Hint 5 names the first view as sender and therefore reaches only the second one, as
    // "view:5". Hint 6 has no sender and reaches both, as "-:6".
    EXPECT_EQ(first->updates, QStringList{"-:6"});
    EXPECT_EQ(second->updates, (QStringList{"view:5", "-:6"}));
    // Deleting a view also takes it off its document's list, which shrinks from two to one.
    delete second;
    EXPECT_EQ(document->GetViews().size(), 1u);
}

TEST_F(DocumentView, ClosingAModifiedDocumentAsksWhetherToSaveIt) {
    const struct {
        int answer;
        bool closes;
        int saves;
    } cases[] = {{IDCANCEL, false, 0}, {IDNO, true, 0}, {IDYES, true, 1}};
    for (const auto& c : cases) {
        RecordingDocument* document = OpenNew();
        // A QPointer turns null when its object is destroyed, so the checks after the close can
        // tell whether the document is gone without touching freed memory.
        QPointer<Document> watched(document);
        document->SetModifiedFlag();
        // Read before the close, since the document may no longer exist when the question's text
        // is compared.
        const QString title = document->GetTitle();
        QPointer<ChildFrame> child = ViewOf(document)->GetParentFrame();
        ScriptedMessages messages;
        messages.Answer(c.answer);
        child->close();
        Settle();
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("是否保存对“%1”的修改？").arg(title)});
        EXPECT_EQ(child.isNull(), c.closes) << c.answer;
        EXPECT_EQ(watched.isNull(), c.closes) << c.answer;
        // Only the Cancel row gets here with a living document. It is still modified, so the flag
        // is cleared first; the second close then goes through without a question that no scripted
        // answer is left for.
        if (watched) {
            EXPECT_EQ(document->saves, c.saves);
            document->SetModifiedFlag(false);
            child->close();
            Settle();
        }
    }
    EXPECT_TRUE(docTemplate.GetDocuments().empty());
}

TEST_F(DocumentView, AFailedSaveKeepsTheDocumentOpen) {
    RecordingDocument* document = OpenNew();
    document->SetModifiedFlag();
    document->saveSucceeds = false;
    ScriptedMessages messages;
    messages.Answer(IDYES);
    // Yes leads to a save, which is counted and then returns false without reaching the base
    // class, so the frame may not close and the document keeps its modified flag.
    EXPECT_FALSE(document->CanCloseFrame(ViewOf(document)->GetParentFrame()));
    EXPECT_EQ(document->saves, 1);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DocumentView, ClosingTheMainFrameAsksEveryModifiedDocumentFirst) {
    frame.show();
    RecordingDocument* document = OpenNew();
    document->SetModifiedFlag();
    ScriptedMessages messages;
    // The answers are used in order: the first close() gets Cancel and is refused, the second gets
    // No and succeeds. Two messages shown in all means that each attempt asked once.
    messages.Answer(IDCANCEL).Answer(IDNO);
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(docTemplate.GetDocuments().size(), 1u);
    EXPECT_TRUE(frame.close());
    Settle();
    EXPECT_TRUE(docTemplate.GetDocuments().empty());
    EXPECT_EQ(messages.Shown().size(), 2u);
}

TEST_F(DocumentView, TheMenuBarShowsTheActiveDocumentsMenusAndTheTitleItsName) {
    QMenu file(QStringLiteral("文件(&F)"));
    QMenu help(QStringLiteral("帮助(&H)"));
    QMenu edit(QStringLiteral("编辑(&E)"));
    frame.SetDefaultMenus({&file, &help});
    // Reads the menu bar anew at each call, so the same lambda serves before, during and after the
    // document's life.
    const auto titles = [this] {
        QStringList texts;
        for (QAction* action : frame.menuBar()->actions()) texts << action->text();
        return texts;
    };
    EXPECT_EQ(titles(), (QStringList{"文件(&F)", "帮助(&H)"}));
    // The frame was built before SetUp() set the program title, and setting that title does not
    // touch the window; RefreshFrameTitle() brings it in.
    EXPECT_EQ(frame.windowTitle(), QString());
    frame.RefreshFrameTitle();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("程序"));

    docTemplate.SetMenus({&file, &edit, &help});
    Document* document = OpenNew();
    EXPECT_EQ(titles(), (QStringList{"文件(&F)", "编辑(&E)", "帮助(&H)"}));
    ChildFrame* child = frame.GetActiveChildFrame();
    // The brackets depend on the child's window state: "程序 - 无标题1" while it is normal, "程序 -
    // [无标题1]" once it is maximized.
    child->showNormal();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("程序 - 无标题1"));
    child->showMaximized();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("程序 - [无标题1]"));
    document->SetTitle(QStringLiteral("凭证"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("程序 - [凭证]"));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("凭证"));

    // The document is unmodified, so no question comes up. With no document window left, the
    // default menus and the bare program title return.
    child->close();
    Settle();
    EXPECT_EQ(titles(), (QStringList{"文件(&F)", "帮助(&H)"}));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("程序"));
}

// A main frame destroyed while a document window is still open (the program's end without the
// frame's close) lets the window go without reaching back into the half-destroyed frame.
TEST(MainFrameEnd, AFrameDestroyedWithADocumentWindowOpenGoesQuietly) {
    // Held by pointer so that the test can pick the moment of destruction.
    auto main = std::make_unique<MainFrame>();
    main->resize(800, 600);
    auto* frame = new ChildFrame;
    frame->setWidget(new View);
    main->AddChildFrame(frame);
    frame->InitialUpdateFrame(nullptr, true);
    main->show();
    // Activation may arrive only through the event loop. The child must be the active one when the
    // frame is destroyed, or the case would not exercise the situation it is about.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->GetActiveChildFrame() == frame; }));
    // There is no check after this line: the case passes if the destruction runs through without a
    // crash.
    main.reset();
}

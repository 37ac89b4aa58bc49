#pragma once
// A view in a program window: a main frame with the form window's 文件, 编辑 and 窗口 menus and
// their keys, and a child frame around the view, made as opening a document makes it (the view
// joins its document, takes its initial update, then the frame shows, active, the view focused).
// A test reaches the view's commands through the menus and keys as a person does:
//
//   ViewWindow<GridTestView> window(new GridTestView(10));
//   ASSERT_TRUE(PressCommand(&window.Main(), ui::ID_EDIT_COPY));
//
// The view keeps the size it was made with. A document given closes with the window, as a
// document does with its last view.

#include <QTest>

#include "forms/frame/FormChildFrm.h"
#include "platform/app/ChildFrame.h"
#include "platform/app/Document.h"
#include "platform/app/MainFrame.h"
#include "tests/support/DialogDriving.h"

template <typename ViewType>
class ViewWindow {
public:
    // Takes the view and the document (made with new).
    explicit ViewWindow(ViewType* view, platform::app::Document* document = nullptr)
        : m_view(view) {
        const QSize size = view->size();
        m_main.SetDefaultMenus(CFormChildFrm::LoadFormMenu(&m_main));
        m_main.resize(size + QSize(200, 250));
        auto* frame = new platform::app::ChildFrame;
        frame->setWidget(view);
        if (document) document->AddView(view);
        frame->SetActiveView(view);
        m_main.AddChildFrame(frame);
        frame->InitialUpdateFrame(document, true);
        ShowActive(&m_main);
        // The frame is made as large as the view was, around it.
        frame->resize(frame->size() + size - view->size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->size() == size; }));
        view->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }));
    }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    platform::app::MainFrame& Main() { return m_main; }
    ViewType& View() { return *m_view; }

private:
    platform::app::MainFrame m_main;
    ViewType* m_view;  // owned by its frame
};

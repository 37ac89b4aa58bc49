// The docking bars of the main frame: caption buttons, dock sides, the three sizes, hot
// tracking of the caption buttons; and the child-frame base.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "platform/app/MainFrame.h"
#include "shell/app/SystemCommands.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CQvBar.h"
#include "ui/frames/CQvButton.h"
#include "ui/frames/CQvChildFrm.h"

namespace {

class Bars : public ::testing::Test {
protected:
    void SetUp() override {
        frame.setCentralWidget(new QLabel(QStringLiteral("客户区")));
        frame.resize(900, 700);
        bar = new CQvBar(&frame);
        ASSERT_TRUE(bar->Create(&frame, shell::ID_TEMPLATE_BOX, QStringLiteral("文档模板目录"), 250,
                                200, true));
        bar->setWidget(new QLabel(QStringLiteral("模块")));
        ShowActive(&frame);
    }

    QMainWindow frame;
    CQvBar* bar = nullptr;
};

}  // namespace

TEST_F(Bars, TheCaptionButtonsCarryTheirIdsAndTips) {
    EXPECT_EQ(bar->objectName(), QStringLiteral("43101"));
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("文档模板目录"));
    CQvButton* hide = bar->GetHideButton();
    CQvButton* toggle = bar->GetToggleButton();
    ASSERT_TRUE(hide && toggle);
    EXPECT_EQ(hide->objectName(), QStringLiteral("43020"));
    EXPECT_EQ(toggle->objectName(), QStringLiteral("43021"));
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide Docked Window"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Minimize Docked Window"));
    EXPECT_EQ(bar->GetDockSide(), CQvBar::kDockLeft);
    EXPECT_TRUE(bar->IsDockedVert());
    EXPECT_EQ(bar->GetVertSize(), QSize(250, 200));
    EXPECT_EQ(bar->GetFloatSize(), QSize(250, 200));
}

TEST_F(Bars, EveryDockBarIdDocksTheBarAtItsSideAndTheButtonsFollow) {
    const struct {
        int id;
        bool horz;
        bool floating;
    } sides[] = {{CQvBar::kDockTop, true, false},
                 {CQvBar::kDockRight, false, false},
                 {CQvBar::kDockBottom, true, false},
                 {CQvBar::kDockFloating, false, true},
                 {CQvBar::kDockLeft, false, false}};
    for (const auto& side : sides) {
        bar->DockAt(side.id);
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->GetDockSide(), side.id);
        EXPECT_EQ(bar->IsDockedHorz(), side.horz) << side.id;
        EXPECT_EQ(bar->IsFloating(), side.floating) << side.id;
        // Floating, the bar shows no switch button; docked at the top or bottom the buttons
        // stand one above the other at the left edge, docked left or right side by side.
        const QRect hide = bar->GetHideButton()->geometry();
        const QRect toggle = bar->GetToggleButton()->geometry();
        EXPECT_EQ(bar->GetToggleButton()->isHidden(), side.floating) << side.id;
        if (side.floating) continue;
        if (side.horz) {
            EXPECT_EQ(hide.topLeft(), QPoint(2, 3));
            EXPECT_EQ(toggle.topLeft(), QPoint(2, 17));
        } else {
            EXPECT_EQ(toggle.right() + 3, hide.left()) << side.id;
            EXPECT_EQ(hide.top(), toggle.top());
        }
    }
}

TEST_F(Bars, TheButtonsHideTheBarAndSwitchItBetweenDockedAndFloating) {
    ClickButton(bar, CQvBar::kToggleButtonId);
    EXPECT_TRUE(bar->IsFloating());
    // Floating, the bar has no switch button: a double click on its caption docks it again.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    QWidget* caption = bar->titleBarWidget();
    const QPoint free(caption->width() / 2, caption->height() / 2);
    ASSERT_EQ(caption->childAt(free), nullptr);
    QTest::mouseDClick(caption, Qt::LeftButton, {}, free);
    QTRY_COMPARE(bar->GetDockSide(), CQvBar::kDockLeft);
    ClickButton(bar, CQvBar::kHideButtonId);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(Bars, EachStateKeepsItsOwnSizeAndNoneGoesBelowTheMinimum) {
    bar->SetBarSize(QSize(300, 180));
    QTRY_COMPARE(bar->width(), 300);
    bar->DockAt(CQvBar::kDockBottom);
    QTRY_COMPARE(bar->height(), 180);
    bar->DockAt(CQvBar::kDockFloating);
    // The floating bar is a window of its own once the platform has shown it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    QTRY_COMPARE(bar->size(), QSize(300, 180));
    // The user makes the floating bar larger; the docked sizes stay.
    bar->resize(420, 260);
    QTRY_COMPARE(bar->GetFloatSize(), QSize(420, 260));
    EXPECT_EQ(bar->GetVertSize().width(), 300);
    EXPECT_EQ(bar->GetHorzSize().height(), 180);

    bar->SetBarSize(QSize(10, 5));
    EXPECT_EQ(bar->GetFloatSize(), QSize(CQvBar::kMinimumSize, CQvBar::kMinimumSize));
    EXPECT_GE(bar->minimumWidth(), CQvBar::kMinimumSize);
    EXPECT_GE(bar->minimumHeight(), CQvBar::kMinimumSize);
}

TEST_F(Bars, OnlyTheCaptionButtonUnderTheMouseIsRaised) {
    CQvButton* hide = bar->GetHideButton();
    CQvButton* toggle = bar->GetToggleButton();
    QTest::mouseMove(hide, hide->rect().center());
    QTRY_VERIFY(hide->IsHot());
    EXPECT_FALSE(toggle->IsHot());
    QTest::mouseMove(toggle, toggle->rect().center());
    QTRY_VERIFY(toggle->IsHot());
    EXPECT_FALSE(hide->IsHot());
    // Pressing draws it sunken, not raised.
    QTest::mousePress(toggle, Qt::LeftButton, {}, toggle->rect().center());
    EXPECT_FALSE(toggle->IsHot());
    QTest::mouseRelease(toggle, Qt::LeftButton, {}, toggle->rect().center());
}

TEST(ChildFrame, AChildFrameMaximisesItselfWhenItBecomesActive) {
    platform::app::MainFrame main;
    main.resize(700, 500);
    const auto add = [&](const QString& text) {
        auto* frame = new CQvChildFrm;
        frame->setWidget(new QLabel(text));
        main.AddChildFrame(frame);
        return frame;
    };
    CQvChildFrm* first = add(QStringLiteral("一"));
    ShowActive(&main);
    CQvChildFrm* second = add(QStringLiteral("二"));
    second->show();
    QTRY_VERIFY(second->isMaximized());  // made active when it opened
    // Both windows side by side, the second active: a click into the first activates it.
    second->showNormal();
    first->showNormal();
    first->setGeometry(0, 0, 250, 200);
    second->setGeometry(300, 0, 250, 200);
    QTRY_COMPARE(main.GetActiveChildFrame(), second);
    ASSERT_FALSE(first->isMaximized());
    QWidget* inside = first->widget();
    QTest::mouseClick(inside, Qt::LeftButton, {}, inside->rect().center());
    QTRY_COMPARE(main.GetActiveChildFrame(), first);
    QTRY_VERIFY(first->isMaximized());
    EXPECT_EQ(first->GetToolBarId(), 0);
}

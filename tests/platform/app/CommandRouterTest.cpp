// The command route: active view, its document, its child frame, the main frame, the
// application; update handlers decide the state of menu items before a menu shows.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include "platform/app/CommandAction.h"
#include "tests/platform/app/FrameworkFixture.h"

using namespace platform::app;

namespace {

class Router : public ::testing::Test, public FrameworkFixture {
protected:
    // Each target handles `id` by writing its name into the journal.
    void Handle(CommandTarget& target, int id, const QString& name) {
        target.Commands().On(id, [this, name] { journal << name; });
    }

    CommandTarget application;
};

}  // namespace

TEST_F(Router, ACommandGoesToTheFirstTargetOfTheRouteThatHandlesIt) {
    frame.SetApplicationTarget(&application);
    Document* document = OpenNew();
    ASSERT_NE(document, nullptr);
    View* view = ViewOf(document);
    ChildFrame* child = view->GetParentFrame();
    ASSERT_EQ(frame.GetActiveChildFrame(), child);
    EXPECT_EQ(frame.CommandRoute(),
              (std::vector<CommandTarget*>{view, document, child, &frame, &application}));

    // Id n is handled by the route's targets from position n on.
    CommandTarget* targets[] = {view, document, child, &frame, &application};
    const QString names[] = {"view", "document", "frame", "main", "application"};
    for (int first = 0; first < 5; ++first)
        for (int at = first; at < 5; ++at) Handle(*targets[at], 100 + first, names[at]);
    journal.clear();
    for (int id = 100; id < 105; ++id) EXPECT_TRUE(frame.RouteCommand(id));
    EXPECT_EQ(journal, (QStringList{"view", "document", "frame", "main", "application"}));

    // Nobody knows 200: disabled, and nothing runs.
    EXPECT_FALSE(frame.QueryCommandState(200).IsEnabled());
    EXPECT_FALSE(frame.RouteCommand(200));
}

TEST_F(Router, WithoutADocumentWindowTheRouteIsMainFrameThenApplication) {
    frame.SetApplicationTarget(&application);
    EXPECT_EQ(frame.CommandRoute(), (std::vector<CommandTarget*>{&frame, &application}));
    Handle(application, 43100, "re-login");
    EXPECT_TRUE(frame.RouteCommand(43100));
    EXPECT_EQ(journal, QStringList{"re-login"});
}

TEST_F(Router, TheFirstTargetThatKnowsACommandDecidesItsState) {
    frame.SetApplicationTarget(&application);
    bool open = false;
    // The frame decides without handling; the application handles.
    frame.Commands().On(7, {}, [&](CommandState& state) { state.Enable(open); });
    Handle(application, 7, "seven");
    application.Commands().On(
        8, [] {}, [](CommandState& state) { state.SetCheck(true); });

    EXPECT_FALSE(frame.QueryCommandState(7).IsEnabled());
    // A disabled command is not run, also when a shortcut reaches it.
    EXPECT_FALSE(frame.RouteCommand(7));
    EXPECT_TRUE(journal.isEmpty());
    open = true;
    EXPECT_TRUE(frame.RouteCommand(7));
    EXPECT_EQ(journal, QStringList{"seven"});

    const CommandState eight = frame.QueryCommandState(8);
    EXPECT_TRUE(eight.IsEnabled());
    EXPECT_TRUE(eight.IsChecked());
}

TEST_F(Router, MenuItemsAreUpdatedBeforeTheMenuShowsAndRouteTheirIds) {
    frame.SetApplicationTarget(&application);
    bool checked = false;
    Handle(application, 10, "ten");
    application.Commands().On(
        11, [] {}, [&](CommandState& state) { state.SetCheck(checked); });
    QMenu menu;
    QAction* ten = AddCommand(&menu, 10, QStringLiteral("十(&T)\tCtrl+T"));
    QAction* eleven = AddCommand(&menu, 11, QStringLiteral("十一"));
    eleven->setCheckable(true);
    QAction* unknown = AddCommand(&menu, 12, QStringLiteral("十二"));
    QMenu* sub = menu.addMenu(QStringLiteral("子菜单"));
    QAction* inner = AddCommand(sub, 10, QStringLiteral("十"));
    frame.ConnectMenu(&menu);
    frame.ConnectMenu(&menu);  // connecting again adds nothing

    EXPECT_EQ(ten->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_EQ(CommandIdOf(ten), 10);
    EXPECT_EQ(CommandIdOf(sub->menuAction()), -1);
    EXPECT_EQ(FindCommandAction(&menu, 10), ten);

    checked = true;
    emit menu.aboutToShow();
    EXPECT_TRUE(ten->isEnabled());
    EXPECT_TRUE(eleven->isChecked());
    EXPECT_FALSE(unknown->isEnabled());
    // Closed menus keep their items enabled; the router asks again when one is chosen.
    emit menu.aboutToHide();
    EXPECT_TRUE(unknown->isEnabled());
    unknown->trigger();
    ten->trigger();
    inner->trigger();
    EXPECT_EQ(journal, (QStringList{"ten", "ten"}));
}

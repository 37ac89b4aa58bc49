// Dialogs that stay put. Each dialog below is opened four times through its menu or button in the
// program started on a 1366×768 screen, again after the program ended and started anew (reading
// the places it stored), and then twice on a 1024×768 screen, first with the places stored on the
// larger one.
// Every opening shows the dialog where its first opening of that start showed it, wholly on the
// screen's available area; after a restart on the same screen it opens where it opened before.
// The add dialogs of the currencies open over the currency dialog, not in a corner of the screen,
// and 建立新年度数据文件 opens in one place from the login's N.新建 and from the 系统 menu. The
// login dialog and the 建立新年度数据文件 its N.新建 opens at start count as their first
// openings: they open where the login of 文件 → 操作环境注册 and its N.新建 open later, although
// at start the window manager has not yet framed the main window they open over.
//
// The same runs are made on the offscreen platform and on a private X server managed by openbox,
// where a dialog gets its frame only after it was shown: what the program computes before that
// must not hang on a frame it does not have yet.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QWindow>
#include <functional>
#include <iterator>
#include <map>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/currencies/CurrencyStore.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/RoadDriving.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/ScreenRuns.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/lists/ListControl.h"

namespace {

// Set in the child runs: the folder of the parameter database the runs share.
constexpr char kParamsVariable[] = "KAVO_PLACEMENT_PARAMS";

// How a dialog stood in one opening.
struct Seen {
    QRect client;  // its client area on the screen
    QRect frame;   // with its frame
    QRect area;    // the available area of its screen
    QRect over;    // the frame of the dialog it was opened from; empty for the main window's
};

using Look = std::function<void(QWidget*)>;

bool UnderWindowManager() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// The window's frame as the window system has it now (a widget's own idea of its frame may be
// older than the window manager's frame).
QRect FrameOf(const QWidget* window) {
    return window->windowHandle()->frameGeometry();
}

// Waits until the window has stood in one place through a round trip to the window system: the
// window manager's word on a move that was asked for may come after a word on an older place.
void WaitUntilStill(const QWidget* window) {
    QRect before;
    int still = 0;
    // Still or not after the wait, the place is what the caller reads.
    static_cast<void>(QTest::qWaitFor([&] {
        QGuiApplication::sync();
        still = window->geometry() == before ? still + 1 : 0;
        before = window->geometry();
        return still >= 2;
    }));
}

// The dialog as a person sees it once shown: where a window manager runs, once the window it opens
// over is on the screen (a dialog opened over one still to appear is centred again when it does),
// the window manager has framed the dialog and given it the focus, and it stands still; at the
// place of an earlier opening as soon as it stands there.
Seen LookAt(QWidget* dialog, const Seen* earlier = nullptr) {
    if (UnderWindowManager()) {
        if (QWidget* over = ui::OpeningReference(dialog)) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(over, kEffectWaitMs));
        }
        EXPECT_TRUE(WaitUntilActive(dialog));
        QTRY_VERIFY(FrameOf(dialog) != dialog->geometry());
        // Elsewhere after the wait, the check of the openings tells where.
        if (earlier) {
            static_cast<void>(QTest::qWaitFor([&] { return dialog->geometry() == earlier->client; },
                                              kEffectWaitMs));
        }
        WaitUntilStill(dialog);
    }
    const QWidget* parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const bool overDialog = parent && qobject_cast<const QDialog*>(parent);
    return {dialog->geometry(), FrameOf(dialog), dialog->screen()->availableGeometry(),
            overDialog ? FrameOf(parent) : QRect()};
}

void Close(QWidget* dialog) {
    qobject_cast<QDialog*>(dialog)->reject();
}

// Opens the dialog of the menu item, looks at it and closes it.
void ByMenu(Scenario& scenario, const QStringList& path, const Look& look) {
    WithModalDialog([&] { ChooseMenuItem(scenario.Frame(), path); },
                    [&](QWidget* dialog) {
                        look(dialog);
                        Close(dialog);
                    });
}

// 外币科目设置, the list clicked and 增加 pressed: the add dialog of that list, with its caption.
void AddInCurrencies(Scenario& scenario, int listId, const QString& caption, const Look& look) {
    ByMenu(scenario, {QStringLiteral("设置(&S)"), QStringLiteral("外币科目设置...")},
           [&](QWidget* currencies) {
               auto* list = qobject_cast<ui::ListControl*>(Control(currencies, listId));
               ASSERT_NE(list, nullptr);
               // The click makes the list the active one only in the active window.
               ASSERT_TRUE(WaitUntilActive(currencies));
               ClickRow(*list, 0);
               WithModalDialog([&] { ClickButton(currencies, CCurrencyDlg::kNew); },
                               [&](QWidget* add) {
                                   EXPECT_EQ(add->windowTitle(), caption);
                                   look(add);
                                   Close(add);
                               });
           });
}

struct Route {
    const char* name;  // the dialog, as its caption and the way to it name it
    std::function<void(Scenario&, const Look&)> open;
};

const Route kRoutes[] = {
    {"外币币种设置",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("设置(&S)"), QStringLiteral("外币科目设置...")}, look);
     }},
    {"增加外币币种",
     [](Scenario& s, const Look& look) {
         AddInCurrencies(s, CCurrencyDlg::kCurrencies, QStringLiteral("增加外币币种..."), look);
     }},
    {"增加汇率",
     [](Scenario& s, const Look& look) {
         AddInCurrencies(s, CCurrencyDlg::kRates, QStringLiteral("增加汇率..."), look);
     }},
    {"操作环境注册",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("文件(&F)"), QStringLiteral("操作环境注册 ...")}, look);
     }},
    {"建立新年度数据文件",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("系统(&X)"), QStringLiteral("建立新年度数据文件 ...")}, look);
     }},
    {"登录的新建：建立新年度数据文件",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("文件(&F)"), QStringLiteral("操作环境注册 ...")},
                [&](QWidget* login) {
                    // A person presses the button of a login that is on the screen.
                    if (UnderWindowManager()) {
                        ASSERT_TRUE(WaitUntilActive(login));
                    }
                    WithModalDialog([&] { ClickButton(login, CLoginDlg::kNewButton); },
                                    [&](QWidget* newYear) {
                                        look(newYear);
                                        Close(newYear);
                                    });
                });
     }},
    {"固定资产卡片的科目选择",
     [](Scenario& s, const Look& look) {
         ui::ListControl* forms = scenario::ClickFormRow(s, 1, QStringLiteral("固定资产卡片"));
         ASSERT_NE(forms, nullptr);
         WithModalDialog(
             [&] { QTest::keyClick(forms->ActiveView(), Qt::Key_O, Qt::ControlModifier); },
             [&](QWidget* chooser) {
                 look(chooser);
                 Close(chooser);
             });
         s.Frame()->SelectModule(0);
     }},
    {"会计科目",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("设置(&S)"), QStringLiteral("会计科目(&S)...")}, look);
     }},
    {"年初科目余额",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("设置(&S)"), QStringLiteral("年初科目余额...")}, look);
     }},
    {"操作员及操作权限",
     [](Scenario& s, const Look& look) {
         ByMenu(s, {QStringLiteral("系统(&X)"), QStringLiteral("操作员及操作权限 ...")}, look);
     }},
};

using Openings = std::map<std::string, std::vector<Seen>>;

// The routes whose dialogs the start opens too: the login, and its N.新建.
constexpr char kLoginRoute[] = "操作环境注册";
constexpr char kNewYearFromLoginRoute[] = "登录的新建：建立新年度数据文件";

// One start of the program on the shared parameter database: the main window fills the screen,
// as a bookkeeper keeps it, and every dialog is opened four times, after the openings of the
// start itself.
void OpenEveryDialogFourTimes(Openings& openings) {
    Scenario scenario(qEnvironmentVariable(kParamsVariable));
    ASSERT_TRUE(scenario.Start([&](QWidget* dialog) {
        const char* route = qobject_cast<CLoginDlg*>(dialog) ? kLoginRoute : kNewYearFromLoginRoute;
        openings[route].push_back(LookAt(dialog));
    }));
    ASSERT_EQ(openings[kLoginRoute].size(), 1u);
    ASSERT_EQ(openings[kNewYearFromLoginRoute].size(), 1u);
    // The administrator holds every right of the modules from his next login on, so that each
    // item is enabled.
    for (int module = 0; module <= 2; ++module)
        for (int right = 1; right <= 40; ++right)
            scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','%1')")
                                      .arg(module * 100 + right, 4, 10, QChar(u'0')));
    ASSERT_TRUE(scenario.LogIn(2007));
    ASSERT_EQ(
        InsertCurrency({QStringLiteral("0001"), QStringLiteral("美元"), QString()}, scenario.Db()),
        1);
    ASSERT_TRUE(InsertExchangeRate(QStringLiteral("0001"), {QStringLiteral("20070101"), 100, 800},
                                   scenario.Db()));
    CQvMainFrm* main = scenario.Frame();
    main->showNormal();  // the scenario gave the maximised window a size of its own
    main->ShowMaximized();
    const QRect area = main->screen()->availableGeometry();
    QTRY_VERIFY(main->isMaximized() && main->frameGeometry().contains(area));
    ShowActive(main);
    main->SelectModule(0);
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        const size_t atStart = openings[route.name].size();
        for (int opening = 0; opening < 4; ++opening)
            route.open(scenario, [&](QWidget* dialog) {
                std::vector<Seen>& seen = openings[route.name];
                seen.push_back(LookAt(dialog, seen.empty() ? nullptr : &seen.front()));
            });
        ASSERT_EQ(openings[route.name].size(), atStart + 4);
    }
}

// What every run checks of its four openings of each dialog.
void ExpectStayingPut(const Openings& openings) {
    for (const auto& [name, seen] : openings) {
        SCOPED_TRACE(name);
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].client, seen[0].client) << "opening " << i + 1;
            EXPECT_TRUE(seen[i].area.contains(seen[i].frame))
                << "opening " << i + 1 << " stands off the screen: frame " << seen[i].frame.x()
                << "," << seen[i].frame.y() << " " << seen[i].frame.width() << "x"
                << seen[i].frame.height();
            if (!seen[i].over.isEmpty()) {
                EXPECT_TRUE(seen[i].over.contains(seen[i].frame.center()))
                    << "opening " << i + 1 << " is not over the dialog it was opened from";
            }
        }
    }
    const auto menu = openings.find("建立新年度数据文件");
    const auto login = openings.find("登录的新建：建立新年度数据文件");
    if (menu != openings.end() && login != openings.end()) {
        EXPECT_EQ(login->second[0].client, menu->second[0].client)
            << "the login's N.新建 opens it elsewhere than the 系统 menu";
    }
}

// The first client position of each dialog, one line a dialog: "x y name".
QString PositionsPath() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return qEnvironmentVariable(kParamsVariable) +
           QStringLiteral("/positions-%1x%2.txt").arg(screen.width()).arg(screen.height());
}

// The child run, one start of the program: the places of its first start on this screen are
// written down; a later start (the program started again) opens every dialog where they were.
void StartOnce() {
    Openings openings;
    OpenEveryDialogFourTimes(openings);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ExpectStayingPut(openings);
    QFile file(PositionsPath());
    if (!file.exists()) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream out(&file);
        for (const auto& [name, seen] : openings)
            out << seen.front().client.x() << ' ' << seen.front().client.y() << ' '
                << QString::fromStdString(name) << '\n';
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextStream in(&file);
    int compared = 0;
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const QStringList parts = line.split(u' ');
        const QPoint before(parts.value(0).toInt(), parts.value(1).toInt());
        const std::string name = parts.mid(2).join(u' ').toStdString();
        EXPECT_EQ(openings[name].front().client.topLeft(), before)
            << name << " moved when the program started again";
        ++compared;
    }
    EXPECT_EQ(compared, int(std::size(kRoutes)));
}

const QSize kScreens[] = {QSize(1366, 768), QSize(1024, 768)};

}  // namespace

// Each screen size gets a start and a restart of the program, each a process of its own; the
// parameter database stays from one to the next, so the smaller screen starts with the places
// stored on the larger one.
TEST(DialogPlacement, DialogsStayPutOnTheOffscreenPlatformAtTwoScreenSizesAndAfterRestarts) {
    if (qEnvironmentVariableIsSet(kParamsVariable)) return StartOnce();
    QTemporaryDir shared;
    for (const QSize& size : kScreens) {
        QProcessEnvironment environment = OffscreenScreen(size, shared.path());
        environment.insert(QString::fromLatin1(kParamsVariable), shared.path());
        for (const char* start : {"start", "restart"}) {
            SCOPED_TRACE(std::to_string(size.width()) + " " + start);
            RunThisTestAgain(environment,
                             QStringLiteral("DialogPlacement.DialogsStayPutOnTheOffscreen"
                                            "PlatformAtTwoScreenSizesAndAfterRestarts"));
        }
    }
}

TEST(DialogPlacement, DialogsStayPutUnderOpenboxAtTwoScreenSizesAndAfterRestarts) {
    if (qEnvironmentVariableIsSet(kParamsVariable)) return StartOnce();
    QTemporaryDir shared;
    for (const QSize& size : kScreens) {
        OpenboxScreen screen(size);
        if (!screen.Started()) GTEST_SKIP() << screen.Failure().toStdString();
        QProcessEnvironment environment = screen.Environment();
        environment.insert(QString::fromLatin1(kParamsVariable), shared.path());
        for (const char* start : {"start", "restart"}) {
            SCOPED_TRACE(std::to_string(size.width()) + " " + start);
            RunThisTestAgain(environment,
                             QStringLiteral("DialogPlacement.DialogsStayPutUnder"
                                            "OpenboxAtTwoScreenSizesAndAfterRestarts"));
        }
    }
}

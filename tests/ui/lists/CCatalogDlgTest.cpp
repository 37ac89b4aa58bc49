// The catalogue browser base on a test chart of accounts: where it opens, choosing, walking the
// levels, adding and deleting, and cut, copy and paste, also from another data file.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>

#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/ui/lists/SampleCatalog.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/lists/ListMenus.h"

namespace {

using platform::app::IDCANCEL;
using platform::app::IDNO;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::ScriptedMessages;
using namespace ui;

class CatalogDlg : public ::testing::Test {
protected:
    CatalogDlg() {
        catalog.AddAccounts({"01", "01-02", "01-02-05", "01-02-06", "03", "04"});
        catalog.AddEntries({"04"});
    }
    std::unique_ptr<AccountBrowser> Open(int chooseMode, const QString& start = {}) {
        auto browser = std::make_unique<AccountBrowser>(catalog.db.get(), chooseMode);
        browser->SetCurrentCode(start);
        ShowActive(browser.get());
        return browser;
    }
    static void Key(AccountBrowser& browser, int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(browser.GetList().ActiveView(), Qt::Key(key), modifiers);
    }
    static void Select(AccountBrowser& browser, const QString& code) {
        const int row = browser.Rows().indexOf(code);
        ASSERT_GE(row, 0) << code.toStdString();
        ClickRow(browser.GetList(), row);
    }

    CatalogFixture catalog;
    ScriptedMessages messages;
};

TEST_F(CatalogDlg, OpensWhereTheStartCodeSays) {
    struct Case {
        int mode;
        const char* start;
        const char* level;
        QStringList rows;
        const char* selected;
    };
    const Case cases[] = {
        // Choose mode 1 opens on the children of an item that has them.
        {1, "01-02", "01-02", {"01-02-05", "01-02-06"}, "01-02-05"},
        // A lowest-level item, or another mode, opens on its level with it selected.
        {1, "01-02-06", "01-02", {"01-02-05", "01-02-06"}, "01-02-06"},
        {2, "01-02", "01", {"01-02"}, "01-02"},
        {0, "", "", {"01", "03", "04"}, "01"},
        // A code not in the catalogue selects nothing: OK would take the row for it.
        {1, "09", "", {"01", "03", "04"}, nullptr},
        {2, "01-07", "", {"01", "03", "04"}, nullptr},
    };
    for (const Case& c : cases) {
        auto browser = Open(c.mode, QString::fromUtf8(c.start));
        EXPECT_EQ(browser->GetCurrentCode(), QString::fromUtf8(c.level)) << c.start;
        EXPECT_EQ(browser->Rows(), c.rows) << c.start;
        EXPECT_EQ(browser->SelectedRows(),
                  c.selected ? QStringList{QString::fromUtf8(c.selected)} : QStringList())
            << c.start;
        EXPECT_TRUE(browser->GetList().hasFocus() ||
                    browser->GetList().isAncestorOf(QApplication::focusWidget()));
        if (c.selected) continue;
        // OK says which code found nothing and chooses nothing.
        messages.Clear();
        ClickButton(browser.get(), 1);
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("没有查找到含 “%1”的项！").arg(c.start)});
        EXPECT_TRUE(browser->isVisible()) << c.start;
    }
}

TEST_F(CatalogDlg, ChooseModeOneChoosesOnlyALowestLevelItem) {
    auto browser = Open(1);
    PressEnter(browser.get());  // 01 has items below: open shows them
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01"));
    ClickButton(browser.get(), 1);
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01-02"));
    Select(*browser, QStringLiteral("01-02-06"));
    PressEnter(browser.get());
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(browser->result(), IDOK);
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01-02-06"));
}

TEST_F(CatalogDlg, ChooseModeZeroNeverCloses) {
    auto browser = Open(0);
    Select(*browser, QStringLiteral("04"));
    DoubleClickRow(browser->GetList(), 2);  // 04 may hold a level: it opens, empty
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("04"));
    EXPECT_TRUE(browser->Rows().isEmpty());
    Key(*browser, Qt::Key_Left);
    Select(*browser, QStringLiteral("01"));
    ClickButton(browser.get(), 1);
    Select(*browser, QStringLiteral("01-02"));
    ClickButton(browser.get(), 1);
    Select(*browser, QStringLiteral("01-02-05"));
    ClickButton(browser.get(), 1);  // the third level holds no level below
    DoubleClickRow(browser->GetList(), 0);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01-02"));
    ClickButton(browser.get(), 2);
    EXPECT_EQ(browser->result(), IDCANCEL);
}

// A code typed into the list at a slow typist's pace, a key a second, selects the row it begins,
// or none; OK then takes that row, or says that nothing was found and takes nothing.
TEST_F(CatalogDlg, ACodeTypedAKeyASecondChoosesTheRowItBegins) {
    catalog.AddAccounts({"1001", "1002", "1601", "1602", "2202"});
    const struct {
        const char* typed;
        const char* chosen;  // null: nothing may be chosen
    } cases[] = {
        {"1601", "1601"}, {"16", "1601"},    {"1602", "1602"},    {"2", "2202"},
        {"03", "03"},     {"1699", nullptr}, {"1601-1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.Clear();
        auto browser = Open(2);
        PressKeysAtPace(browser->GetList().ActiveView(), QString::fromLatin1(c.typed), 1000);
        ClickButton(browser.get(), 1);
        if (c.chosen) {
            EXPECT_TRUE(messages.Texts().isEmpty());
            EXPECT_FALSE(browser->isVisible());
            EXPECT_EQ(browser->GetCurrentCode(), QString::fromLatin1(c.chosen));
            continue;
        }
        EXPECT_EQ(messages.Texts(),
                  QStringList{
                      QStringLiteral("没有查找到含 “%1”的项！").arg(QString::fromLatin1(c.typed))});
        EXPECT_TRUE(browser->isVisible());
        EXPECT_TRUE(browser->SelectedRows().isEmpty());
    }
}

// A row chosen another way, or a pause longer than anyone leaves between the keys of one code,
// starts a new code.
TEST_F(CatalogDlg, AClickOrALongPauseStartsANewCode) {
    catalog.AddAccounts({"1001", "1601", "2202"});
    auto browser = Open(2);
    QAbstractItemView* list = browser->GetList().ActiveView();
    PressKeys(list, QStringLiteral("16"));
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("1601")});
    Select(*browser, QStringLiteral("1001"));
    PressKeys(list, QStringLiteral("2"));
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("2202")});
    Key(*browser, Qt::Key_Up);
    PressKeys(list, QStringLiteral("1"));
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("1001")});
    platform::io::AdvanceTicksForTests(CQvListCtrl::kTypedCodePauseMs + 500);
    PressKeys(list, QStringLiteral("2"));
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("2202")});
}

// A code that found nothing ends where the person sees it refused: at the OK that says so, at
// Enter, at Escape, and at a letter, which searches the names instead (and finds none here). The
// code typed next at the same pace, a key a second, is chosen by itself instead of being glued to
// the refused one; without any of these it is glued, as a slow typist's code goes on.
TEST_F(CatalogDlg, ACodeTypedAfterARefusalStartsAfresh) {
    catalog.AddAccounts({"1001", "1002", "1601"});
    const QStringList notFound{QStringLiteral("没有查找到含 “1699”的项！")};
    const struct {
        const char* ending;
        std::function<void(AccountBrowser&)> end;
        QStringList said;
        const char* chosen;  // null: the code typed next finds nothing
    } cases[] = {
        {"OK", [](AccountBrowser& b) { ClickButton(&b, 1); }, notFound, "1002"},
        {"Enter", [](AccountBrowser& b) { PressEnter(&b); }, notFound, "1002"},
        {"Escape", [](AccountBrowser& b) { Key(b, Qt::Key_Escape); }, {}, "1002"},
        {"a letter",
         [](AccountBrowser& b) { PressKeys(b.GetList().ActiveView(), QStringLiteral("q")); },
         {QStringLiteral("没有查找到含 “Q”的项！")},
         "1002"},
        {"nothing", [](AccountBrowser&) {}, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        messages.Clear();
        auto browser = Open(2);
        QAbstractItemView* list = browser->GetList().ActiveView();
        PressKeysAtPace(list, QStringLiteral("1699"), 1000);
        platform::io::AdvanceTicksForTests(1000);
        c.end(*browser);
        EXPECT_EQ(messages.Texts(), c.said);
        ASSERT_TRUE(browser->isVisible());
        messages.Clear();
        platform::io::AdvanceTicksForTests(1000);
        PressKeysAtPace(list, QStringLiteral("1002"), 1000);
        ClickButton(browser.get(), 1);
        if (!c.chosen) {
            EXPECT_EQ(messages.Texts(),
                      QStringList{QStringLiteral("没有查找到含 “16991002”的项！")});
            EXPECT_TRUE(browser->isVisible());
            continue;
        }
        EXPECT_EQ(messages.Texts(), QStringList());
        EXPECT_FALSE(browser->isVisible());
        EXPECT_EQ(browser->GetCurrentCode(), QString::fromLatin1(c.chosen));
    }

    // Escape with no code going on, or once the pause ended it, is the dialog's Cancel.
    for (const qint64 pause : {qint64(0), CQvListCtrl::kTypedCodePauseMs + 500}) {
        auto browser = Open(2);
        QAbstractItemView* list = browser->GetList().ActiveView();
        PressKeys(list, QStringLiteral("16"));
        platform::io::AdvanceTicksForTests(pause);
        if (pause == 0) Key(*browser, Qt::Key_Escape);
        EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("1601")});
        Key(*browser, Qt::Key_Escape);
        EXPECT_FALSE(browser->isVisible());
        EXPECT_EQ(browser->result(), IDCANCEL);
    }
}

// However the OK is refused, by the list or by the dialog in its own way, and however the keyboard
// leaves the list and comes back, the code typed so far ends there: the code typed next at once
// selects its own row instead of going on with the old one.
TEST_F(CatalogDlg, EnterOrTheKeyboardLeavingTheListEndsTheTypedCode) {
    catalog.AddAccounts({"1001", "1002", "1601"});
    const struct {
        const char* ending;
        std::function<void(AccountBrowser&)> end;
    } cases[] = {
        {"Enter the dialog refuses",
         [](AccountBrowser& b) {
             b.disallowed.insert(ID_LIST_OPEN);
             PressEnter(&b);
         }},
        {"Tab away and back",
         [](AccountBrowser& b) {
             PressKeyAtFocus(Qt::Key_Tab);
             EXPECT_FALSE(b.GetList().isAncestorOf(QApplication::focusWidget()));
             PressKeyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        auto browser = Open(2);
        QAbstractItemView* list = browser->GetList().ActiveView();
        ASSERT_EQ(QApplication::focusWidget(), list);
        PressKeysAtFocus(QStringLiteral("16"));
        ASSERT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("1601")});
        c.end(*browser);
        ASSERT_TRUE(browser->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list);
        PressKeysAtFocus(QStringLiteral("1002"));
        EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("1002")});
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

TEST_F(CatalogDlg, LeftAndRightWalkTheLevels) {
    auto browser = Open(0);
    EXPECT_FALSE(browser->GetList().IsCommandEnabled(ID_LIST_UP));
    Key(*browser, Qt::Key_Right);
    EXPECT_EQ(browser->Rows(), QStringList{QStringLiteral("01-02")});
    Key(*browser, Qt::Key_Right);
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01-02"));
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("01-02-05")});
    Key(*browser, Qt::Key_Right);  // no level below the third
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01-02"));
    Key(*browser, Qt::Key_Left);
    Key(*browser, Qt::Key_Left);
    EXPECT_EQ(browser->GetCurrentCode(), QString());
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("01")});  // the level left

    // The menu offers the two level items before the cut item.
    const QList<QAction*> actions = browser->GetList().GetContextMenu()->actions();
    EXPECT_EQ(MenuCommandOf(actions[5]), ID_LIST_UP);
    EXPECT_EQ(actions[5]->text(), QStringLiteral("后退(&X)\t←"));
    EXPECT_EQ(MenuCommandOf(actions[6]), ID_LIST_DOWN);
    EXPECT_TRUE(actions[7]->isSeparator());
    EXPECT_EQ(MenuCommandOf(actions[8]), ID_EDIT_CUT);
}

TEST_F(CatalogDlg, CuttingAnItemIntoItsOwnSubtreeIsRefused) {
    auto browser = Open(0);
    Select(*browser, QStringLiteral("01"));
    Key(*browser, Qt::Key_X, Qt::ControlModifier);
    Key(*browser, Qt::Key_Right);
    Key(*browser, Qt::Key_Right);
    ASSERT_EQ(browser->GetCurrentCode(), QStringLiteral("01-02"));
    Key(*browser, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("不能剪切：01")});
    EXPECT_EQ(catalog.Accounts(),
              (QStringList{"01:1", "01-02:2", "01-02-05:3", "01-02-06:3", "03:1", "04:1"}));
    EXPECT_FALSE(HasClipboardFormat(CQvListBase::kBaseClipboardFormat));
}

TEST_F(CatalogDlg, PastedRowsTakeTheLevelTheyArePastedInto) {
    auto browser = Open(0, QStringLiteral("01-02-05"));
    Key(*browser, Qt::Key_C, Qt::ControlModifier);  // 01-02-05 from level 01-02
    Key(*browser, Qt::Key_Left);
    Key(*browser, Qt::Key_Left);
    Select(*browser, QStringLiteral("03"));
    Key(*browser, Qt::Key_Right);
    Key(*browser, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(browser->Rows(), QStringList{QStringLiteral("03-05")});
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("03-05")});

    // Rows of the top level keep their whole code behind the level's.
    Key(*browser, Qt::Key_Left);
    Select(*browser, QStringLiteral("01"));
    ClickRow(browser->GetList(), int(browser->Rows().indexOf("04")), Qt::ControlModifier);
    Key(*browser, Qt::Key_C, Qt::ControlModifier);
    Select(*browser, QStringLiteral("04"));
    Key(*browser, Qt::Key_Right);
    Key(*browser, Qt::Key_V, Qt::ControlModifier);  // 04 is of the lowest level and in use
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("该项为最低级且已被引用，不能在此粘贴！")});
    EXPECT_TRUE(browser->Rows().isEmpty());
    Key(*browser, Qt::Key_Left);
    Select(*browser, QStringLiteral("03"));
    Key(*browser, Qt::Key_Right);
    Key(*browser, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(browser->Rows(), (QStringList{"03-01", "03-04", "03-05"}));
    EXPECT_EQ(browser->SelectedRows(), (QStringList{"03-01", "03-04"}));
    EXPECT_FALSE(catalog.Accounts().filter(QStringLiteral("03-01-02-06:")).isEmpty());
}

TEST_F(CatalogDlg, RowsFromAnotherDataFileAreCopiedEvenWhenCut) {
    auto other = catalog.OpenNew(QStringLiteral("2025.kvd"));
    CatalogFixture::AddAccounts(*other, {"07"});
    auto source = Open(0);
    Select(*source, QStringLiteral("01"));
    Key(*source, Qt::Key_X, Qt::ControlModifier);

    AccountBrowser target(other.get(), 0);
    ShowActive(&target);
    Key(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(target.Rows(), (QStringList{"01", "07"}));
    EXPECT_EQ(CatalogFixture::Accounts(*other),
              (QStringList{"01:1", "01-02:2", "01-02-05:3", "01-02-06:3", "07:1"}));
    EXPECT_TRUE(catalog.Accounts().contains("01-02:2"));  // the source keeps its items
    EXPECT_FALSE(HasClipboardFormat(CQvListBase::kBaseClipboardFormat));

    // A source file that cannot be opened.
    WriteClipboardRows(CQvListBase::kBaseClipboardFormat, false, "/没有/这个文件.kvd", {"01"});
    Key(target, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("打开源数据库：/没有/这个文件.kvd 失败！")});
}

TEST_F(CatalogDlg, DeletingTheLastRowsOfALevelReturnsToTheParent) {
    auto browser = Open(0, QStringLiteral("01-02-05"));
    ClickRow(browser->GetList(), 1, Qt::ControlModifier);
    messages.Answer(IDNO);
    Key(*browser, Qt::Key_Delete);
    EXPECT_EQ(browser->Rows().size(), 2);
    messages.Answer(IDYES);
    Key(*browser, Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), (QStringList{"真的要删除吗？", "真的要删除吗？"}));
    EXPECT_EQ(browser->GetCurrentCode(), QStringLiteral("01"));
    EXPECT_EQ(browser->SelectedRows(), QStringList{QStringLiteral("01-02")});
    EXPECT_EQ(catalog.Accounts(), (QStringList{"01:1", "01-02:2", "03:1", "04:1"}));
}

TEST_F(CatalogDlg, RefusedDeletionsStaySelected) {
    auto browser = Open(0);
    browser->undeletable = {QStringLiteral("01")};  // and 04 is in use
    Key(*browser, Qt::Key_A, Qt::ControlModifier);
    messages.Answer(IDYES);
    Key(*browser, Qt::Key_Delete);
    EXPECT_EQ(browser->Rows(), (QStringList{"01", "04"}));
    EXPECT_EQ(browser->SelectedRows(), (QStringList{"01", "04"}));
    EXPECT_EQ(catalog.Accounts().filter(QRegularExpression("^03")), QStringList());
}

TEST_F(CatalogDlg, NewRepeatsWhileTheEditSucceeds) {
    auto browser = Open(0);
    browser->newCodes = {QStringLiteral("05"), QStringLiteral("06")};
    Key(*browser, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(browser->Rows(), (QStringList{"01", "03", "04", "05", "06"}));
    EXPECT_TRUE(browser->SelectedRows().contains(QStringLiteral("06")));
}

TEST_F(CatalogDlg, DisallowedCommandsAreDropped) {
    auto browser = Open(1);
    browser->disallowed = {ID_EDIT_COPY, ID_LIST_OPEN};
    Key(*browser, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(HasClipboardFormat(CQvListBase::kBaseClipboardFormat));
    PressEnter(browser.get());
    DoubleClickRow(browser->GetList(), 0);
    EXPECT_EQ(browser->GetCurrentCode(), QString());
    EXPECT_TRUE(browser->isVisible());
}

}  // namespace

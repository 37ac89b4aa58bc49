// The list base of the dialogs: menu 300 and its enable rules, keys, typed pinyin search, find,
// clipboard rows between lists of one kind, selection, check boxes, view styles and the print
// identity.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/print/PrintTargets.h"
#include "tests/core/data/ParamTableFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Waiting.h"
#include "tests/ui/lists/SampleLists.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CListFindDlg.h"
#include "ui/lists/Clipboard.h"
#include "ui/lists/ListMenus.h"

namespace {

using platform::app::ScriptedMessages;
using namespace ui;

// Drives a list in a shown dialog through real key, mouse and menu events, then checks what
// changed: the selection, the hooks the list recorded, the clipboard text or the printed page. The
// fixture refills and focuses the list before each of its tests, and its helpers send keys to
// whichever view is active. Tests that open a menu or dialog pass two callbacks, one that opens it
// and one that acts on it while it is open. Expected row numbers count from 0 in the six sample
// rows, so adding or reordering a row changes many expectations.
const QList<QStringList> kRows = {
    {QStringLiteral("101"), QStringLiteral("现金日记账"), QStringLiteral("甲")},
    {QStringLiteral("102"), QStringLiteral("总账"), QStringLiteral("乙")},
    {QStringLiteral("103"), QStringLiteral("账务处理"), QStringLiteral("丙")},
    {QStringLiteral("104"), QStringLiteral("ZWCL"), QStringLiteral("丁")},
    {QStringLiteral("105"), QStringLiteral("凭证录入"), QStringLiteral("戊")},
    {QStringLiteral("106"), QStringLiteral("账务查询"), QStringLiteral("己")},
};

// Gives each test its own dialog and list, so selections, typed search text and recorded calls do
// not carry over. The system clipboard is shared and is not reset here.
class ListCtrl : public ::testing::Test {
protected:
    // The rows go in before the dialog is shown, and focus is set once the window is active, so
    // that key clicks meet a list in its normal working state.
    void SetUp() override {
        list.Fill(kRows);
        ShowActive(&host);
        list.setFocus();
    }
    // Asked for anew at each use, because the view style commands change which widget is active. A
    // stored pointer would go stale after such a switch.
    QAbstractItemView* View() const { return list.ActiveView(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(View(), Qt::Key(key), modifiers);
    }
    // Sends one key click per character up to the terminating zero. The list keeps the typed text
    // between calls, so Type("Z") followed by Type("W") searches for "ZW". Plain ASCII letters
    // only.
    void Type(const char* letters) {
        for (const char* c = letters; *c; ++c) QTest::keyClick(View(), *c);
    }
    // Rows come back in ascending order, not in the order they were selected, so expected lists
    // must be written in row order.
    QList<int> Selected() const { return list.GetListCtrl().GetSelectedRows(); }

    ListHostDlg host{QStringLiteral("科目列表")};
    // Refers into host, so it must stay declared after it: members are initialised in declaration
    // order.
    RecordingList& list = *host.list;
};

TEST_F(ListCtrl, MenuHoldsTheSharedCommandsInOrder) {
    // An id of 0 stands for a separator. The shortcut is part of the item's text, after the tab.
    const std::pair<int, const char*> expected[] = {
        {ui::ID_LIST_NEW, "新增(&N)...\tCtrl+N"},
        {ui::ID_LIST_OPEN, "打开(&O)...\tCtrl+O"},
        {ui::ID_LIST_MODIFY, "修改(&S)...\tCtrl+M"},
        {ui::ID_LIST_DELETE, "删除(&R)\tDelete"},
        {0, ""},
        {ui::ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
        {ui::ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
        {ui::ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
        {ui::ID_EDIT_SELECT_ALL, "全选(&A)\tCtrl+A"},
        {ui::ID_LIST_INVERT_SELECTION, "反向选择(&F)\tCtrl+R"},
        {ui::ID_EDIT_FIND, "查找(&F)\tCtrl+F"},
        {ui::ID_EDIT_REPEAT, "查找下一个(&E)\tF3"},
        {0, ""},
        {ui::ID_HELP_TOPICS, "帮助(&H)\tF1"},
        {ui::ID_CALCULATOR, "计算器(&B)\tF12"},
        {0, ""},
        {ui::ID_FILE_PRINT, "打印 ...\tCtrl+P"},
        {ui::ID_FILE_PAGE_SETUP, "打印页面设置 ..."},
        {ui::ID_FILE_PRINT_SETUP, "打印机设置 ..."},
        {0, ""},
        {ui::ID_VIEW_LARGE_ICONS, "大图标(&G)"},
        {ui::ID_VIEW_SMALL_ICONS, "小图标(&M)"},
        {ui::ID_VIEW_LIST, "列表(&L)"},
        {ui::ID_VIEW_DETAILS, "详细资料(&D)"},
    };
    const QMenu* menu = list.GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("列表框右键菜单"));
    const QList<QAction*> actions = menu->actions();
    // Has to stop the test on a mismatch, since the loop below indexes the table with the menu's
    // positions.
    ASSERT_EQ(actions.size(), std::size(expected));
    for (int i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(MenuCommandOf(actions[i]), expected[i].first) << i;
        EXPECT_EQ(actions[i]->isSeparator(), expected[i].first == 0) << i;
        if (expected[i].first) {
            EXPECT_EQ(actions[i]->text(), QString::fromUtf8(expected[i].second));
        }
    }
}

TEST_F(ListCtrl, MenuGreysWhatTheEnableRulesRefuse) {
    // One row of the table gives a command's state in two situations. The pointer to member handed
    // to expectMenu picks which of the two columns is compared.
    struct Case {
        int id;
        bool withoutSelection;
        bool withOneRow;
    };
    // Paste is expected grey in both columns because it depends on the clipboard and not on the
    // selection. Find next is grey because this fresh list has not searched for anything yet.
    const Case cases[] = {
        {ID_LIST_NEW, true, true},
        {ID_LIST_OPEN, false, true},
        {ID_LIST_MODIFY, false, true},
        {ID_LIST_DELETE, false, true},
        {ID_EDIT_CUT, false, true},
        {ID_EDIT_COPY, false, true},
        {ID_EDIT_PASTE, false, false},
        {ID_EDIT_SELECT_ALL, true, true},
        {ID_LIST_INVERT_SELECTION, true, true},
        {ID_EDIT_FIND, true, true},
        {ID_EDIT_REPEAT, false, false},
        {ID_CALCULATOR, true, true},
        {ID_FILE_PRINT, true, true},
        {ID_FILE_PAGE_SETUP, true, true},
        {ID_FILE_PRINT_SETUP, true, true},
        {ID_VIEW_LIST, true, true},
    };
    // The menu as a right click opens it: below the rows with none selected, then on a row.
    const auto expectMenu = [&](int row, bool Case::*enabled) {
        WithPopupMenu([&] { RightClickList(list, row); },
                      [&](QMenu* menu) {
                          for (const Case& c : cases)
                              EXPECT_EQ(FindMenuCommand(*menu, c.id)->isEnabled(), c.*enabled)
                                  << c.id;
                          menu->close();
                      });
    };
    expectMenu(-1, &Case::withoutSelection);
    ClickRow(list, 2);
    expectMenu(2, &Case::withOneRow);
    // Down a level needs exactly one selected row.
    EXPECT_TRUE(list.IsCommandEnabled(ID_LIST_DOWN));
    // Ctrl adds row 3 to the already selected row 2, which makes two selected rows.
    ClickRow(list, 3, Qt::ControlModifier);
    EXPECT_FALSE(list.IsCommandEnabled(ID_LIST_DOWN));
    // A list that refuses a command keeps it greyed whatever the rules say.
    list.refused = {ID_LIST_DELETE};
    // Rows 2 and 3 are still selected, so the false answer cannot come from an empty selection.
    EXPECT_FALSE(list.IsCommandEnabled(ID_LIST_DELETE));
}

// Inverting or selecting all could leave several rows selected, which a single selection list must
// not have. The key has to obey the same rule as the menu, so Ctrl+R leaves row 1 as it was.
TEST_F(ListCtrl, InvertSelectionIsGreyedOnASingleSelectionList) {
    list.SetSingleSelection(true);
    ClickRow(list, 1);
    EXPECT_FALSE(list.IsCommandEnabled(ID_LIST_INVERT_SELECTION));
    EXPECT_FALSE(list.IsCommandEnabled(ID_EDIT_SELECT_ALL));
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QList<int>{1});

    list.SetSingleSelection(false);
    // The plain click replaces the selection left from above, so exactly rows 0 and 2 are selected
    // before the inversion. Of rows 0 to 5 that leaves 1, 3, 4 and 5.
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QList<int>{1, 3, 4, 5}));
}

// Letters are compared with the pinyin initials of the search column, and the search runs on from
// the current row and wraps at the end. Row 0 also has a Z among its initials (XJRJZ), yet the
// first hit is row 1 because the search begins after row 0.
TEST_F(ListCtrl, TypedLettersFindRowsByPinyinInitials) {
    ScriptedMessages messages;
    Type("Z");  // after row 0: 总账 (ZZ)
    EXPECT_EQ(Selected(), QList<int>{1});
    Type("W");  // "ZW" after row 1: 账务处理
    EXPECT_EQ(Selected(), QList<int>{2});
    Key(Qt::Key_F3);  // the ASCII row ZWCL has no initials; next 账务查询
    // Row 4 (PZLR) is passed over as well, since it has Z and L side by side but no ZW.
    EXPECT_EQ(Selected(), QList<int>{5});
    Key(Qt::Key_F3);  // round to the top
    EXPECT_EQ(Selected(), QList<int>{2});
    // Wrapping round counts as an ordinary hit, so no message may have appeared up to here.
    EXPECT_TRUE(messages.Texts().isEmpty());

    Type("Q");  // "ZWQ" is nowhere: the hit and the selection stay
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("没有查找到含 “ZWQ”的项！")});
    EXPECT_EQ(messages.Shown()[0].icon, 0);
    EXPECT_EQ(Selected(), QList<int>{2});
    EXPECT_EQ(list.GetLastHitRow(), 2);

    // Any other character starts the typed text afresh.
    Key(Qt::Key_1);
    // The digit dropped the letters typed before it, so P stands alone as the search text and hits
    // row 4 (PZLR).
    Type("P");
    EXPECT_EQ(list.GetFindText(), QStringLiteral("P"));
    EXPECT_EQ(Selected(), QList<int>{4});
}

// The dialog and typing share one find text but match differently: the dialog compares the cell
// text itself, typing compares initials. F3 repeats whichever kind ran last.
TEST_F(ListCtrl, FindDialogSearchesPlainTextAndF3ContinuesIt) {
    ScriptedMessages messages;
    // Sets the starting point. The search continues below row 2, so row 3 is the first candidate.
    ClickRow(list, 2);
    QString note;
    WithModalDialog([&] { Key(Qt::Key_F, Qt::ControlModifier); },
                    [&](QWidget* dialog) {
                        // The text is copied out while the dialog is open, so the check further
                        // down does not touch the dialog's widgets.
                        note = dialog->findChild<QLabel*>(QStringLiteral("1003"))->text();
                        TypeInto(dialog, 1000, QStringLiteral("ZW"));
                        ClickButton(dialog, 1);
                    });
    EXPECT_EQ(note, QStringLiteral("注：在第 2 栏中查找"));
    EXPECT_EQ(Selected(), QList<int>{3});  // plain text: the ASCII row now matches
    Key(Qt::Key_F3);
    // The search goes through all the other rows and comes back to its own starting row, which
    // counts as a hit and not as a failure.
    EXPECT_EQ(Selected(), QList<int>{3});  // the only row holding "ZW" as text
    EXPECT_TRUE(messages.Texts().isEmpty());
    Type("Z");  // typing starts a pinyin search again: 凭证录入 (PZLR)
    EXPECT_EQ(list.GetFindText(), QStringLiteral("Z"));
    // The hit is the second initial of PZLR, so a match may lie anywhere in the initials and not
    // just at their start.
    EXPECT_EQ(Selected(), QList<int>{4});
}

TEST_F(ListCtrl, FindFromTheMenuSearchesTheColumnUnderTheClick) {
    ScriptedMessages messages;
    QString note;
    WithModalDialog(
        [&] {
            // The menu sequence is itself the action that opens the dialog: the right click on
            // column 2 opens the menu, and choosing find there brings up the dialog handled below.
            WithPopupMenu([&] { RightClickCell(list, 0, 2); },
                          [&](QMenu* menu) { EXPECT_TRUE(ChooseMenuCommand(menu, ID_EDIT_FIND)); });
        },
        [&](QWidget* dialog) {
            note = dialog->findChild<QLabel*>(QStringLiteral("1003"))->text();
            TypeInto(dialog, 1000, QStringLiteral("戊"));
            ClickButton(dialog, 1);
        });
    EXPECT_EQ(note, QStringLiteral("注：在第 3 栏中查找"));
    // Columns count from 0 in the code and from 1 in the note, so column 2 is shown as 3.
    EXPECT_EQ(list.GetSearchColumn(), 2);
    EXPECT_EQ(Selected(), QList<int>{4});

    // From the keyboard the column stays.
    WithModalDialog([&] { Key(Qt::Key_F, Qt::ControlModifier); },
                    [&](QWidget* dialog) {
                        note = dialog->findChild<QLabel*>(QStringLiteral("1003"))->text();
                        // Closed without searching, because only the note is of interest here.
                        dialog->close();
                    });
    EXPECT_EQ(note, QStringLiteral("注：在第 3 栏中查找"));
}

// Searches through Ctrl+F: types the text into the find box and ends the dialog with the Enter key
// or with its OK button; what the box showed just before.
QString FindThroughDialog(RecordingList& list, const QString& typed, bool byEnter) {
    QString shown;
    WithModalDialog(
        [&] { QTest::keyClick(list.ActiveView(), Qt::Key_F, Qt::ControlModifier); },
        [&](QWidget* dialog) {
            TypeInto(dialog, CListFindDlg::kFindBox, typed);
            // Read before the dialog is confirmed, so that a completion which altered the typed
            // text would show in the result.
            shown =
                qobject_cast<QComboBox*>(Control(dialog, CListFindDlg::kFindBox))->currentText();
            if (byEnter) {
                PressEnter(dialog);  // from the box on to 确认
                PressEnter(dialog);  // which it presses
            } else {
                ClickButton(dialog, 1);
            }
        });
    return shown;
}

// The find box searches for exactly what was typed, whatever the texts searched before; those
// are offered in its drop-down list, chosen by a click or by the keys.
TEST(ListFind, SearchesWhatWasTypedAndOffersEarlierTextsInItsList) {
    ScriptedMessages messages;
    ListHostDlg host(QStringLiteral("查找目标"));
    RecordingList& list = *host.list;
    // The names differ in case and in where "ab" stands. A case-sensitive search finds "Abc" only
    // in row 0, "aBC" only in row 1 and "ab" only in row 2, inside "xaby".
    list.Fill({{QStringLiteral("201"), QStringLiteral("Abc"), QString()},
               {QStringLiteral("202"), QStringLiteral("aBC"), QString()},
               {QStringLiteral("203"), QStringLiteral("xaby"), QString()}});
    ShowActive(&host);
    list.setFocus();
    // Puts "Abc" among the earlier texts, which the cases below then try to collide with.
    EXPECT_EQ(FindThroughDialog(list, QStringLiteral("Abc"), true), QStringLiteral("Abc"));
    ASSERT_EQ(list.GetListCtrl().GetSelectedRows(), QList<int>{0});

    // The cases run in this order on one list, each adding to the earlier texts. "aBC" and "ab"
    // are each confirmed both ways, because Enter passes through the find box while the button
    // click does not.
    const struct {
        const char* typed;
        bool byEnter;
        int found;
    } cases[] = {
        {"aBC", true, 1}, {"aBC", false, 1},  // no other case of an earlier text
        {"ab", true, 2},  {"ab", false, 2},   // no earlier text that begins with it
        {"A", true, 0},   {"xab", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // The box must show the typed text unchanged. With "Abc" remembered, typing "ab" must not
        // turn into "Abc", which would hit row 0 instead of row 2.
        EXPECT_EQ(FindThroughDialog(list, typed, c.byEnter), typed);
        EXPECT_EQ(list.GetListCtrl().GetSelectedRows(), QList<int>{c.found});
    }
    EXPECT_EQ(messages.Texts(), QStringList());

    // The earlier texts are in the list; one chosen there is searched as it stands.
    const auto chooseFromList = [&](int entry, bool byClick) {
        WithModalDialog(
            [&] { QTest::keyClick(list.ActiveView(), Qt::Key_F, Qt::ControlModifier); },
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QComboBox*>(Control(dialog, CListFindDlg::kFindBox));
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Down);
                QTRY_VERIFY(box->view()->isVisible());
                QStringList offered;
                for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
                // Entries stand in the order they were first searched, without repeats. "aBC" is
                // absent because it differs from the remembered "Abc" only in case.
                EXPECT_EQ(offered, (QStringList{QStringLiteral("Abc"), QStringLiteral("ab"),
                                                QStringLiteral("A"), QStringLiteral("xab")}));
                QAbstractItemView* view = box->view();
                if (byClick) {
                    // The popup's items are painted by its view and are not widgets, so the click
                    // goes to the viewport at the centre of the item's rectangle.
                    const QRect item = view->visualRect(box->model()->index(entry, 0));
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
                } else {
                    // Steps down from whatever entry the popup starts on, so the number of key
                    // presses depends on the current entry. Return then takes the entry reached.
                    for (int i = view->currentIndex().row(); i < entry; ++i)
                        QTest::keyClick(view, Qt::Key_Down);
                    QTest::keyClick(view, Qt::Key_Return);
                }
                // The choice takes effect as the popup closes, so the box is read only after that.
                QTRY_VERIFY(!view->isVisible());
                EXPECT_EQ(box->currentText(), box->itemText(entry));
                ClickButton(dialog, 1);
            });
    };
    chooseFromList(0, true);
    EXPECT_EQ(list.GetListCtrl().GetSelectedRows(), QList<int>{0});
    // Entry 1 is "ab", which leads back to row 2 just as typing it did.
    chooseFromList(1, false);
    EXPECT_EQ(list.GetListCtrl().GetSelectedRows(), QList<int>{2});
    EXPECT_EQ(messages.Texts(), QStringList());
}

TEST_F(ListCtrl, CopiedRowsPasteIntoAListOfTheSameKind) {
    ListHostDlg other(QStringLiteral("另一账套"));
    other.list->Fill({});
    ListHostDlg otherKind(QStringLiteral("别的列表"));
    // A clipboard format of its own is what makes this list a different kind. The fixture's list
    // uses 0x204.
    otherKind.list->format = 0x209;
    ShowActive(&otherKind);
    ShowActive(&other);

    ClickRow(list, 1);
    ClickRow(list, 2, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    QString raw;
    ASSERT_TRUE(GetTextFromClipboard(raw, nullptr, 0x204));
    // The first line is the head, the copy word followed directly by the source's settings
    // database. Then comes the first column of each selected row, one per line.
    EXPECT_EQ(raw, QStringLiteral("复制/账套/2024.kvd\n102\n103\n"));

    EXPECT_FALSE(otherKind.list->IsCommandEnabled(ID_EDIT_PASTE));
    ASSERT_TRUE(other.list->IsCommandEnabled(ID_EDIT_PASTE));
    QTest::keyClick(other.list->ActiveView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other.list->pasted, (QStringList{QStringLiteral("102"), QStringLiteral("103")}));
    EXPECT_FALSE(other.list->pastedCut);
    EXPECT_EQ(other.list->GetSourceDatabase(), QStringLiteral("/账套/2024.kvd"));
    // Reading copied rows leaves them on the clipboard, unlike cut rows.
    EXPECT_TRUE(other.list->IsCommandEnabled(ID_EDIT_PASTE));  // copies may be pasted again

    // Cut rows paste once; then paste is greyed, in the menu too.
    Key(Qt::Key_X, Qt::ControlModifier);
    // Rows 1 and 2 are still selected in the source, so the same two rows are cut. This paste
    // empties the clipboard of them.
    QTest::keyClick(other.list->ActiveView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(other.list->pastedCut);
    EXPECT_FALSE(other.list->IsCommandEnabled(ID_EDIT_PASTE));
    WithPopupMenu([&] { RightClickList(*other.list, -1); },
                  [](QMenu* menu) { EXPECT_FALSE(ChooseMenuCommand(menu, ID_EDIT_PASTE)); });
    // Forgets the earlier pastes, so a call recorded after this could only come from the key press
    // that must be ignored.
    other.list->calls.clear();
    QTest::keyClick(other.list->ActiveView(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(other.list->calls.isEmpty());
}

TEST_F(ListCtrl, RowsOfAListWithoutSettingsDatabaseCannotBeReadBack) {
    ListHostDlg source(QStringLiteral("无数据库"));
    source.list->database.clear();
    source.list->Fill(kRows);
    ShowActive(&source);
    ClickRow(*source.list, 0);
    QTest::keyClick(source.list->ActiveView(), Qt::Key_C, Qt::ControlModifier);
    QString raw;
    ASSERT_TRUE(GetTextFromClipboard(raw, nullptr, 0x204));
    // Without a database the head is the bare copy word. The row itself is still written.
    EXPECT_EQ(raw, QStringLiteral("复制\n101\n"));

    ShowActive(&host);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The hook ran, so paste was enabled: the rule is content with the right format on the
    // clipboard. The incomplete head shows up only when the rows are read, which then yields
    // nothing.
    EXPECT_EQ(list.calls, QStringList{QStringLiteral("paste")});
    EXPECT_TRUE(list.pasted.isEmpty());
}

TEST_F(ListCtrl, KeysRunTheirCommandsOnlyWhileEnabled) {
    Key(Qt::Key_Delete);  // nothing selected
    Key(Qt::Key_Right);   // down needs one selected row
    Key(Qt::Key_Left);
    Key(Qt::Key_N, Qt::ControlModifier);
    // Only two of the four keys get through. Going up a level and adding a row need no selection,
    // while delete and down do.
    EXPECT_EQ(list.calls, (QStringList{QStringLiteral("up"), QStringLiteral("new")}));

    list.calls.clear();
    ClickRow(list, 1);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Right);
    Key(Qt::Key_M, Qt::ControlModifier);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(list.calls, (QStringList{QStringLiteral("delete"), QStringLiteral("down"),
                                       QStringLiteral("modify"), QStringLiteral("open")}));

    list.calls.clear();
    // Row 1 is still selected, so only the refusal can hold these two keys back.
    list.refused = {ID_LIST_DELETE, ID_LIST_OPEN};
    Key(Qt::Key_Delete);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(list.calls.isEmpty());
    DoubleClickRow(list, 1);  // a double click opens without asking
    EXPECT_EQ(list.calls, QStringList{QStringLiteral("open")});

    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected().size(), kRows.size());
}

TEST_F(ListCtrl, F12OpensTheCalculator) {
    QString caption;
    WithModalDialog([&] { Key(Qt::Key_F12); },
                    [&](QWidget* dialog) {
                        caption = dialog->windowTitle();
                        dialog->close();
                    });
    EXPECT_EQ(caption, QStringLiteral("Qelmar计算器"));
}

// A list whose open confirms its dialog.
class ConfirmingList : public RecordingList {
public:
    using RecordingList::RecordingList;
    // Replaces the recording hook, so a double click ends the dialog instead of being noted.
    void OnOpen() override { OnOpenParentOK(); }
};

TEST(ListCtrlOpen, OpenCanPressTheDialogsOk) {
    ListHostDlg host(QStringLiteral("选择凭证类别"));
    auto* list = ui::WithId(new ConfirmingList(&host), 1004);
    // The host already has its own list and this one joins it. The layout makes the host its
    // parent, which then deletes it.
    host.layout()->addWidget(list);
    list->Fill(kRows);
    ShowActive(&host);
    DoubleClickRow(*list, 1);
    EXPECT_FALSE(host.isVisible());
    // The dialog must be hidden and also carry the OK result, since cancelling would hide it too.
    EXPECT_EQ(host.result(), platform::app::IDOK);
}

TEST_F(ListCtrl, CtrlClickOnASelectedRowDeselectsIt) {
    ClickRow(list, 1);
    ClickRow(list, 3, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (QList<int>{1, 3}));
    ClickRow(list, 1, Qt::ControlModifier);
    EXPECT_EQ(Selected(), QList<int>{3});
}

// Code, the space bar and the mouse all change ticks through one check, so a locked row resists
// all three.
TEST_F(ListCtrl, CheckBoxChangesPassTheListsVeto) {
    list.AddExtendedStyle(ListControl::kCheckBoxes);
    list.lockedTicks = {0};
    // The return value tells whether the change was accepted. A refused change leaves the old
    // state in place.
    EXPECT_FALSE(list.SetItemCheck(0, true));
    EXPECT_FALSE(list.GetItemCheck(0));
    EXPECT_TRUE(list.SetItemCheck(1, true));
    EXPECT_TRUE(list.GetItemCheck(1));
    // The view paints from the model, so the tick must be visible there and not just through the
    // list's own getter.
    EXPECT_EQ(View()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // The user's space bar on the current row goes through the same veto.
    ClickRow(list, 1);
    // Space toggles, so the tick set by code above is removed and "1:0" is recorded.
    Key(Qt::Key_Space);
    EXPECT_FALSE(list.GetItemCheck(1));
    ClickRow(list, 0);
    Key(Qt::Key_Space);
    EXPECT_FALSE(list.GetItemCheck(0));
    // Entries read row:new state. The refused attempts on row 0 leave no trace.
    EXPECT_EQ(list.checkChanges, (QStringList{QStringLiteral("1:1"), QStringLiteral("1:0")}));

    // And so does the user's click on a check box.
    ClickCheckBox(list, 0);
    EXPECT_FALSE(list.GetItemCheck(0));
    ClickCheckBox(list, 2);
    EXPECT_TRUE(list.GetItemCheck(2));
    EXPECT_EQ(list.checkChanges,
              (QStringList{QStringLiteral("1:1"), QStringLiteral("1:0"), QStringLiteral("2:1")}));
}

TEST_F(ListCtrl, ViewStyleCommandsSwitchTheView) {
    ClickRow(list, 2);
    const std::pair<int, int> styles[] = {
        {ID_VIEW_LARGE_ICONS, ListControl::kIconView},
        {ID_VIEW_SMALL_ICONS, ListControl::kSmallIconView},
        {ID_VIEW_LIST, ListControl::kListView},
        {ID_VIEW_DETAILS, ListControl::kReportView},
    };
    // Each style is chosen from the menu on row 2, which is already selected, so the right click
    // does not disturb the selection being checked.
    for (const auto& [command, style] : styles) {
        EXPECT_TRUE(ChooseListMenuCommand(list, 2, command));
        EXPECT_EQ(list.GetViewStyle(), style);
        // Both sides must agree: the report view is active for the details style and for none of
        // the other three.
        EXPECT_EQ(list.ActiveView() == static_cast<QAbstractItemView*>(list.ReportView()),
                  style == ListControl::kReportView);
        EXPECT_EQ(Selected(), QList<int>{2});  // one selection behind every style
    }
    EXPECT_TRUE(ChooseListMenuCommand(list, 2, ID_VIEW_LARGE_ICONS));
    EXPECT_EQ(list.IconView()->viewMode(), QListView::IconMode);
    // The double click goes to the icon view now, and must reach the same open hook as in the
    // details view.
    DoubleClickRow(list, 4);
    EXPECT_EQ(list.calls, QStringList{QStringLiteral("open")});
}

// Covers the exact match, the nearest match and the selection of several texts at once.
TEST_F(ListCtrl, SelectsRowsByText) {
    EXPECT_EQ(list.SelectItemByText(QStringLiteral("104")), 3);
    EXPECT_EQ(list.SelectItemByText(QStringLiteral("1035")), -1);
    // Texts are compared as strings, not numbers: "1035" sorts before "104" because 3 comes before
    // 4 at the third character, so row 3 is the first not less.
    EXPECT_EQ(list.SelectItemByText(QStringLiteral("1035"), true), 3);  // first not less
    EXPECT_EQ(list.SelectItemByText(QStringLiteral("999"), true), 5);   // else the last
    EXPECT_EQ(Selected(), (QList<int>{3, 5}));                          // others kept theirs
    EXPECT_TRUE(list.IsItemFocused(5));

    Key(Qt::Key_A, Qt::ControlModifier);
    // Inverting a full selection leaves nothing selected, which clears rows 3 and 5 for the next
    // check.
    Key(Qt::Key_R, Qt::ControlModifier);
    // Returns how many texts were found. "999" has no row here and is skipped, with no fallback to
    // the last row.
    EXPECT_EQ(list.SelectItemsByTexts(
                  {QStringLiteral("106"), QStringLiteral("999"), QStringLiteral("101")}),
              2);
    EXPECT_EQ(Selected(), (QList<int>{0, 5}));
    QStringList texts;
    EXPECT_EQ(list.GetSelectedTexts(texts), 2);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("101"), QStringLiteral("106")}));
}

TEST_F(ListCtrl, PrintIdentityComesFromTheTitleOrTheDialog) {
    int id = -1;
    QString title;
    // With no title of its own the list takes the dialog's id and caption.
    ASSERT_TRUE(list.GetPrintIdentity(id, title));
    EXPECT_EQ(id, 7201);
    EXPECT_EQ(title, QStringLiteral("科目列表"));

    list.printTitle = true;
    ASSERT_TRUE(list.GetPrintIdentity(id, title));
    EXPECT_EQ(id, 9002);
    EXPECT_EQ(title, QStringLiteral("打印标题"));

    // Without a settings database there is nothing to print with.
    ListHostDlg noDatabase(QStringLiteral("无数据库"));
    noDatabase.list->database.clear();
    // The title is supplied on purpose, so the missing database is the only reason left for the
    // refusal.
    noDatabase.list->printTitle = true;
    ShowActive(&noDatabase);
    EXPECT_FALSE(noDatabase.list->GetPrintIdentity(id, title));
    EXPECT_FALSE(noDatabase.list->IsCommandEnabled(ID_FILE_PRINT));
    EXPECT_FALSE(noDatabase.list->IsCommandEnabled(ID_FILE_PAGE_SETUP));
}

TEST(ListCtrlPrinting, CtrlPPrintsTheRowsUnderTheDialogsCaption) {
    // Declared first so that it is destroyed last: the list works with this database by name.
    ParamTableFixture settings;
    ListHostDlg host(QStringLiteral("凭证类别"));
    host.list->database = settings.db->Name();
    host.list->Fill(kRows);
    ShowActive(&host);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    // Takes the place of a real printer, so Ctrl+P writes to the file in the temporary folder.
    platform::print::ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    QTest::keyClick(host.list->ActiveView(), Qt::Key_P, Qt::ControlModifier);
    const QString text = PdfPageTexts(pdf).join(QLatin1Char('\n'));
    // Takes samples from across the page: the caption, a word found in neither the caption nor the
    // rows, a name from the middle and the last cell of the last row.
    for (const char* word : {"凭证类别", "名称", "账务处理", "己"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    }
}

}  // namespace

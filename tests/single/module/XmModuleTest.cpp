// The single-entry module's answers to the application: its templates in list order, rights,
// logged operations, the print styles and variables of a new year data file and the Settings
// menu.

#include <QMenu>

#include "books/accountlist/ZwSubtPrnDoc.h"
#include "core/data/SingleQueries.h"
#include "core/text/Containers.h"
#include "forms/templates/QvDocTemplate.h"
#include "platform/app/CommandAction.h"
#include "shell/app/SystemCommands.h"
#include "tests/single/support/SingleFixture.h"
#include "ui/print/CPrintStyle.h"

namespace {

using XmModuleTest = SingleFixture;

// The array holds the expected templates in list order, and position i is compared with the i-th
// template found, so a swap of two registrations fails even when both are otherwise right.
TEST_F(XmModuleTest, TemplatesAreRegisteredInListOrderWithTheirRightsAndFlags) {
    const struct {
        int number;
        int variants;
        const char* code;
        int icon;
        bool built;
    } expected[] = {{120, 0, "0213", 635, true}, {121, 0, "0213", 609, true},
                    {122, 0, "0201", 633, true}, {127, 1, "0207", 634, true},
                    {126, 0, "0206", 630, true}, {128, 1, "0208", 632, true},
                    {129, 1, "0214", 623, true}, {130, 1, "0209", 608, true}};
    std::vector<CQvDocTemplate*> single;
    // The application's list holds the templates of its other modules too. The cast passes over
    // templates of another class and the module number keeps this module's own, in the order they
    // were registered.
    for (platform::app::DocTemplate* docTemplate : app.GetDocTemplates())
        if (auto* form = dynamic_cast<CQvDocTemplate*>(docTemplate); form && form->m_nModule == 2)
            single.push_back(form);
    // This has to stop the test on a mismatch, because the loop below indexes the expected array
    // by position and a later check reads element 6 directly.
    ASSERT_EQ(single.size(), std::size(expected));
    for (size_t i = 0; i < single.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(single[i]->m_nFlag, expected[i].number);
        EXPECT_EQ(single[i]->m_bListVariants, expected[i].variants);
        EXPECT_EQ(single[i]->GetResourceId(), 310);
        ASSERT_EQ(single[i]->m_entries.size(), 1);
        EXPECT_EQ(single[i]->m_entries[0].nKind, 1);
        EXPECT_EQ(single[i]->m_entries[0].sRightCode, QLatin1String(expected[i].code));
        EXPECT_EQ(single[i]->m_entries[0].nIconId, expected[i].icon);
        EXPECT_EQ(single[i]->IsAvailable(), expected[i].built);
    }
    // Element 6 is template 129, the seventh row of the array above; inserting a template before
    // it moves this index.
    EXPECT_EQ(single[6]->m_entries[0].sName, QStringLiteral("余额调节表"));
    EXPECT_EQ(single[6]->m_entries[0].sCaption, QStringLiteral("浏览或打印余额调节表"));
    // The module must be entered exactly once among the application's data types. The comparison
    // is by address, so a second object of the same class would not be counted.
    EXPECT_EQ(std::count(app.GetDataTypes().begin(), app.GetDataTypes().end(), &Single()), 1);
    EXPECT_EQ(Single().GetModuleNo(), 2);
    EXPECT_EQ(Single().GetResourceId(), 310);
    EXPECT_EQ(Single().GetTabLabel(), QStringLiteral("单式账"));
}

// Template 130 is opened with no parameters and must yield the list document in its single-entry
// form. The sub-account 1001-1 gets a row of its own after its parent, which gives two rows.
TEST_F(XmModuleTest, TheAccountListOfTheModuleListsTheSingleEntryChart) {
    AddAccount(QStringLiteral("1001"));
    AddAccount(QStringLiteral("1001-1"));
    auto* doc = dynamic_cast<CZwSubtPrnDoc*>(Single().OpenForm(130, 0, CTextArray()));
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsGeneralLedger());
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(doc->m_rows[1].GetAt(0), QStringLiteral("1001-1"));
}

TEST_F(XmModuleTest, RightsAndLoggedOperations) {
    CTextArray codes;
    CTextArray names;
    // The list covers the whole application, so the module's rights are picked out by the prefix
    // 02. Right 0002 lies outside that prefix and is counted separately: it must stand in the
    // combined list once, not once per module.
    app.GetRightList(codes, names);
    QStringList single;
    int shared = 0;
    for (int i = 0; i < codes.GetSize(); ++i) {
        // Code and name are joined into one text, such as 0201 followed by its name, so one
        // comparison covers the codes, the names and their order.
        if (codes.GetAt(i).startsWith(u"02")) single << codes.GetAt(i) + names.GetAt(i);
        if (codes.GetAt(i) == u"0002") ++shared;
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(single, (QStringList{"0201会计账簿", "0206账簿余额及发生额表", "0207账簿记录搜索",
                                   "0208计算利息", "0209账户查询、打印", "0211账户设置",
                                   "0212年初账户余额", "0213数据录入", "0214余额调节"}));

    CIntArray numbers;
    // The array still holds the rights' names. Both arrays are emptied before each further call,
    // so what the checks find can only come from that call.
    names.RemoveAll();
    Single().GetLogOperationNames(numbers, names);
    ASSERT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(names.GetAt(2), QStringLiteral("数据操纵"));
    numbers.RemoveAll();
    names.RemoveAll();
    Single().GetAppLogOperationNames(numbers, names);
    ASSERT_EQ(numbers.GetSize(), 1);
    EXPECT_EQ(numbers[0], 20);
    EXPECT_EQ(names.GetAt(0), QStringLiteral("外币账户设置"));
}

// Numbers 120 to 130, both ends included, are eleven, and the file must hold that many styles of
// mode 0, although only eight of the numbers are registered templates. Variables of the module
// must be absent.
TEST_F(XmModuleTest, NewYearFileGetsTheModulesPrintStylesAndNoVariables) {
    EXPECT_EQ(QuerySingleLong(Db(), QStringLiteral("Select Count(*) From QVPAGESET Where "
                                                   "nFlag>=120 And nFlag<=130 And sFieldMode='0'")),
              11);
    EXPECT_EQ(QuerySingleLong(Db(), QStringLiteral("Select Count(*) From QVVAR Where nSoft=2")), 0);
    // This style is read from the year data file, whereas the cases further down ask for defaults
    // by key and mode and never touch the file.
    CPrintStyle entries;
    entries.Load(Db(), 120, QStringLiteral("0"));
    // The five widths are indexed one by one next, so a different count must end the test here.
    ASSERT_EQ(entries.ColumnWidths.GetSize(), 5);
    EXPECT_EQ(QList<int>({entries.ColumnWidths[0], entries.ColumnWidths[1], entries.ColumnWidths[2],
                          entries.ColumnWidths[3], entries.ColumnWidths[4]}),
              (QList<int>{3, 50, 12, 12, 4}));

    // One key can have several layouts: 126 gives 14 columns in mode 5 but 8 in mode -3. A body
    // font of 0 is no expected height; it marks the cases where only the column count is compared.
    const struct {
        int key;
        const char* mode;
        int columns;
        int bodyFont;
    } cases[] = {{126, "5", 14, -10}, {126, "-3", 8, -14}, {122, "10", 8, -14},
                 {122, "5", 14, -10}, {127, "0", 7, 0},    {130, "0", 6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.key).arg(QLatin1String(c.mode)).toStdString());
        CPrintStyle style;
        style.LoadDefaults(c.key, QString::fromLatin1(c.mode));
        EXPECT_EQ(style.ColumnWidths.GetSize(), c.columns);
        // For keys 127 and 130 the font is 0, so their page size and font height are left
        // unchecked.
        if (c.bodyFont) {
            EXPECT_EQ(style.PageWidth, 2970);
            EXPECT_EQ(style.PageLength, 2100);
            EXPECT_EQ(style.Fonts[CPrintStyle::kBodyFont].lfHeight, c.bodyFont);
        }
    }
}

// Ids and texts are gathered from the same pass over the actions, so equal positions in the two
// lists belong to the same menu item.
TEST_F(XmModuleTest, SettingsMenuCarriesTheAccountAndCurrencyCommands) {
    QMenu* menu = Single().GetSettingsMenu();
    ASSERT_NE(menu, nullptr);
    QList<int> ids;
    QStringList texts;
    for (QAction* action : menu->actions()) {
        ids << platform::app::CommandIdOf(action);
        texts << action->text();
    }
    EXPECT_EQ(ids, (QList<int>{shell::ID_SINGLE_ENTRY_ACCOUNTS,
                               shell::ID_SINGLE_ENTRY_OPENING_BALANCES, shell::ID_CURRENCIES}));
    EXPECT_EQ(texts, (QStringList{"设置账户...", "年初账户余额...", "外币账户设置..."}));
    // Asking again must hand back the same menu object, not a second one with its own actions.
    EXPECT_EQ(Single().GetSettingsMenu(), menu);
}

}  // namespace

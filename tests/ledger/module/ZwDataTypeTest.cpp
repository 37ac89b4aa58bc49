// The ledger's answers to the application: rights, log operations, operator references, the
// business-month guard, default print styles and variables of a new year data file, the Settings
// menu, and the registration of its templates.

#include <QMenu>

#include "core/text/Containers.h"
#include "forms/templates/QvDocTemplate.h"
#include "ledger/LedgerCommands.h"
#include "platform/app/CommandAction.h"
#include "report/variables/VariableSet.h"
#include "shell/app/SystemCommands.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "ui/print/CPrintStyle.h"

namespace {

using LedgerModuleTest = LedgerFixture;

// Questions the ledger both directly, through Ledger(), and through the application object, which
// merges the answers of its modules with its own. The tests read lists back and compare their
// order as well as their content, since menus, rights and templates are shown or looked up in that
// order. Where an answer depends on the books, rows are first inserted by SQL into the year file
// behind Db(), then the application is asked, and the tables are read again to see what changed.
// Parallel arrays carry most of the lists: the entries at one index belong together.
TEST_F(LedgerModuleTest, RightListHoldsEveryLedgerItemAndTheSharedRightOnce) {
    CTextArray codes;
    CTextArray names;
    app.GetRightList(codes, names);
    int shared = 0;
    QStringList ledger;
    for (int i = 0; i < codes.GetSize(); ++i) {
        if (codes.GetAt(i) == u"0002") {
            ++shared;
            EXPECT_EQ(names.GetAt(i), QStringLiteral("外币账户设置"));
        }
        // The shared right 0002 does not start with 01, so it is counted apart and is not among
        // the 26.
        if (codes.GetAt(i).startsWith(u"01")) ledger << codes.GetAt(i);
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(ledger.size(), 26);
    EXPECT_EQ(ledger.mid(0, 3), (QStringList{"0101", "0106", "0107"}));
    // The order is the ledger's own and not that of the codes: 0132 stands before 0121, and 0131
    // closes the list.
    EXPECT_EQ(ledger.mid(14, 2), (QStringList{"0132", "0121"}));
    EXPECT_EQ(ledger.last(), QStringLiteral("0131"));
}

TEST_F(LedgerModuleTest, LogOperationsJoinTheApplicationsAndTheModulesLists) {
    CIntArray codes;
    CTextArray names;
    app.GetLogOperationNames(codes, names);
    QStringList found;
    for (int i = 0; i < codes.GetSize(); ++i)
        if (codes[i] == 20 || codes[i] == 21) found << names.GetAt(i);
    EXPECT_EQ(found, (QStringList{"外币账户设置", "变量表"}));

    // Emptied before the second question, so that the count of 12 is that of the ledger's answer
    // alone.
    codes.RemoveAll();
    names.RemoveAll();
    Ledger().GetLogOperationNames(codes, names);
    ASSERT_EQ(codes.GetSize(), 12);
    EXPECT_EQ(codes[5], 5);
    EXPECT_EQ(names.GetAt(5), QStringLiteral("记账凭证操作"));
    EXPECT_EQ(names.GetAt(11), QStringLiteral("选择在使用凭证生成器"));
}

TEST_F(LedgerModuleTest, OperatorWhoPreparedOrReviewedAVoucherIsInUse) {
    CTextArray tables;
    CTextArray columns;
    // Each table is paired with the column at the same index. cerdir comes twice because a voucher
    // header holds two operators, in opp and in opn.
    Ledger().GetKeyReferences(QStringLiteral("OPR"), tables, columns);
    EXPECT_EQ(tables.GetSize(), 3);
    EXPECT_EQ(QStringList({tables.GetAt(0), columns.GetAt(0), tables.GetAt(1), columns.GetAt(1),
                           tables.GetAt(2), columns.GetAt(2)}),
              (QStringList{"cerdir", "opp", "cerdir", "opn", "P0", "opno"}));
    // Other keys get no references from the ledger. One array serves for both results, as either
    // being filled would show in its size.
    for (const char* key : {"CERDIR_DELETE", "CERDIR_UPDATE_CER", "SUBT"}) {
        CTextArray none;
        Ledger().GetKeyReferences(QString::fromLatin1(key), none, none);
        EXPECT_EQ(none.GetSize(), 0) << key;
    }

    EXPECT_TRUE(app.IsKeyUnreferenced(Db(), QStringLiteral("OPR"), QStringLiteral("102"), nullptr));
    // Operator 102 stands only in OPP here, with OPN left empty: one of the referring columns is
    // enough to make the operator count as in use.
    Db().Execute(
        QStringLiteral("Insert Into CERDIR(T,CER,OPP,OPN,TT,MK) "
                       "Values('20070305','0001','102','','03','0')"));
    EXPECT_FALSE(
        app.IsKeyUnreferenced(Db(), QStringLiteral("OPR"), QStringLiteral("102"), nullptr));
    // The rename must follow the reference into the voucher, so the same row is read back with 108
    // in place of 102.
    app.RenameKeyReferences(Db(), QStringLiteral("OPR"), QStringLiteral("102"),
                            QStringLiteral("108"), nullptr, nullptr);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(OPP) From CERDIR")), QStringLiteral("108"));
}

TEST_F(LedgerModuleTest, BusinessMonthDatesMoveOnlyWhereNoVoucherStands) {
    Db().Execute(
        QStringLiteral("Insert Into CERDIR(T,CER,OPP,TT,MK) "
                       "Values('20070428','0001','102','04','0')"));
    // Month 5 moves its start back from 0501 to 0425 over the voucher of 0428.
    EXPECT_FALSE(
        app.CanChangePeriodDates(5, QStringLiteral("20070425"), QStringLiteral("20070501")));
    EXPECT_EQ(messages.Texts(), QStringList{"在修改的范围内已有会计记录，修改失败!"});
    messages.Clear();
    // Both ends count.
    EXPECT_FALSE(
        app.CanChangePeriodDates(5, QStringLiteral("20070428"), QStringLiteral("20070501")));
    // The new date comes first and the old one second. From the 29th the range no longer reaches
    // the voucher of the 28th, so the change is allowed, one day after the refused case above.
    EXPECT_TRUE(
        app.CanChangePeriodDates(5, QStringLiteral("20070429"), QStringLiteral("20070501")));
    // The year's end moving later never asks; moving it earlier over the voucher is refused.
    EXPECT_TRUE(
        app.CanChangePeriodDates(13, QStringLiteral("20071231"), QStringLiteral("20070401")));
    // Here the year's end would move from 1231 back to 0401, which leaves the voucher of 0428
    // beyond it.
    EXPECT_FALSE(
        app.CanChangePeriodDates(13, QStringLiteral("20070401"), QStringLiteral("20071231")));

    // Both tables get an opening balance row, with an empty voucher number and the year's first
    // day as its date, and an ordinary line of voucher 0001 in March.
    for (const char* table : {"P0", "PM"})
        for (const char* row :
             {"('20070101','',0,'1001','01','4')", "('20070305','0001',1,'1001','03','0')"})
            Db().Execute(QStringLiteral("Insert Into %1(T,CER,RN,KNO,TT,MK) Values%2")
                             .arg(QLatin1String(table), QLatin1String(row)));
    // Moving the start of month 2 must leave the opening rows alone: they are tied to the start of
    // month 1.
    app.ChangePeriodDates(2, QStringLiteral("20070205"), QStringLiteral("20070201"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where T='20070101'")), 1);
    // The start of month 1 goes from 20070101 to 20061226, and the opening rows in P0 and PM take
    // the new date. The March line keeps its own.
    app.ChangePeriodDates(1, QStringLiteral("20061226"), QStringLiteral("20070101"));
    for (const char* table : {"P0", "PM"}) {
        EXPECT_EQ(
            Text(QStringLiteral("Select RTrim(T) From %1 Where CER=''").arg(QLatin1String(table))),
            QStringLiteral("20061226"));
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(T) From %1 Where CER='0001'")
                           .arg(QLatin1String(table))),
                  QStringLiteral("20070305"));
    }
}

TEST_F(LedgerModuleTest, DefaultPrintStylesFollowTheKeyAndFieldMode) {
    CPrintStyle voucher;
    voucher.LoadDefaults(100, QStringLiteral("0"));
    EXPECT_EQ(voucher.PageWidth, 2970);
    EXPECT_EQ(voucher.PageLength, 2100);
    EXPECT_EQ(voucher.PageCopies, 0);
    EXPECT_EQ(QList<int>({voucher.PageLeft, voucher.PageTop, voucher.PageRight, voucher.PageBottom,
                          voucher.PageRow}),
              (QList<int>{600, 500, 200, 450, 22}));
    // A negative lfHeight gives the character height, as in a Windows LOGFONT, so -14 is larger
    // type than -10.
    EXPECT_EQ(voucher.Fonts[CPrintStyle::kBodyFont].lfHeight, -14);
    ASSERT_EQ(voucher.ColumnWidths.GetSize(), 4);
    EXPECT_EQ(QList<int>({voucher.ColumnWidths[0], voucher.ColumnWidths[1], voucher.ColumnWidths[2],
                          voucher.ColumnWidths[3]}),
              (QList<int>{30, 40, 12, 12}));

    struct Case {
        int key;
        const char* mode;
        int columns;  // 0: the general defaults' widths
    };
    // Key and mode decide together, and the same sign can work in opposite ways: 106 has 8 columns
    // at -3 and 14 at 4, while 105 has 8 at 3 and 14 at -4. A mode that is no number, such as x,
    // gives 102 the same 8 columns as 0.
    const Case cases[] = {{102, "10", 8}, {102, "5", 14},  {102, "0", 8},  {102, "x", 8},
                          {260, "9", 8},  {260, "13", 14}, {106, "-3", 8}, {106, "4", 14},
                          {105, "3", 8},  {105, "-4", 14}, {107, "0", 7},  {109, "0", 6},
                          {101, "0", 4},  {110, "0", 0},   {111, "0", 0}};
    // Never loaded, so it holds what a new style starts with. Keys 110 and 111 must leave a style
    // equal to it.
    CPrintStyle general;
    for (const Case& c : cases) {
        CPrintStyle style;
        style.LoadDefaults(c.key, QString::fromLatin1(c.mode));
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.key).arg(QLatin1String(c.mode)).toStdString());
        EXPECT_EQ(style.ColumnWidths.GetSize(), c.columns);
        // The 8 and 14 column layouts share their bottom margin and copies. The wider one differs
        // in its smaller type, -10 against -14.
        if (c.columns == 8 || c.columns == 14) {
            EXPECT_EQ(style.PageBottom, 150);
            EXPECT_EQ(style.PageCopies, 0);
            EXPECT_EQ(style.Fonts[CPrintStyle::kBodyFont].lfHeight, c.columns == 8 ? -14 : -10);
        }
        if (c.columns == 0) {
            EXPECT_TRUE(style == general);
        }
    }
}

TEST_F(LedgerModuleTest, NewYearFileGetsTheLedgersVariablesAndStylesButNoLedgerRows) {
    CVariableSet variables;
    variables.nSoft = 1;
    variables.Load(Db());
    // The loop below reads three entries by index, so a different count has to stop the test here.
    ASSERT_EQ(variables.variables.GetSize(), 3);
    QStringList got;
    for (int i = 0; i < 3; ++i)
        got << variables.variables[i].name + u' ' + QString::number(variables.variables[i].type);
    EXPECT_EQ(got, (QStringList{"#n 4", "#y 4", "#z 5"}));  // stored rows come in name order
    // Ten rows for the ten keys 100 to 109. Keys 110 and 111, whose defaults are just the general
    // ones, have none stored.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QVPAGESET Where nFlag>=100 And "
                                   "nFlag<=109 And sFieldMode='0'")),
              10);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QVPAGESET Where nFlag In (110,111)")), 0);
    // The stored row for key 100 is read back to show that it carries the ledger's values, a left
    // margin of 600 and four column widths, and not the general ones.
    CPrintStyle stored;
    stored.Load(Db(), 100, QStringLiteral("0"));
    EXPECT_EQ(stored.PageLeft, 600);
    EXPECT_EQ(stored.ColumnWidths.GetSize(), 4);
    for (const char* table : {"SUBT", "P0", "CERDIR", "CERCLS", "AUTDIR", "Flxz", "WBT"})
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table))), 0)
            << table;
}

TEST_F(LedgerModuleTest, SettingsMenuCarriesTheApplicationsCommands) {
    QMenu* menu = Ledger().GetSettingsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("设置(&S)"));
    QList<int> ids;
    // QMenu::actions() returns the items in the order they are shown, so the comparison covers
    // order and completeness at once.
    for (QAction* action : menu->actions()) ids << platform::app::CommandIdOf(action);
    EXPECT_EQ(
        ids,
        (QList<int>{shell::ID_ACCOUNTS, shell::ID_OPENING_BALANCES, shell::ID_CURRENCIES,
                    shell::ID_VOUCHER_CATEGORIES, shell::ID_ENTRY_TYPES, shell::ID_ENTRY_TEMPLATES,
                    shell::ID_VARIABLES, shell::ID_GENERATOR_SOURCE, shell::ID_GENERATOR_RELATION,
                    shell::ID_CHOOSE_GENERATOR, shell::ID_MONTH_CLOSE, ledger::ID_REVIEW,
                    ledger::ID_CANCEL_REVIEW, ledger::ID_EXCHANGE_GAIN_LOSS, shell::ID_DEPRECIATION,
                    ledger::ID_MAX_NUMBER, ledger::ID_NEXT_FREE_NUMBER}));
    // Review and its cancellation show F11, which the voucher view takes itself: bound to both
    // items the key would be ambiguous and run neither.
    EXPECT_TRUE(menu->actions()[11]->text().endsWith(QStringLiteral("\tF11")));
    // Index 11 is ID_REVIEW in the list above. The key is only part of the item's text, after the
    // tab, and no QAction shortcut is set.
    EXPECT_TRUE(menu->actions()[11]->shortcut().isEmpty());
    // A second call must hand out the same menu, not build another.
    EXPECT_EQ(Ledger().GetSettingsMenu(), menu);
}

TEST_F(LedgerModuleTest, TemplatesAreRegisteredInListOrderAndWaitForTheirDocuments) {
    struct Expected {
        int number;
        int variants;
        const char* code;
        int icon;
    };
    // List order is not number order: 107 comes before 106 and 110 before 109. Templates 106 and
    // 110 share the right 0106.
    const Expected expected[] = {
        {100, 0, "0114", 636}, {101, 1, "0115", 637}, {102, 0, "0101", 633},
        {107, 1, "0107", 634}, {106, 0, "0106", 630}, {108, 1, "0108", 632},
        {110, 1, "0106", 623}, {109, 1, "0109", 608}, {111, 1, "0129", 674}};
    std::vector<CQvDocTemplate*> ledger;
    // The application's list may hold templates of other kinds or modules. The cast and the module
    // number 1 pick out the ledger's, and their relative order is kept.
    for (platform::app::DocTemplate* docTemplate : app.GetDocTemplates())
        if (auto* form = dynamic_cast<CQvDocTemplate*>(docTemplate); form && form->m_nModule == 1)
            ledger.push_back(form);
    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(ledger.size(), std::size(expected));
    for (size_t i = 0; i < ledger.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(ledger[i]->m_nFlag, expected[i].number);
        EXPECT_EQ(ledger[i]->m_bListVariants, expected[i].variants);
        EXPECT_EQ(ledger[i]->GetResourceId(), 309);
        ASSERT_EQ(ledger[i]->m_entries.size(), 1);
        EXPECT_EQ(ledger[i]->m_entries[0].nForm, 0);
        EXPECT_EQ(ledger[i]->m_entries[0].sRightCode, QLatin1String(expected[i].code));
        EXPECT_EQ(ledger[i]->m_entries[0].nIconId, expected[i].icon);
        EXPECT_FALSE(ledger[i]->IsAvailable());
    }
    // Positions in list order, not template numbers: index 3 is template 107 and index 2 is
    // template 102.
    EXPECT_EQ(ledger[3]->m_entries[0].sCaption, QStringLiteral("搜索分类账记录"));
    EXPECT_EQ(ledger[2]->m_entries[0].sCaption, QStringLiteral("会计账簿"));
    EXPECT_EQ(ledger[0]->m_entries[0].nKind, 0);
    EXPECT_EQ(ledger[1]->m_entries[0].nKind, 1);
    // The data type is listed once however many templates it handed over.
    EXPECT_EQ(std::count(app.GetDataTypes().begin(), app.GetDataTypes().end(), &Ledger()), 1);
    EXPECT_EQ(Ledger().GetTabLabel(), QStringLiteral("复式账"));
    EXPECT_EQ(Ledger().GetResourceId(), 309);
}

}  // namespace

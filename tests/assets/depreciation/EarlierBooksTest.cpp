// Books kept before each run named its cards, and books carried into the next year. In the first,
// what the accumulated-depreciation account holds beyond what its lines tell of each card is
// shared out by the cards' methods, never beyond what it holds, and the run names each card whose
// figure rests on that share and says how to state its opening. The year end writes each card's
// figure into the next year's card, whose first run goes on from it.

#include <QLabel>
#include <QTest>

#include "assets/cards/AstCardDoc.h"
#include "shell/app/CurrentSession.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "tests/assets/support/DepreciationBooks.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/MenuDriving.h"
#include "ui/lists/ListControl.h"

namespace {

using EarlierBooksTest = DepreciationBooks;

QString SharedNote(const char* card, const char* own, const char* shared) {
    return QStringLiteral(
               "卡片%1：已提折旧%2中的%3，是从累计折旧科目165里没有注明卡片的金额中按折旧"
               "方法分得的；请在卡片的“年初已提折旧”中录入它本年年初的累计折旧，手工"
               "分录在摘要末尾注明“(%1)”。")
        .arg(QLatin1String(card), QLatin1String(own), QLatin1String(shared));
}

// 161-1 gives 100 a month from January 2006, 161-2 200 a month from January 2007. 165 holds its
// opening balance and January's and February's lines, which named no card, and a line of a card
// since deleted. March's run shares what 165 holds by what each card's method gave it through
// February, 1,400 and 400, all of it or an equal part of each when 165 holds less.
TEST_F(EarlierBooksTest, WhatTheAccountHoldsBeyondItsLinesIsSharedAndSaid) {
    const struct {
        double opening;  // 165's balance when the year began
        const char *first, *second;
    } books[] = {{1200, "1400.00", "400.00"}, {600, "933.33", "266.66"}};
    for (const auto& book : books) {
        SCOPED_TRACE(book.opening);
        for (const char* table : {"AST", "P0", "CerDir"})
            Db().Execute(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        Card("161-1", "165", 0);
        Card("161-2", "165", 0);
        Db().Execute(QStringLiteral("Update AST Set BT='200512' Where KNO='161-1'"));
        Opening("161-1", 1, 6000);
        Opening("161-2", 1, 12000);
        Opening("165", -1, book.opening);
        Post("165", -1, 300, "01", QStringLiteral("计提01月折旧"));
        Post("165", -1, 300, "02", QStringLiteral("计提02月折旧"));
        Post("165", -1, 500, "02", QStringLiteral("计提02月折旧(161-3)"));
        const QStringList said{kVoucherMade, SharedNote("161-1", book.first, book.first),
                               SharedNote("161-2", book.second, book.second)};
        EXPECT_EQ(RunFromTheMenu("03"), QStringList{said.join(u'\n')});
        EXPECT_EQ(Lines(),
                  "计提03月折旧:521:1:300 计提03月折旧(161-1):165:-1:100 "
                  "计提03月折旧(161-2):165:-1:200");
        PostTheVouchers();
    }
}

// The year 2007 on the cards' lines and a correction by hand naming 161-1; 系统 → 年末转账 in the
// new year's file carries the chart, the balances and the cards, each card opening 2008 with what
// it had at the end of 2007; the first run of 2008 charges 161-1 only what is left of it.
TEST_F(EarlierBooksTest, TheYearEndCarriesEachCardsFigureIntoTheNextYear) {
    Card("161-1", "165", 0);
    Card("161-2", "165", 0);
    // 161-1: 100 a month over two years from April 2006, 900 of it in 2006.
    Db().Execute(QStringLiteral("Update AST Set BT='200603',uy=2,my=900 Where KNO='161-1'"));
    Opening("161-1", 1, 2400);
    Opening("161-2", 1, 6000);
    Opening("165", -1, 900);
    for (const char* month : {"01", "02", "03"}) {
        RunFromTheMenu(QLatin1String(month));
        PostTheVouchers();
    }
    Post("165", -1, 1150, "12", QStringLiteral("补提折旧(161-1)"));

    const QString next = app.Folder() + QStringLiteral("/2008.kvd");
    MakeYearFile(app, next, 2008);
    ASSERT_TRUE(app.GetSession().Open(next, QStringLiteral("101"), true, QStringLiteral("kvd")));
    GrantRights({"0001", "0129", "0130", "0131"});
    messages.Clear();
    WithModalDialog(
        [&] {
            EXPECT_TRUE(ChooseMenuItem(
                app.GetQvMainFrm(), {QStringLiteral("系统(&X)"), QStringLiteral("年末转账...")}));
        },
        [&](QWidget* dialog) {
            EXPECT_EQ(
                qobject_cast<QLabel*>(Control(dialog, CCarryForwardDlg::kPreviousYear))->text(),
                QStringLiteral("2007"));
            auto* list = dynamic_cast<ui::ListControl*>(Control(dialog, CCarryForwardDlg::kList));
            ASSERT_NE(list, nullptr);
            bool first = true;
            for (int row = 0; row < list->GetItemCount(); ++row)
                for (const char* item : {"会计科目", "会计账余额", "固定资产"})
                    if (list->GetItemText(row, 0) == QString::fromUtf8(item)) {
                        ClickRow(*list, row, first ? Qt::NoModifier : Qt::ControlModifier);
                        first = false;
                    }
            EXPECT_EQ(list->GetSelectedCount(), 3);
            ClickButton(dialog, platform::app::IDOK);
            QTRY_VERIFY(!messages.Texts().isEmpty());
            ClickButton(dialog, platform::app::IDCANCEL);
        });
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("结转完毕！")});
    EXPECT_EQ(Text(QStringLiteral("Select Group_Concat(RTrim(KNO)||'='||my,' ') From "
                                  "(Select KNO,my From AST Order By KNO)")),
              QStringLiteral("161-1=2350.0 161-2=300.0"));

    EXPECT_EQ(RunFromTheMenu("01"),
              QStringList{kVoucherMade +
                          QStringLiteral("\n卡片161-1：按折旧方法本期应提100.00，只提了原值减"
                                         "残值减已提折旧2350.00后剩余的50.00。")});
    EXPECT_EQ(Lines(),
              "计提01月折旧:521:1:150 计提01月折旧(161-1):165:-1:50 "
              "计提01月折旧(161-2):165:-1:100");
    CAstCardDoc* cards = OpenTheCards();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(ShownDepreciation(cards, "161-1"), QStringLiteral("2,350.00"));
    EXPECT_EQ(ShownDepreciation(cards, "161-2"), QStringLiteral("300.00"));
    CloseTheCards(cards);
}

}  // namespace

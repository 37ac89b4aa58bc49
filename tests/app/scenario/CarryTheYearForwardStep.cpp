// The accountant makes the year file of 2008, logs in to it and carries every item of 2007
// forward: the chart, the currency with its last rate of 2007, as opening balances the closing
// balances of 2007, which the test sums itself from the posted rows of the 2007 file (amounts,
// tonnes and dollars), and the bank account's unreconciled items. Then he logs in to 2007 again.

#include <gtest/gtest.h>

#include <QLabel>
#include <cmath>
#include <map>

#include "shell/app/SystemCommands.h"
#include "shell/yearfiles/CarryForwardDlg.h"
#include "shell/yearfiles/CarryForwardListCtrl.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"

using namespace platform::app;

namespace {

struct Balance {
    double amount = 0;
    double quantity = 0;  // tonnes or dollars
};

// Debit-positive balances of every account of the entry table with posted rows: openings and
// vouchers alike.
std::map<QString, Balance> ClosingBalances(const QString& yearFile, const QString& entryTable) {
    std::map<QString, Balance> balances;
    for (const QVariantList& row : Scenario::FileRows(
             yearFile,
             QStringLiteral("SELECT RTRIM(KNO),F,MY,NU FROM %1 WHERE MK='4'").arg(entryTable))) {
        Balance& balance = balances[row[0].toString()];
        balance.amount += row[1].toInt() * row[2].toDouble();
        balance.quantity += row[1].toInt() * row[3].toDouble();
    }
    return balances;
}

QString ShownText(const QWidget* dialog, int id) {
    return qobject_cast<QLabel*>(Control(dialog, id))->text();
}

// The chart, the currencies and the last rate of each, as texts that compare across files.
QStringList ChartAndCurrencies(const QString& yearFile) {
    QStringList texts;
    for (const QVariantList& row : Scenario::FileRows(
             yearFile, QStringLiteral("SELECT RTRIM(KNO),RTRIM(NA),CLAS,FZ,RTRIM(FZN) FROM SUBT "
                                      "ORDER BY KNO")))
        texts << QVariant(row).toStringList().join(u'|');
    for (const QVariantList& row : Scenario::FileRows(
             yearFile,
             QStringLiteral("SELECT RTRIM(WNO),RTRIM(NA),RTRIM(HO) FROM WBT ORDER BY WNO")))
        texts << QVariant(row).toStringList().join(u'|');
    return texts;
}

// One opening row of the new year per account that closed the old one with a balance, and nothing
// else; together they balance.
void ExpectCarriedBalances(const QString& lastYear, const QString& newYear,
                           const QString& entryTable) {
    SCOPED_TRACE(entryTable.toStdString());
    std::map<QString, Balance> expected;
    for (const auto& [code, balance] : ClosingBalances(lastYear, entryTable))
        if (std::fabs(balance.amount) + std::fabs(balance.quantity) > 0.000001)
            expected[code] = balance;
    const auto opened = Scenario::FileRows(
        newYear, QStringLiteral("SELECT RTRIM(KNO),F,MY,NU,T,TT,MK,RTRIM(MRY),RTRIM(CER) FROM %1 "
                                "ORDER BY KNO")
                     .arg(entryTable));
    EXPECT_EQ(opened.size(), expected.size());
    double total = 0;
    for (const QVariantList& row : opened) {
        const QString code = row[0].toString();
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(expected.count(code), 1u);
        EXPECT_EQ(row[1].toInt(), 1);
        EXPECT_NEAR(row[2].toDouble(), expected[code].amount, 0.005);
        EXPECT_NEAR(row[3].toDouble(), expected[code].quantity, 0.0000005);
        EXPECT_EQ(QVariantList(row.mid(4)),
                  (QVariantList{"20080101", "01", "4", QStringLiteral("上年结转"), QString()}));
        total += row[2].toDouble();
    }
    if (entryTable == u"P0") {
        EXPECT_FALSE(expected.empty());
        EXPECT_NEAR(total, 0, 0.005);
    }
}

}  // namespace

void CarryTheYearForward(Scenario& scenario) {
    Scenario::SetToday(QDate(2007, 3, 25));
    const QString lastYear = Scenario::YearPath(2007);
    const QString newYear = Scenario::YearPath(2008);
    ASSERT_TRUE(scenario.MakeYearFile(Scenario::SetFolder(), 2008));
    scenario.ExpectLogged(5, QStringLiteral("建立年数据文件：2008"));
    ASSERT_TRUE(scenario.LogIn(2008));
    EXPECT_TRUE(scenario.App().LogRows().empty());

    ScriptedMessages messages;
    scenario.InDialog(shell::ID_CARRY_FORWARD, [&](QWidget* dialog) {
        EXPECT_EQ(ShownText(dialog, CCarryForwardDlg::kPreviousYear), QStringLiteral("2007"));
        EXPECT_EQ(ShownText(dialog, CCarryForwardDlg::kCurrentYear), QStringLiteral("2008"));
        auto* list = qobject_cast<CCarryForwardListCtrl*>(Control(dialog, CCarryForwardDlg::kList));
        QStringList items;
        for (int row = 0; row < list->GetItemCount(); ++row) items << list->GetItemText(row, 0);
        EXPECT_EQ(items,
                  (QStringList{"外币科目", "外币汇率", "会计科目", "会计凭证类别", "分录类型",
                               "会计分录模板", "会计账余额", "凭证生成器", "固定资产", "单式账科目",
                               "单式账账簿余额", "报表表样", "报表文件组"}));
        for (int row = 0; row < list->GetItemCount(); ++row) list->SetItemSelected(row, true);
        ClickButton(dialog, IDOK);  // "结转(&S)"
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("结转完毕！")});
        ExpectScreenshot(dialog, QStringLiteral("tour-09-carry-forward"));
        ClickButton(dialog, IDCANCEL);
    });
    // The run is logged in the log of the year it filled.
    EXPECT_EQ(scenario.App().LogRows(),
              (std::vector<std::pair<int, QString>>{{6, QStringLiteral("转账：2007到2008")}}));

    // The chart, the currency and its last rate of 2007 under its old date.
    EXPECT_EQ(ChartAndCurrencies(newYear), ChartAndCurrencies(lastYear));
    EXPECT_EQ(
        Scenario::FileRows(newYear, QStringLiteral("SELECT RTRIM(WNO),T,MY1,MY2 FROM WBR "
                                                   "ORDER BY WNO,T")),
        Scenario::FileRows(lastYear, QStringLiteral("SELECT RTRIM(WNO),T,MY1,MY2 FROM WBR W WHERE "
                                                    "T=(SELECT MAX(T) FROM WBR WHERE WNO=W.WNO) "
                                                    "ORDER BY WNO,T")));

    // The books of both ledgers open 2008 with the balances that close 2007.
    ExpectCarriedBalances(lastYear, newYear, QStringLiteral("P0"));
    ExpectCarriedBalances(lastYear, newYear, QStringLiteral("PX"));
    // Beside them the bank account's items its reconciliation of March left open, as they stood.
    const auto carried = Scenario::FileRows(
        newYear, QStringLiteral("SELECT RTRIM(KNO),T,RTRIM(MRY),F,MY,RTRIM(CER) FROM PXWD "
                                "ORDER BY KNO,RN"));
    EXPECT_FALSE(carried.empty());
    EXPECT_EQ(carried,
              Scenario::FileRows(lastYear,
                                 QStringLiteral("SELECT RTRIM(KNO),T,RTRIM(MRY),F,MY,RTRIM(CER) "
                                                "FROM PX WHERE RN>0 AND CER IN ('0','1') AND "
                                                "KNO IN (SELECT KNO FROM PX WHERE CER IN "
                                                "('1','2')) ORDER BY KNO,T,RN")));

    ASSERT_TRUE(scenario.LogIn(2007));
}

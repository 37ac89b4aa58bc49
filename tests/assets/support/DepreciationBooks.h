#pragma once
// Books of fixed assets in the year file 2007, kept as a person keeps them: the cards in AST, the
// costs and the accumulated depreciation in the ledger, the month's depreciation made through
// 设置 → 计提固定资产折旧 in the main window, its voucher then posted.
//
//   Card("161-1");
//   Post("161-1", 1, 6100);
//   EXPECT_EQ(RunFromTheMenu("03"), QStringList{"凭证生成完毕！"});
//   EXPECT_EQ(Lines(), "计提03月折旧:521:1:100 计提03月折旧(161-1):165:-1:100");
//   PostTheVouchers();

#include <QStringList>
#include <memory>

#include "assets/depreciation/dialogs/DepreciationDlg.h"
#include "tests/ledger/support/LedgerFixture.h"

class CAstCardDoc;

// What a run that made its voucher says first.
inline const QString kVoucherMade = QStringLiteral("凭证生成完毕！");

class DepreciationBooks : public LedgerFixture {
public:
    // The chart: 161 with the cards' accounts 161-1 to 161-4 and 161-11 to 161-14, the
    // accumulated depreciation 165, 166 and 1651 to 1654, the expense 521.
    void SetUp() override;

    // A posted line of a voucher in the month, with its memo.
    void Post(const QString& code, int side, double amount, const QString& month = "01",
              const QString& memo = {});
    // The balance an account opens the year with (an opening row: no voucher number).
    void Opening(const QString& code, int side, double amount);
    // A straight-line card of life 5 years, period 1, bought in December 2006.
    void Card(const QString& code, const QString& mo = "165", double residual = 100);

    // The depreciation dialog on March, day 31, no attachments, 确认.
    void Run();
    // 设置 → 计提固定资产折旧 in the main window, as a person runs it: the month typed over the
    // one proposed, day 28, no attachments, 确认; `again`, when given, answers the question
    // before a second voucher of the month, which must then be asked. The texts of the messages
    // it showed.
    QStringList RunFromTheMenu(const QString& month, int again = 0);
    // The lines not yet posted, "memo:account:side:amount" in their order.
    QString Lines();
    // What the vouchers not yet posted credit to the account with the memo.
    double Credited(const QString& account, const QString& memo);
    // The vouchers made, reviewed and posted: from now on they count in the balances.
    void PostTheVouchers();

    // The cards (固定资产卡片) of group 161 opened, the group chosen in the account browser; null
    // (with a test failure) when they did not open.
    CAstCardDoc* OpenTheCards();
    // The card's row clicked in the open cards' list: what its 已提折旧 shows, empty without
    // such a card.
    QString ShownDepreciation(CAstCardDoc* cards, const QString& code);
    // Their window closed without a question.
    void CloseTheCards(CAstCardDoc* cards);

    std::unique_ptr<CDepreciationDlg> dialog;
};

#include "assets/depreciation/DepreciationRun.h"

#include <vector>

#include "assets/depreciation/CardMemo.h"
#include "assets/depreciation/Depreciation.h"
#include "assets/depreciation/OwnDepreciation.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::PreparedStatement;

namespace {

QString Cents(double value) {
    return QString::number(value, 'f', 2);
}

// Why the card gives no line in the month, or the empty text when it was charged in full.
// (Ys, Ms) the card's start month, (Yc, Mc) the voucher month.
QString RunReason(const DepreciationCard& card, const QString& month, int Ys, int Ms, int Yc,
                  int Mc, double due, double charged) {
    if (charged >= 0.01) {
        if (charged > due - 0.005) return QString();
        return QStringLiteral("按折旧方法本期应提%1，只提了原值减残值减已提折旧%2后剩余的%3。")
            .arg(Cents(due), Cents(card.own), Cents(charged));
    }
    if (card.cost < 0.000001)
        return QStringLiteral("科目%1到%2月没有已记账的原值。").arg(card.kno, month);
    if (DepreciationMonth(Ys, Ms, Yc, Mc) + 1 <= 0)
        return QStringLiteral("购建年月%1之后才开始计提折旧。").arg(card.bt);
    if (due >= 0.01) return QStringLiteral("已提足折旧（原值减残值减累计折旧已无余额）。");
    return QStringLiteral(
        "本期折旧额为零（使用年限或总工作量已满、折旧计提期为零，或折旧方法不正确）。");
}

}  // namespace

bool DepreciationCharged(const QString& month, platform::db::Database& database) {
    PreparedStatement earlier(
        database, QStringLiteral("Select Count(*) From P0 Where TT=? And (MRY=? Or MRY Like ?)"));
    earlier.BindText(1, month);
    earlier.BindText(2, DepreciationMemo(month));
    earlier.BindText(3, CardDepreciationMemoPattern(month));
    return earlier.Step() && earlier.GetLong(0) > 0;
}

void CollectDepreciationLines(const QString& month, int year, platform::db::Database& database,
                              CVoucherLineArray& lines, QStringList& reasons) {
    // Every card is read before the first balance query.
    std::vector<DepreciationCard> cards = ReadDepreciationCards(database);
    ReckonOwnDepreciation(cards, month, year, database);
    const QString memo = DepreciationMemo(month);
    const int Yc = year;
    const int Mc = TextToInt(month);
    if (cards.empty()) reasons << QStringLiteral("没有固定资产卡片。");
    // Two lines a card, made room for at once.
    lines.SetSize(lines.GetSize(), int(2 * cards.size()));
    for (const DepreciationCard& card : cards) {
        const double V = card.cost;
        int Ys = 0, Ms = 0;
        DepreciationStart(card.bt, Ys, Ms);
        double amount = 0;
        ComputeDepreciation(V, card.zy, card.uy, card.method, amount, Ys, Ms, Yc, Mc, card.zt);
        amount = RoundTo(amount, 2);
        const double due = amount;
        // Never past the depreciable value: the last charge takes exactly what is left of the
        // card's own.
        if (V - card.zy < amount + card.own) amount = RoundTo(V - card.zy - card.own, 2);
        if (amount >= 0.01) {
            // The expenses of one account may go as one line; each card's credit stays a line of
            // its own that names the card, so that the ledger keeps what each card was charged.
            lines.Add({memo, card.zo, 1, amount, 0, QString()});
            lines.Add({CardDepreciationMemo(month, card.kno), card.mo, -1, amount, 0, QString()});
        }
        const QString prefix = QStringLiteral("卡片") + card.kno + u'：';
        const QString reason = RunReason(card, month, Ys, Ms, Yc, Mc, due, amount);
        if (!reason.isEmpty()) reasons << prefix + reason;
        if (card.shared >= 0.005)
            reasons << prefix + QStringLiteral(
                                    "已提折旧%1中的%2，是从累计折旧科目%3里没有注明卡"
                                    "片的金额中按折旧方法分得的；请在卡片的“年初已提折"
                                    "旧”中录入它本年年初的累计折旧，手工分录在摘要末尾"
                                    "注明“(%4)”。")
                                    .arg(Cents(card.own), Cents(card.shared), card.mo, card.kno);
    }
}

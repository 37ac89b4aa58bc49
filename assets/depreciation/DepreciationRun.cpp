#include "assets/depreciation/DepreciationRun.h"

#include <vector>

#include "assets/depreciation/Depreciation.h"
#include "core/data/LineStatus.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::PreparedStatement;

namespace {

struct CardRow {
    double zy, uy, zt;
    QString kno, bt, mo, zo;
    int method;
};

}  // namespace

QString DepreciationMemo(const QString& month) {
    return QStringLiteral("计提%1月折旧").arg(month);
}

bool DepreciationCharged(const QString& month, platform::db::Database& database) {
    PreparedStatement earlier(database,
                              QStringLiteral("Select Count(*) From P0 Where TT=? And MRY=?"));
    earlier.BindText(1, month);
    earlier.BindText(2, DepreciationMemo(month));
    return earlier.Step() && earlier.GetLong(0) > 0;
}

void CollectDepreciationLines(const QString& month, int year, platform::db::Database& database,
                              CVoucherLineArray& lines, QStringList& reasons) {
    // Every card is read before the first balance query.
    std::vector<CardRow> cards;
    {
        PreparedStatement select(
            database, QStringLiteral("select zy,uy,zt,Rtrim(kno),Rtrim(k),Rtrim(bt),Rtrim(mo),"
                                     "Rtrim(zo) from ast"));
        while (select.Step())
            cards.push_back({select.GetDouble(0), select.GetDouble(1), select.GetDouble(2),
                             select.GetText(3), select.GetText(5), select.GetText(6),
                             select.GetText(7), TextToInt(select.GetText(4))});
    }
    const QString memo = DepreciationMemo(month);
    const int Yc = year;
    const int Mc = TextToInt(month);
    PreparedStatement balance(
        database, QStringLiteral("select iif(Count(*)>0,sum(f*my),0) from p0 where kno=? and "
                                 "TT<=? And ") +
                      PostedSql());
    auto posted = [&](const QString& account) {
        balance.BindText(1, account);
        balance.BindText(2, month);
        const double value = balance.Step() ? balance.GetDouble(0) : 0;
        balance.Reset();
        return value;
    };
    if (cards.empty()) reasons << QStringLiteral("没有固定资产卡片。");
    for (const CardRow& card : cards) {
        const double V = posted(card.kno);
        const double A = -posted(card.mo);
        const int y = TextToInt(card.bt.left(4));
        const int mm = TextToInt(card.bt.mid(4));
        const int Ys = y + mm / 12;
        const int Ms = mm % 12 + 1;
        double amount = 0;
        ComputeDepreciation(V, card.zy, card.uy, card.method, amount, Ys, Ms, Yc, Mc, card.zt);
        amount = RoundTo(amount, 2);
        const double due = amount;
        // Never past the depreciable value: the last charge takes exactly what is left.
        if (V - card.zy < amount + A) amount = V - card.zy - A;
        if (amount >= 0.01) {
            lines.Add({memo, card.zo, 1, amount, 0, QString()});
            lines.Add({memo, card.mo, -1, amount, 0, QString()});
            continue;
        }
        const QString prefix = QStringLiteral("卡片%1：").arg(card.kno);
        if (V < 0.000001) {
            reasons << prefix +
                           QStringLiteral("科目%1到%2月没有已记账的原值。").arg(card.kno, month);
        } else if (12 * (Yc - Ys) + Mc - Ms + 1 <= 0) {
            reasons << prefix + QStringLiteral("购建年月%1之后才开始计提折旧。").arg(card.bt);
        } else if (due >= 0.01) {
            reasons << prefix + QStringLiteral("已提足折旧（原值减残值减累计折旧已无余额）。");
        } else {
            reasons << prefix + QStringLiteral(
                                    "本期折旧额为零（使用年限或总工作量已满、折旧计提期为零，"
                                    "或折旧方法不正确）。");
        }
    }
}

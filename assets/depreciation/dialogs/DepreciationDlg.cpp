#include "assets/depreciation/dialogs/DepreciationDlg.h"

#include <cmath>
#include <vector>

#include "assets/depreciation/Depreciation.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "ledger/vouchers/LineStatus.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/PreparedStatement.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/app/SystemApp.h"

namespace {

struct CardRow {
    double zy, uy, zt;
    QString kno, bt, mo, zo;
    int method;
};

}  // namespace

CDepreciationDlg::CDepreciationDlg(platform::db::Database& database, const QString& month)
    : CMakeVoucherDlg(database, month, QString()), m_db(database) {
    SetExplanation(
        QStringLiteral("　　此处提供生成固定资产折旧凭证，折旧的计提根据固定资产") +
        QStringLiteral("卡片，影响折旧数额的因素有固定资产的折旧方法、原值、残值、") +
        QStringLiteral("使用年限(或总工作量)、折旧计提期(或当期折旧计提的工作量)等。") +
        QStringLiteral("因此，在生成固定资产折旧凭证前应当确保固定资产卡片内容准确无误。"));
}

bool CDepreciationDlg::FillLines() {
    try {
        if (!ConfirmAnotherRun()) return false;
        FillCardLines();
    } catch (const platform::db::DbException& error) {
        platform::app::Message(platform::db::EngineErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CDepreciationDlg::ConfirmAnotherRun() {
    // A month's depreciation is charged once; its voucher is known by the memo of its lines.
    const QString month = GetHeader().TT;
    platform::db::PreparedStatement earlier(
        m_db, QStringLiteral("Select Count(*) From P0 Where TT=? And MRY=?"));
    earlier.BindText(1, month);
    earlier.BindText(2, QStringLiteral("计提%1月折旧").arg(month));
    if (!earlier.Step() || earlier.GetLong(0) == 0) return true;
    return platform::app::Message(
               QStringLiteral("%1月已生成过折旧凭证，还要再生成一张吗？").arg(month), QString(),
               platform::app::MB_YESNO | platform::app::MB_DEFBUTTON2,
               platform::app::MB_ICONQUESTION) == platform::app::IDYES;
}

QString CDepreciationDlg::NoLinesReason() const {
    // Enough lines to see the pattern; a long list of cards would not fit the box.
    constexpr int kShown = 10;
    QStringList shown = m_reasons.mid(0, kShown);
    if (m_reasons.size() > kShown) shown << QStringLiteral("……");
    return shown.join(u'\n');
}

void CDepreciationDlg::FillCardLines() {
    m_reasons.clear();
    // Every card is read before the first balance query.
    std::vector<CardRow> cards;
    {
        platform::db::PreparedStatement select(
            m_db, QStringLiteral("select zy,uy,zt,Rtrim(kno),Rtrim(k),Rtrim(bt),Rtrim(mo),"
                                 "Rtrim(zo) from ast"));
        while (select.Step())
            cards.push_back({select.GetDouble(0), select.GetDouble(1), select.GetDouble(2),
                             select.GetText(3), select.GetText(5), select.GetText(6),
                             select.GetText(7), TextToInt(select.GetText(4))});
    }
    const QString month = GetHeader().TT;
    const QString memo = QStringLiteral("计提%1月折旧").arg(month);
    const int Yc = AfxGetApp() ? AfxGetApp()->GetSession().GetYear() : 0;
    const int Mc = TextToInt(month);
    platform::db::PreparedStatement balance(
        m_db, QStringLiteral("select iif(Count(*)>0,sum(f*my),0) from p0 where kno=? and TT<=? "
                             "And ") +
                  PostedSql());
    auto posted = [&](const QString& account) {
        balance.BindText(1, account);
        balance.BindText(2, month);
        const double value = balance.Step() ? balance.GetDouble(0) : 0;
        balance.Reset();
        return value;
    };
    if (cards.empty()) m_reasons << QStringLiteral("没有固定资产卡片。");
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
            GetLines().Add({memo, card.zo, 1, amount, 0, QString()});
            GetLines().Add({memo, card.mo, -1, amount, 0, QString()});
            continue;
        }
        const QString prefix = QStringLiteral("卡片%1：").arg(card.kno);
        if (V < 0.000001) {
            m_reasons << prefix +
                             QStringLiteral("科目%1到%2月没有已记账的原值。").arg(card.kno, month);
        } else if (12 * (Yc - Ys) + Mc - Ms + 1 <= 0) {
            m_reasons << prefix + QStringLiteral("购建年月%1之后才开始计提折旧。").arg(card.bt);
        } else if (due >= 0.01) {
            m_reasons << prefix + QStringLiteral("已提足折旧（原值减残值减累计折旧已无余额）。");
        } else {
            m_reasons << prefix + QStringLiteral(
                                      "本期折旧额为零（使用年限或总工作量已满、折旧计提期为零，"
                                      "或折旧方法不正确）。");
        }
    }
}

void InstallDepreciation() {
    GetSettingsDialogs().depreciation = [](platform::db::Database& database, const QString& month) {
        CDepreciationDlg dialog(database, month);
        dialog.DoModal();
    };
}

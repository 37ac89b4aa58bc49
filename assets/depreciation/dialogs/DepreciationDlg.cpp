/*
 * Fills a voucher with the month's depreciation and leaves merging and storing to the base dialog.
 * FillLines first asks about a repeated run, then collects lines and reasons together; a refusal
 * or an engine error ends it with false.
 */
#include "assets/depreciation/dialogs/DepreciationDlg.h"

#include "assets/depreciation/DepreciationRun.h"
#include "platform/app/Message.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/app/SystemApp.h"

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
        // Asked inside the try block, because the check itself reads the database and can throw.
        if (!ConfirmAnotherRun()) return false;
        FillCardLines();
    } catch (const platform::db::DbException& error) {
        platform::app::Message(platform::db::EngineErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }
    return true;
}

// No is the default button, so a hasty Enter does not make a second voucher.
bool CDepreciationDlg::ConfirmAnotherRun() {
    const QString month = GetHeader().TT;
    if (!DepreciationCharged(month, m_db)) return true;
    return platform::app::Message(
               QStringLiteral("%1月已生成过折旧凭证，还要再生成一张吗？").arg(month), QString(),
               platform::app::MB_YESNO | platform::app::MB_DEFBUTTON2,
               platform::app::MB_ICONQUESTION) == platform::app::IDYES;
}

// Extends the base key by the memo MRY, so lines equal for the base still stay apart when their
// memos differ.
QString CDepreciationDlg::MergeKey(const VoucherLineRecord& line) const {
    return CMakeVoucherDlg::MergeKey(line) + u'\n' + line.MRY;
}

void CDepreciationDlg::FillCardLines() {
    // Cleared first, or a second fill would show the earlier reasons again.
    m_reasons.clear();
    CollectDepreciationLines(GetHeader().TT, AfxGetApp() ? AfxGetApp()->GetSession().GetYear() : 0,
                             m_db, GetLines(), m_reasons);
}

void InstallDepreciation() {
    GetSettingsDialogs().depreciation = [](platform::db::Database& database, const QString& month) {
        CDepreciationDlg dialog(database, month);
        dialog.DoModal();
    };
}

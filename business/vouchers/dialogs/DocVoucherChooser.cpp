/*
 * Lets the user pick what a voucher is made from and hands the choice to the builder it derives
 * from. Build sends each kind to the goods documents, the cost sheet or the settlements; the
 * matching Choose method shows the dialog and sets the source key, and the key then goes to
 * BuildFromDocuments or BuildFromCostMonth. Those run the builder's method and pass its answer
 * through Said, which shows a refusal.
 */
#include "business/vouchers/dialogs/DocVoucherChooser.h"

#include "business/choosers/CostSheetListDlg.h"
#include "business/choosers/GoodsDocListDlg.h"
#include "business/choosers/SettlementListDlg.h"
#include "business/documents/CostSheets.h"
#include "core/data/ParamRow.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/DataFileSession.h"

using platform::db::Database;

namespace {

constexpr int kFilterGroup = 9000;

// The filters a document chooser last closed with, kept as ordered list `list` of group 9000.
QStringList StoredFilters(const CParamRow& params, int list) {
    CTextArray stored;
    params.ReadOrderedList(kFilterGroup, list, 0, stored);
    QStringList filters;
    for (int i = 0; i < stored.GetSize(); ++i) filters << stored[i];
    return filters;
}

// Shows the chooser; after OK keeps its filters as list `list` and gives the chosen document
// numbers one after another (six characters each). False when the chooser was cancelled.
template <class Chooser>
bool ChooseDocuments(Chooser& chooser, const CParamRow& params, int list, Database* database,
                     QString& chosen) {
    if (chooser.DoModal() != platform::app::IDOK) return false;
    CTextArray filters;
    for (const QString& text : chooser.GetFilters()) filters.Add(text);
    // The old list is removed first, so that none of its entries can stay beside the new ones.
    params.DeleteOrderedList(kFilterGroup, list, 0);
    params.WriteOrderedList(kFilterGroup, list, 0, filters, database);
    chosen = chooser.GetResult();
    return true;
}

}  // namespace

CDocVoucherChooser::CDocVoucherChooser(CVoucherGenerator* generator, Database* database)
    : CDocVoucherBuilder(generator, database, SessionOf(*database).year) {
    // BuildLines hands this check to the Load of the settings, so here the ledger file has to open
    // as a year file.
    SetYearFileCheck([](const QString& path) {
        return CDataFileSession::OpensAsYearFile(path, QStringLiteral("101"));
    });
}

int CDocVoucherChooser::Said(int answer) const {
    // A 0 without a refusal text, as for a kind that takes no documents, stays silent.
    if (answer == 0 && !Refusal().isEmpty())
        platform::app::Message(Refusal(), {}, platform::app::MB_OK, platform::app::MB_ICONSTOP);
    return answer;
}

// Hides the builder's method, which is not virtual: calls within this class show the refusal, a
// call through a CDocVoucherBuilder reference does not.
int CDocVoucherChooser::BuildFromDocuments(int kind, const QStringList& numbers) {
    return Said(CDocVoucherBuilder::BuildFromDocuments(kind, numbers));
}

int CDocVoucherChooser::BuildFromCostMonth(int kind, int month) {
    return Said(CDocVoucherBuilder::BuildFromCostMonth(kind, month));
}

int CDocVoucherChooser::Build(int kind) {
    switch (kind) {
        case 0:
        case 5:
        case 6:
            return BuildFromGoodsDocuments(kind);
        case 1:
        case 2:
        case 3:
        case 4:
            return BuildFromCostSheet(kind);
        case 7:
        case 8:
            return BuildFromSettlements(kind);
        default:
            return 0;
    }
}

int CDocVoucherChooser::BuildFromCostSheet(int kind) {
    if (kind < 1 || kind > 4) return 0;
    if (!ChooseCostMonth(kind)) return 0;
    // The key "08" gives 8, as toInt reads base 10 whatever the leading zero, and the builder
    // writes it as "08" again.
    return BuildFromCostMonth(kind, GetSourceKey().toInt());
}

int CDocVoucherChooser::ChooseCostMonth(int kind) {
    const int last = LastCostSheetMonth(*DataSet());
    if (last > 12) return 0;
    CCostSheetListDlg chooser(last, QStringLiteral("出库成本计算表"), 659, DataSet());
    chooser.SetKindToCheck(kind);
    if (chooser.DoModal() != platform::app::IDOK) return 0;
    SetSourceKey(QStringLiteral("%1").arg(chooser.GetMonth(), 2, 10, QLatin1Char('0')));
    return 1;
}

int CDocVoucherChooser::BuildFromGoodsDocuments(int kind) {
    if (kind != 0 && kind != 5 && kind != 6) return 0;
    if (!ChooseGoodsDocuments(kind)) return 0;
    return BuildFromDocuments(kind, SourceNumbers());
}

int CDocVoucherChooser::ChooseGoodsDocuments(int kind) {
    // Kinds 0, 5 and 6 share this list, so the filters left by one are offered to the next.
    constexpr int kFilterList = 150;
    CParamRow params(DataSet());
    QStringList filters = StoredFilters(params, kFilterList);
    // A stored list of another length than seven does not fit the dialog. Its first entry is kept,
    // the month becomes the default one and the rest is reset; for an empty list value(0) gives an
    // empty string.
    if (filters.size() != 7)
        filters = {filters.value(0), DefaultMonth(),      QString(),          QString(),
                   QString(),        QStringLiteral("0"), QStringLiteral("0")};
    const int mode = ModeOfKind(kind);
    const QString title = mode == 0   ? QStringLiteral("购货单")
                          : mode == 1 ? QStringLiteral("销货单")
                                      : QStringLiteral("存货损溢单");
    const unsigned icon = mode == 0 ? 653 : mode == 1 ? 654 : 657;
    CGoodsDocListDlg chooser(mode, filters, title, icon, DataSet());
    QString chosen;
    if (!ChooseDocuments(chooser, params, kFilterList, DataSet(), chosen)) return 0;
    // Set only after OK, so a cancelled dialog leaves the earlier key in place.
    SetSourceKey(chosen);
    return 1;
}

int CDocVoucherChooser::BuildFromSettlements(int kind) {
    if (kind != 7 && kind != 8) return 0;
    if (!ChooseSettlements(kind)) return 0;
    return BuildFromDocuments(kind, SourceNumbers());
}

int CDocVoucherChooser::ChooseSettlements(int kind) {
    // Kept apart from the list of the goods documents: five filters are expected here and seven
    // there, so with a shared list each chooser would discard what the other stored.
    constexpr int kFilterList = 160;
    CParamRow params(DataSet());
    QStringList filters = StoredFilters(params, kFilterList);
    if (filters.size() != 5)
        filters = {filters.value(0), DefaultMonth(), QString(), QString(), QStringLiteral("0")};
    const bool payments = kind == 7;
    CSettlementListDlg chooser(
        ModeOfKind(kind), filters,
        payments ? QStringLiteral("应付账款结算单") : QStringLiteral("应收账款结算单"),
        payments ? 315 : 643, DataSet());
    QString chosen;
    if (!ChooseDocuments(chooser, params, kFilterList, DataSet(), chosen)) return 0;
    SetSourceKey(chosen);
    return 1;
}

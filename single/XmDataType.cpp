/*
 * Ties the single-entry tables into the year data files. Initialize registers the templates and
 * fetch functions, and the other methods answer requests about the tables. For a new year,
 * GetTableGroups publishes numbered groups and CopyTableGroup receives such a number in two parts,
 * so the two lists must agree. A change of period dates passes CanChangePeriodDates, which may
 * refuse it, while ChangePeriodDates applies the change without repeating that check.
 */
#include "single/XmDataType.h"

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "ledger/carryforward/CarryForward.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"
#include "shell/yearfiles/CarryForward.h"
#include "single/carried/CarryOpenItems.h"
#include "single/fetch/XmFetch.h"
#include "single/schema/XmSchema.h"

void CXmDataType::Initialize() {
    m_moduleNo = 2;
    m_resourceId = 310;
    m_tabLabel = QStringLiteral("单式账");
    RegisterTemplates();
    RegisterXmFetchFunctions(this);
    CFormDataType::Initialize();
}

void CXmDataType::CreateTables(platform::db::Database& database) {
    CreateSingleEntryTables(database);
}

// Tables and columns are filled in pairs: the entry at one position in `tables` belongs with the
// entry at the same position in `columns`. A key kind not named here adds nothing.
void CXmDataType::GetKeyReferences(const QString& keyKind, CTextArray& tables,
                                   CTextArray& columns) {
    if (keyKind == u"OPR") {
        tables.Add(QStringLiteral("PX"));
        columns.Add(QStringLiteral("opno"));
    } else if (keyKind == u"XM") {
        // The carried open items name their account: a renumbered account takes them along, and
        // an account that still has them is in use.
        tables.Add(QStringLiteral("PXWD"));
        columns.Add(QStringLiteral("KNO"));
    }
}

void CXmDataType::GetTableGroups(CLongArray& numbers, CTextArray& names, CTextArray& tableLists) {
    static const struct {
        int number;
        const char16_t* name;
        const char16_t* tables;
    } groups[] = {{100, u"外币科目", u"Wbt"},
                  {101, u"外币汇率", u"Wbr"},
                  {0, u"单式账科目", u"XM"},
                  {1, u"单式账账簿余额", u"PX"}};
    // The three arrays grow together, so one index describes one group. A number added here needs
    // its case in CopyTableGroup, or the group is offered but nothing is copied.
    for (const auto& group : groups) {
        numbers.Add(group.number);
        names.Add(QString::fromUtf16(group.name));
        tableLists.Add(QString::fromUtf16(group.tables));
    }
}

void CXmDataType::CopyTableGroup(int hundreds, int rest, platform::db::Database& source,
                                 platform::db::Database& target, QWidget* status) {
    const auto progress = CarryForwardStatus(status);
    // Puts the group number together again: hundreds 1 and rest 1 give 101, the exchange rates,
    // while hundreds 0 and rest 1 give 1, the balances.
    switch (hundreds * 100 + rest) {
        case 0:
            CarryForwardChart(0, source, target, progress);
            break;
        case 1: {
            // The balances and the items the old year leaves open go together, or neither.
            platform::db::Transaction group(target);
            CarryForwardLedgerBalances(0, source, target, progress);
            CarryForwardOpenItems(source, target, progress);
            group.Commit();
            break;
        }
        case 100:
            CarryForwardTableRows(source, target, QStringLiteral("Wbt"), {QStringLiteral("WNo")},
                                  progress);
            break;
        case 101:
            CarryForwardExchangeRates(source, target, progress);
            break;
        default:
            break;
    }
}

bool CXmDataType::CanChangePeriodDates(int /*month*/, const QString& newDate,
                                       const QString& oldDate) {
    platform::db::Database* database = GetDataFileDatabase();
    // With no data file open there are no entry rows to protect, so the change is allowed.
    if (!database) return true;
    const QString refusal = SingleEntryPeriodDatesRefusal(*database, newDate, oldDate);
    // An empty text means no objection; otherwise the text is shown as the reason and the change
    // is refused.
    if (refusal.isEmpty()) return true;
    platform::app::Message(refusal);
    return false;
}

void CXmDataType::ChangePeriodDates(int month, const QString& newDate, const QString& /*oldDate*/) {
    if (platform::db::Database* database = GetDataFileDatabase())
        ChangeSingleEntryPeriodDates(*database, month, newDate);
}

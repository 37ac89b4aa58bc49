/*
 * Stores the module bar's layout as text in two rows of one parameter group and reads the geometry
 * back. Both writers replace their whole row through ReplaceRow. The order width, height, dock bar
 * id must stay the same in WriteModuleBarPlacement and ReadModuleBarPlacement.
 */
#include "shell/mainframe/ModuleBarState.h"

#include "core/data/ParamRow.h"
#include "core/text/ScanInt.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

using platform::db::Database;

namespace {

// Deletes the row and inserts it anew, both or neither.
void ReplaceRow(Database& params, int csN, const QString& name, const QString& value) {
    platform::db::Transaction transaction(params);
    const CParamRow rows(&params);
    rows.DeleteParam(kModuleBarGroup, csN);
    CParamRow row;
    row.Set(kModuleBarGroup, csN, name, value);
    rows.InsertParam(row, &params, Database::FailOnError);
    transaction.Commit();
}

// From one sixth up to (not including) five sixths of the extent.
bool InMiddleThirds(int value, int extent) {
    // Integer arithmetic: an extent of 1200 accepts 200 to 999, an extent of 0 accepts nothing.
    return value >= extent / 6 && value < extent * 5 / 6;
}

}  // namespace

std::optional<ModuleBarPlacement> ReadModuleBarPlacement(Database& params,
                                                         const QSize& clientArea) {
    CParamRow row;
    // Any result but 1 means no stored placement; a row with unreadable text still yields the
    // default size.
    if (CParamRow().ReadParam(kModuleBarGroup, kModuleBarGeometryRow, row, &params) != 1)
        return std::nullopt;
    ModuleBarPlacement placement;
    int width = placement.size.width();
    int height = placement.size.height();
    int dockBarId = placement.dockBarId;
    const QByteArray value = row.CsVal.toLatin1();
    const std::string_view text(value.constData(), std::size_t(value.size()));
    std::size_t pos = 0;
    // "%d%d%d": reading stops at the first field that is not a number.
    (void)(ScanInt(text, pos, 0, width) && ScanInt(text, pos, 0, height) &&
           ScanInt(text, pos, 0, dockBarId));
    // Width and height stand or fall together: in a 1200 × 900 area, 300 × 100 fails on its height
    // (150 to 749), so 250 × 150 stays. The dock bar id is taken over either way.
    if (InMiddleThirds(width, clientArea.width()) && InMiddleThirds(height, clientArea.height()))
        placement.size = QSize(width, height);
    placement.dockBarId = dockBarId & 0xE81F;
    return placement;
}

void WriteModuleBarPlacement(Database& params, const QSize& size, int dockBarId) {
    ReplaceRow(params, kModuleBarGeometryRow, QString(),
               QStringLiteral("%1 %2 %3").arg(size.width()).arg(size.height()).arg(dockBarId));
}

void WriteSelectedModuleTab(Database& params, int tab, int tabCount) {
    if (tab < 0 || tab >= tabCount) tab = 0;
    ReplaceRow(params, kModuleBarTabRow, QStringLiteral("初始模块标签索引"), QString::number(tab));
}

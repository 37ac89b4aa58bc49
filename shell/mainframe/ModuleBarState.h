#pragma once
// What the main frame keeps of its module bar between runs, in SysCsTab group 1201 of the
// parameter database: row -1 the bar's size and dock bar ("%d %d %d"), row -2 the selected tab.

#include <QSize>
#include <optional>

#include "ui/frames/CQvBar.h"

namespace platform::db {
class Database;
}

constexpr int kModuleBarGroup = 1201;
constexpr int kModuleBarGeometryRow = -1;
constexpr int kModuleBarTabRow = -2;

struct ModuleBarPlacement {
    QSize size{250, 150};
    int dockBarId = CQvBar::kDockLeft;
};

// Row (1201, -1) as a newly opened year data file restores it: width, height and dock bar read
// as "%d%d%d" (what cannot be read keeps its default); a size whose point does not lie in the
// middle two thirds of the frame's client area falls back to 250 × 150; the dock bar id is
// masked with 0xE81F. Nothing without the row.
std::optional<ModuleBarPlacement> ReadModuleBarPlacement(platform::db::Database& params,
                                                         const QSize& clientArea);
// Replaces row (1201, -1).
void WriteModuleBarPlacement(platform::db::Database& params, const QSize& size, int dockBarId);
// Replaces row (1201, -2) "初始模块标签索引" with the tab; a tab that names none of tabCount
// tabs is stored as 0.
void WriteSelectedModuleTab(platform::db::Database& params, int tab, int tabCount);

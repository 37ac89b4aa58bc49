#pragma once
// A grid view over rows held in memory: two head-note rows of different lengths (3 cells and 1),
// five columns (the third a NUMBER column) and one foot-note row of two cells. It draws every
// cell's text in its box, counts reads of cells that do not exist and can refuse editing cells.
// As the module views do, it keeps its editing keys from the shortcuts of a window's menus.

#include <QKeyEvent>
#include <QPainter>
#include <functional>
#include <vector>

#include "forms/view/CQvFormView.h"

// Serves a form view with cell texts from three public tables that a test fills or changes
// directly. SetupLayout gives the base view the row count, margins, column widths and note cell
// positions; afterwards GetCellText and SetCellText reach the tables through Cell, which picks the
// table by region name and checks the bounds. DrawNote reads through GetCellText too, so a note
// cell without a text shows up in missingReads as well. The hooks editable, editingAllowed and
// linesPerPage change the view's answers without a further subclass.
class GridTestView : public CQvFormView {
public:
    static constexpr int kColumns = 5;

    explicit GridTestView(int rowCount = 10) {
        for (int r = 0; r < rowCount; ++r) rows.push_back(Row(r));
        head = {
            {QStringLiteral("单位：测试"), QStringLiteral("2007年3月"), QStringLiteral("第1页")},
            {QStringLiteral("摘要说明")}};
        foot = {{QStringLiteral("制表人"), QStringLiteral("审核人")}};
        resize(900, 600);
    }

    // Row(0) gives r0c0, r0c1, 1, r0c3, r0c4: the NUMBER column holds the row number counted from
    // 1, the others their own position.
    static QStringList Row(int r) {
        QStringList row;
        for (int c = 0; c < kColumns; ++c)
            row << (c == 2 ? QString::number(r + 1) : QStringLiteral("r%1c%2").arg(r).arg(c));
        return row;
    }

    void SetupLayout() override {
        m_margins[0] = 10;
        m_margins[1] = 10;
        m_margins[2] = 10;
        m_margins[3] = 20;
        m_bHeadLine = true;
        ResetLayout(int(rows.size()), 1, 1, 2, 1);
        SetColumnWidths({10, 8, 12, 8, 10});
        // The pairs in each note row match the texts the constructor puts there: three and one in
        // HEAD, two in FOOT.
        SetNoteCells(QStringLiteral("HEAD"), 0, {{0, 10}, {450, 8}, {800, 8}});
        SetNoteCells(QStringLiteral("HEAD"), 1, {{0, 10}});
        SetNoteCells(QStringLiteral("FOOT"), 0, {{0, 10}, {600, 10}});
    }

    // The pointer leads into the table itself, so it must not be kept across InsertRows or
    // MoveRows. An unknown region or a position outside the table gives null.
    QString* Cell(int row, int column, const QString& region) {
        std::vector<QStringList>* table = region == QLatin1String("TEXT")   ? &rows
                                          : region == QLatin1String("HEAD") ? &head
                                          : region == QLatin1String("FOOT") ? &foot
                                                                            : nullptr;
        // The row is checked before its length is read. The column limit is that row's own length:
        // HEAD row 0 has a column 2, HEAD row 1 does not.
        if (!table || row < 0 || row >= int(table->size()) || column < 0 ||
            column >= (*table)[row].size())
            return nullptr;
        return &(*table)[row][column];
    }

    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& editWidth, int& decimals, int) override {
        const QString* cell = Cell(row, column, region);
        if (!cell) ++missingReads;
        text = cell ? *cell : QString();
        // Column 2 counts as a number in TEXT alone; the third head note stays a STRING.
        const bool number = region == QLatin1String("TEXT") && column == 2;
        type = number ? QStringLiteral("NUMBER") : QStringLiteral("STRING");
        editWidth = number ? 12 : 20;
        decimals = number ? 2 : 0;
    }
    void SetCellText(int row, int column, const QString& region, const QString& text) override {
        // A write to a cell that does not exist is dropped and does not count in missingReads.
        if (QString* cell = Cell(row, column, region)) *cell = text;
    }
    bool CanEditCell(int row, int column, const QString& region) override {
        // With no function set, editing is refused nowhere; calling an empty std::function would
        // throw.
        return !editable || editable(row, column, region);
    }
    void InsertRows(int count) override {
        for (int i = 0; i < count; ++i) rows.push_back(QStringList(kColumns, QString()));
        // A negative count takes rows off the end, stopping at an empty table: -2 on ten rows
        // leaves eight.
        for (int i = 0; i < -count && !rows.empty(); ++i) rows.pop_back();
    }
    void MoveRows(int from, int to, int count) override {
        // Going from the last row up keeps a row from being overwritten before it is copied: from
        // 1, to 3, count 2 copies 3 to 5, 2 to 4, 1 to 3, then blanks 1 and 2. The table is not
        // grown here, so row to + count must already exist.
        for (int r = to; r >= from; --r) rows[r + count] = rows[r];
        for (int r = from; r < from + count; ++r) rows[r] = QStringList(kColumns, QString());
    }
    bool IsEditingAllowed() override { return editingAllowed; }
    int GetLinesPerPage(bool printing) override {
        // A negative linesPerPage leaves the answer to the base view, as printing does whatever
        // the value; 0 is taken as set.
        return linesPerPage >= 0 && !printing ? linesPerPage
                                              : CQvFormView::GetLinesPerPage(printing);
    }
    void DrawNote(FormDC& dc, int row, int column, const QString& region) override {
        QString text, type;
        int width = 0, decimals = 0;
        GetCellText(row, column, region, text, type, width, decimals, 0);
        QPainter& p = *dc.painter;
        p.setFont(GetRegionFont(region, dc.printing));
        p.setPen(Qt::black);
        const QRect box = GetCellRect(row, column, region, dc);
        // The text starts at the column's x, not at the box's left edge, so the width is measured
        // from there to keep the right edge at the box's.
        p.drawText(QRect(GetColumnX(column, dc.printing, region, row), box.top(),
                         box.right() - GetColumnX(column, dc.printing, region, row), box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Accepting the override makes Qt send Delete to the view as an ordinary key press
            // instead of triggering a shortcut. With a modifier, such as Shift, the key goes to
            // the base view.
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                event->accept();
                return true;
            }
        }
        return CQvFormView::event(event);
    }

    std::vector<QStringList> rows;
    std::vector<QStringList> head;
    std::vector<QStringList> foot;
    std::function<bool(int, int, const QString&)> editable;
    bool editingAllowed = true;
    int linesPerPage = -1;
    int missingReads = 0;
};

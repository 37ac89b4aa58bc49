/*
 * Adapts a list control to the interface that list printing reads, asking the control anew on each
 * call and keeping no copy. The control is held by reference and must outlive the source.
 */
#include "ui/print/ListPrintSource.h"

#include <QAbstractItemModel>
#include <QTreeView>

#include "ui/lists/ListControl.h"

ListPrintSource::~ListPrintSource() = default;

bool ListControlPrintSource::GetColumn(int column, int& alignment, int& width,
                                       QString& heading) const {
    if (column < 0 || column >= m_list.GetColumnCount()) return false;
    // The report view's header carries the alignment each column was inserted with.
    const Qt::Alignment align = m_list.ReportView()
                                    ->model()
                                    ->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)
                                    .value<Qt::Alignment>();
    // The flags are tested bit by bit because they may also carry a vertical part: AlignCenter
    // includes AlignHCenter and gives kCentre. A header without alignment data yields no flags and
    // falls through to kLeft.
    if (align & Qt::AlignRight) {
        alignment = kRight;
    } else if (align & Qt::AlignHCenter) {
        alignment = kCentre;
    } else {
        alignment = kLeft;
    }
    width = m_list.GetColumnWidth(column);
    heading = m_list.GetColumnName(column);
    return true;
}

int ListControlPrintSource::GetItemCount() const {
    return m_list.GetItemCount();
}

QString ListControlPrintSource::GetItemText(int item, int column) const {
    return m_list.GetItemText(item, column);
}

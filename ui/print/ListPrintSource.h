#pragma once
// What list printing reads from a list: its columns in order (alignment, width on screen in
// pixels, heading) and the text of every item in every column. ListControlPrintSource reads them
// from the list control the list bases stand on.

#include <QString>

namespace ui {
class ListControl;
}

class ListPrintSource {
public:
    // Column alignments, as a list column's format gives them.
    enum Alignment { kLeft = 0, kRight = 1, kCentre = 2 };

    virtual ~ListPrintSource();

    // Column `column`; false when the list has no such column.
    virtual bool GetColumn(int column, int& alignment, int& width, QString& heading) const = 0;
    virtual int GetItemCount() const = 0;
    virtual QString GetItemText(int item, int column) const = 0;
};

// The declared columns of a list control (widths as its report view shows them, the alignment
// each column was inserted with) and its rows.
class ListControlPrintSource : public ListPrintSource {
public:
    explicit ListControlPrintSource(const ui::ListControl& list) : m_list(list) {}

    bool GetColumn(int column, int& alignment, int& width, QString& heading) const override;
    int GetItemCount() const override;
    QString GetItemText(int item, int column) const override;

private:
    const ui::ListControl& m_list;
};

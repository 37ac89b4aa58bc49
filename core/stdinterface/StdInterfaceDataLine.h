#pragma once
// A line of a section's data file as the export writes it, made through the section's layout
// (StdInterfaceLayout.h): one value per column, given by the column's field, joined with tabs in
// the layout's order, each amount and figure with the decimals of its kind. The index's "字段="
// lines come from the same layout (FieldLines), so every value stands under the name of the field
// it was given for, whatever the order of the table.
//
//   StdInterfaceDataLineOf<VoucherField, VoucherWrittenField> out(layout);  // once per file
//   out.Text(VoucherField::kNumber, header.CER);
//   out.Number(VoucherField::kDebit, line.MY);                 // "300.00"
//   out.Text(VoucherWrittenField::kPreparer, header.OPP);
//   …                                                          // every column once
//   file.WriteLine(out.Take());
//
// A column given no value or two, or a text for a column of amounts or figures and a number for
// any other, is the export's own fault: the program stops (qFatal) at the first line so written,
// and every test that writes the file finds it. A layout with an unnamed written column cannot
// write through it.

#include <QString>
#include <utility>
#include <vector>

#include "core/stdinterface/StdInterfaceLayout.h"

class StdInterfaceDataLine {
public:
    // The layout must outlive the line.
    explicit StdInterfaceDataLine(const StdInterfaceLayout& layout);

    // The value of the column at `column` of the layout's Fields(); inline, as they are called
    // for every column of every line written.
    void Text(int column, QString text) { Give(column, false) = std::move(text); }
    void Number(int column, double value) {
        Give(column, true) = QString::number(value, 'f', m_decimals[size_t(column)]);
    }
    // The line (without its end) with every column given; the next line starts empty.
    QString Take();

private:
    QString& Give(int column, bool number) {
        const size_t at = size_t(column);
        if ((m_decimals[at] >= 0) != number || m_given[at]) Refuse(column, number);
        m_given[at] = 1;
        ++m_givenCount;
        return m_values[at];
    }
    [[noreturn]] void Refuse(int column, bool number) const;

    const StdInterfaceLayout& m_layout;
    std::vector<int> m_decimals;  // by column, of an amount or figure; -1 for any other
    std::vector<QString> m_values;
    std::vector<char> m_given;
    int m_givenCount = 0;
};

template <typename Field, typename Written>
class StdInterfaceDataLineOf {
public:
    explicit StdInterfaceDataLineOf(const StdInterfaceLayoutOf<Field, Written>& layout)
        : m_layout(layout), m_line(layout) {}

    void Text(Field field, QString text) { m_line.Text(Column(field), std::move(text)); }
    void Text(Written field, QString text) { m_line.Text(Column(field), std::move(text)); }
    void Number(Field field, double value) { m_line.Number(Column(field), value); }
    void Number(Written field, double value) { m_line.Number(Column(field), value); }
    QString Take() { return m_line.Take(); }

private:
    int Column(Field field) const { return m_layout.ReadColumn(int(field)); }
    int Column(Written field) const { return m_layout.WrittenColumn(int(field)); }

    const StdInterfaceLayoutOf<Field, Written>& m_layout;
    StdInterfaceDataLine m_line;
};

#pragma once
// A number of the business data file as every reader of its documents takes it. The file is
// another program's, and SQLite keeps whatever that program put into a column declared DOUBLE:
// an integer or a real (an overflowing text such as "1e999" is stored as an infinite real), a
// text, a blob or nothing at all. SQLite's own reading of such a value as a number takes what
// it can from the front of a text and gives 0 for the rest ("+-500" and "abc" both read as 0),
// so a voucher added up that way would mark its documents booked without their amounts. Here a
// value is a number only when it is wholly one and finite; the check of the documents and the
// builder of their voucher read through this one function, so that what the check lets through
// is what the voucher adds up:
//   - an integer is its number; a real is its number when finite (never an infinity);
//   - a text is a number when it is wholly one, blanks around it allowed ("700", "+12", "-500",
//     " 12.5 ", "1.5e3"); a sign after a sign ("+-500"), a word ("nan", "inf", "abc"), an
//     overflow ("1e999"), full-width digits ("１２") or anything after the number ("500元") is
//     no number;
//   - a blob is no number;
//   - NULL and a text of blanks are empty.
//
//   PreparedStatement rows(data, "Select " + DataFileNumberColumns("My") + " From P3 ...");
//   while (rows.Step()) {
//       const DataFileNumber my = ReadDataFileNumber(rows, 0);
//       if (my.state == DataFileNumber::kNotNumber) refuse();
//   }

#include <QString>

namespace platform::db {
class PreparedStatement;
}

struct DataFileNumber {
    enum State { kNumber, kEmpty, kNotNumber };
    State state = kEmpty;
    // The number; 0 when the value is empty or no number.
    double value = 0;
};

// The two columns ReadDataFileNumber reads for one number column, in the select list of a
// query: its type, then its value ("typeof(My),My").
QString DataFileNumberColumns(const QString& column);

// The number whose two columns (DataFileNumberColumns) start at `column` of the current row.
DataFileNumber ReadDataFileNumber(const platform::db::PreparedStatement& row, int column);

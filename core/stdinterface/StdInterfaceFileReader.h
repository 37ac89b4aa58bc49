#pragma once
// A data file of the standard interface read whole and checked before any of it is imported:
// GBK text (UTF-16, UTF-8 and binary data refused), no line longer than kMaxDataLineBytes, every
// line that is not blank holding exactly the fields the index describes. Line ends are CR LF, LF
// or a lone CR; blank lines are skipped but counted, so that a line's number is the one an editor
// shows. The importers then read each field through the checked readers below, which refuse a
// field that is not what its column holds. Every refusal throws StdInterfaceFault naming the
// file, the line and the field.
//
//   StdInterfaceFileReader file(path, StdInterfaceFieldNames(section, fieldCount));
//   if (!file.Read()) return;                              // the file cannot be opened
//   for (const StdInterfaceLine& line : file.Lines()) {
//       const int month = file.Integer(line, at[kMonth], 1, 12, QStringLiteral("不是1至12的月份"));
//       const double debit = file.Amount(line, at[kDebit], 2);
//   }

#include <QString>
#include <QStringList>
#include <vector>

// Far above any record of the format; a longer line is damage, not data.
inline constexpr int kMaxDataLineBytes = 16384;
// Amounts, quantities and foreign amounts hold at most this many integer digits.
inline constexpr int kMaxAmountIntegerDigits = 13;

// The name of each position among the first `fieldCount` "字段=" lines of the section ("name,
// position,kind"); a position no line names is called "第n个字段" (n from 1).
QStringList StdInterfaceFieldNames(const QString& section, int fieldCount);

// TRUE for eight digits of a real day (yyyymmdd).
bool IsStdInterfaceDate(const QString& text);

struct StdInterfaceLine {
    int number = 0;  // from 1, blank lines counted
    QStringList fields;
};

class StdInterfaceFileReader {
public:
    // The field names give the number of fields of a line and the names the refusals show.
    StdInterfaceFileReader(const QString& path, const QStringList& fieldNames);

    // Reads and checks the whole file; FALSE when it cannot be opened. Throws StdInterfaceFault.
    bool Read();
    // The lines that are not blank, in file order.
    const std::vector<StdInterfaceLine>& Lines() const { return m_lines; }
    // The file's name without its folder, as the refusals name it.
    const QString& Name() const { return m_name; }
    // The name of a field position.
    QString FieldName(int position) const;

    // The field at a position trimmed of blanks, TABs and line ends; empty for position -1.
    QString Text(const StdInterfaceLine& line, int position) const;
    // Throws the refusal of the field at the position, showing its text.
    [[noreturn]] void Refuse(const StdInterfaceLine& line, int position,
                             const QString& problem) const;

    // A number text of at most 13 integer digits and `decimals` decimals ("1,234.00", "1e308" and
    // "nan" are refused); 0 for position -1 and for an empty field.
    double Amount(const StdInterfaceLine& line, int position, int decimals) const;
    // Decimal digits only, with a value from `low` to `high`; `fallback` for position -1 or an
    // empty field when `emptyAllowed`.
    int Integer(const StdInterfaceLine& line, int position, int low, int high,
                const QString& problem, bool emptyAllowed = false, int fallback = 0) const;
    // A date of eight digits (yyyymmdd) of a real day; empty for position -1.
    QString Date(const StdInterfaceLine& line, int position) const;

private:
    // Refuses the line from `start` to `end` of the file's bytes: too long, binary or UTF-16.
    void CheckBytes(const QByteArray& bytes, qsizetype start, qsizetype end, int number) const;
    [[noreturn]] void RefuseAt(int number, int position, const QString& problem,
                               const QString& value = QString()) const;

    QString m_path;
    QString m_name;
    QStringList m_fieldNames;
    std::vector<StdInterfaceLine> m_lines;
};

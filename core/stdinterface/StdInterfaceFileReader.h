#pragma once
// A data file of the standard interface read and checked line by line, a block of the file at a
// time, so that a file of any length takes the memory of a block: GBK text (UTF-16, UTF-8 and
// binary data refused), no line longer than kMaxDataLineBytes, every line that is not blank
// holding exactly the fields the index describes. Line ends are CR LF, LF or a lone CR; blank
// lines are skipped but counted, so that a line's number is the one an editor shows. Each line is
// handed to the importer as it is read, which reads its fields through the checked readers below;
// they refuse a field that is not what its column holds. Every refusal throws StdInterfaceFault
// naming the file, the line and the field.
//
// A file read again must read as it did: one that another program has changed in between is
// refused, so that an importer may check a file whole in one reading and store it in the next.
//
// A damaged file is named before what its lines say: once the importer refuses a line, the lines
// after it are still checked as text and handed over no more, and a damage found among them is
// the refusal; else the importer's is, when the whole file has been read.
//
//   StdInterfaceFileReader file(path, StdInterfaceFieldNames(section, fieldCount));
//   file.Read([&](const StdInterfaceLine& line) {
//       const int month = file.Integer(line, at[kMonth], 1, 12, QStringLiteral("不是1至12的月份"));
//       const double debit = file.Amount(line, at[kDebit], 2);
//   });

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Far above any record of the format; a longer line is damage, not data.
inline constexpr int kMaxDataLineBytes = 16384;
// The most fields a data line holds: every byte of the longest line a TAB.
inline constexpr int kMaxDataLineFields = kMaxDataLineBytes + 1;
// The bytes read from the file at a time; a line may begin in one block and end in the next.
inline constexpr qint64 kStdInterfaceReadBlock = 1 << 20;
// Amounts, quantities and foreign amounts hold at most this many integer digits.
inline constexpr int kMaxAmountIntegerDigits = 13;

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

    // Reads and checks the file, handing each line that is not blank to `take` in file order.
    // The file is opened as StdInterfaceOpen.h opens a file of the folder: one that is missing,
    // a link, not a regular file, or not the one checked before the import asked, is refused.
    // Throws StdInterfaceFault; what else `take` throws ends the reading at once.
    void Read(const std::function<void(const StdInterfaceLine&)>& take);
    // The field at a position of an earlier line, as Text gives it, read from the file again: an
    // importer that keeps no line shows one in a refusal. Empty when the file no longer has it.
    QString ReadText(int lineNumber, int position);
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
    // Checks the line from `start` to `end` of the bytes read, the line `number` of the file, and
    // splits it into `line`; FALSE for a blank line.
    bool CheckLine(const QByteArray& bytes, qsizetype start, qsizetype end, int number,
                   StdInterfaceLine& line) const;
    // Refuses the line from `start` to `end` of the bytes read: too long, binary or UTF-16.
    void CheckBytes(const QByteArray& bytes, qsizetype start, qsizetype end, int number) const;
    [[noreturn]] void RefuseAt(int number, int position, const QString& problem,
                               const QString& value = QString()) const;
    // The refusal of a file that does not read as it did.
    [[noreturn]] void RefuseChanged() const;

    QString m_path;
    QString m_name;
    QStringList m_fieldNames;
    bool m_utf8 = false;                 // the file as a whole reads as UTF-8 text
    std::optional<QByteArray> m_digest;  // of the bytes of the last reading of the whole file
};

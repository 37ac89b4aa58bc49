#pragma once
// What one section of the standard-interface index holds, said once for the export that writes
// it, the check that passes it before the user is asked and the import that reads it after the
// answer: the section's name and data file, its columns in the order this program writes them
// (each a name, whether the import needs it, reads it where the index gives it, or only writes
// it, and what kind of value it holds), and the least field count the import takes.
//
// The fields an import reads are the enumerators of the section's own field enum; the import
// finds their columns only through the StdInterfaceColumnsOf the check resolves from the index
// (StdInterfaceSectionCheck::Columns), so a field it reads and the layout lacks cannot be
// written, nor a field of another section. A section whose export writes its lines through the
// layout (StdInterfaceDataLine.h) names the columns it only writes by a second enum, so that
// every column has a name the export gives its value by.
//
//   enum class CurrencyField { kCode, kName, kHome, kCount };
//   using enum CurrencyField;
//   using enum StdInterfaceFieldKind;
//   const StdInterfaceLayoutOf<CurrencyField> layout(
//       u"货币", u"货币.txt", 1,
//       {{u"货币代码", kCode, StdInterfaceFieldUse::Needed, WholeNumber},
//        {u"货币名称", kName, StdInterfaceFieldUse::WhereGiven, Text},
//        {u"是否本位币", kHome, StdInterfaceFieldUse::WhereGiven, Flag},
//        {u"备注"}});                                     // written, not read
//   index += layout.FieldLines();                          // "字段数=4\n字段=货币代码,0,2\n…"
//   const StdInterfaceColumnsOf<CurrencyField> at = check.Columns(layout);
//   file.Integer(line, at[CurrencyField::kCode], 1, 9999, …);

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

enum class StdInterfaceFieldUse {
    Needed,      // read; the index must give it a column
    WhereGiven,  // read from its column where the index gives one, else a fallback stands for it
    Written,     // written by the export, not read
};

enum class StdInterfaceFieldKind {
    Text,
    WholeNumber,
    Flag,    // 0 or 1
    Amount,  // two decimals: amounts of the home currency
    Figure,  // six decimals: foreign amounts, quantities, rates and prices
    Date,    // yyyymmdd
    Code,    // an account code without separators
};

struct StdInterfaceField {
    QString name;
    StdInterfaceFieldUse use = StdInterfaceFieldUse::Written;
    StdInterfaceFieldKind kind = StdInterfaceFieldKind::Text;
    int read = -1;      // the field's enumerator for a field the import reads
    int indexKind = 2;  // the third item of its "字段=" line as the export writes it
    int written = -1;   // the field's enumerator for a field only written, where it has one
};

// The only-written fields of a section whose export does not name them.
enum class StdInterfaceNoWrittenField { kCount };

// The decimals of an amount field as the export writes it and the import takes it.
int StdInterfaceDecimals(StdInterfaceFieldKind kind);

class StdInterfaceLayout {
public:
    const QString& Section() const { return m_section; }
    // The data file the export writes; what stands under its name in a folder whose index has
    // lost the section is data the import would pass over. Empty for a section of several files.
    const QString& DataFile() const { return m_dataFile; }
    int LeastFieldCount() const { return m_leastFieldCount; }
    // Every column in the order the export writes them.
    const std::vector<StdInterfaceField>& Fields() const { return m_fields; }
    // The fields the import reads, by enumerator.
    const StdInterfaceField& ReadField(int read) const {
        return m_fields[size_t(ReadColumn(read))];
    }
    // The place in Fields() of a field the import reads, and of one only written, by enumerator.
    int ReadColumn(int read) const { return m_readColumn[size_t(read)]; }
    int WrittenColumn(int written) const { return m_writtenColumn[size_t(written)]; }
    int ReadFieldCount() const { return int(m_readColumn.size()); }
    // The names of the fields the import reads.
    QStringList ReadNames() const;
    // "字段数=n" and a "字段=name,position,kind" line per column, each ended by a line feed.
    QString FieldLines() const;

protected:
    // Refuses to start (qFatal) with a table whose read fields do not cover 0 … readCount - 1 once
    // each, or whose named written fields 0 … writtenCount - 1: the program's own table is wrong,
    // and every test that reads or writes the section finds it.
    StdInterfaceLayout(QString section, QString dataFile, int leastFieldCount,
                       std::vector<StdInterfaceField> fields, int readCount, int writtenCount);

private:
    QString m_section;
    QString m_dataFile;
    int m_leastFieldCount = 0;
    std::vector<StdInterfaceField> m_fields;
    std::vector<int> m_readColumn;     // by enumerator, the field's place in m_fields
    std::vector<int> m_writtenColumn;  // the same for the named written fields
};

// The layout of a section whose read fields are the enumerators of `Field` up to Field::kCount,
// and whose named only-written fields those of `Written` up to Written::kCount.
template <typename Field, typename Written = StdInterfaceNoWrittenField>
class StdInterfaceLayoutOf : public StdInterfaceLayout {
public:
    // A column of the table: one only written, unnamed or named as the enumerator of `Written`
    // with the kind of its values, or one read as the enumerator of `Field`.
    struct Column {
        Column(const char16_t* name, int indexKind = 2) : field{QString::fromUtf16(name)} {
            field.indexKind = indexKind;
        }
        Column(const char16_t* name, Written written, StdInterfaceFieldKind kind, int indexKind = 2)
            : field{QString::fromUtf16(name),
                    StdInterfaceFieldUse::Written,
                    kind,
                    -1,
                    indexKind,
                    int(written)} {}
        Column(const char16_t* name, Field read, StdInterfaceFieldUse use,
               StdInterfaceFieldKind kind, int indexKind = 2)
            : field{QString::fromUtf16(name), use, kind, int(read), indexKind} {}
        StdInterfaceField field;
    };

    StdInterfaceLayoutOf(const char16_t* section, const char16_t* dataFile, int leastFieldCount,
                         std::initializer_list<Column> columns)
        : StdInterfaceLayout(QString::fromUtf16(section),
                             dataFile ? QString::fromUtf16(dataFile) : QString(), leastFieldCount,
                             Fields(columns), int(Field::kCount), int(Written::kCount)) {}

    const StdInterfaceField& ReadField(Field field) const {
        return StdInterfaceLayout::ReadField(int(field));
    }
    int Decimals(Field field) const { return StdInterfaceDecimals(ReadField(field).kind); }

private:
    static std::vector<StdInterfaceField> Fields(std::initializer_list<Column> columns) {
        std::vector<StdInterfaceField> fields;
        for (const Column& column : columns) fields.push_back(column.field);
        return fields;
    }
};

// The columns of a section as its index gives them, after the check has passed them: the field
// count, the name of each column and the column of each field the import reads (-1 for a field
// read where given that the index does not give).
class StdInterfaceColumns {
public:
    StdInterfaceColumns(int fieldCount, QStringList names, std::vector<int> columns)
        : m_fieldCount(fieldCount), m_names(std::move(names)), m_columns(std::move(columns)) {}

    int FieldCount() const { return m_fieldCount; }
    // The name of each column, "第n个字段" for one the index names not, as refusals show them.
    const QStringList& Names() const { return m_names; }
    int At(int read) const { return m_columns[size_t(read)]; }

private:
    int m_fieldCount = 0;
    QStringList m_names;
    std::vector<int> m_columns;
};

template <typename Field>
class StdInterfaceColumnsOf {
public:
    explicit StdInterfaceColumnsOf(StdInterfaceColumns columns) : m_columns(std::move(columns)) {}

    int operator[](Field field) const { return m_columns.At(int(field)); }
    int FieldCount() const { return m_columns.FieldCount(); }
    const QStringList& Names() const { return m_columns.Names(); }

private:
    StdInterfaceColumns m_columns;
};

/*
 * Keeps one catalogue row in three typed arrays and converts it to and from SQL names, value lists
 * and recordset rows. A flat column number runs through the longs, then the doubles, then the
 * texts; definitions, names, key flags and value lists share that order. DescribeTable first lets
 * the subclass size the arrays in AllocateFields and then decodes what GetTableDefinition
 * declares, while Describe relies on the sizes already there. The code and level helpers work from
 * that description and leave the record alone when the table has no such column.
 */
#include "core/catalog/QvData.h"

#include <QStringList>
#include <cmath>
#include <typeinfo>

#include "core/catalog/CatalogSql.h"
#include "core/data/QvDbset.h"
#include "core/system/MessageSink.h"
#include "platform/db/SqlText.h"

CQvData::~CQvData() = default;

bool CQvData::Refuse(const QString& message, bool showMessages) {
    if (showMessages) ShowMessage(message);
    return false;
}

void CQvData::Copy(const CQvData& other) {
    m_longValues.Copy(other.m_longValues);
    m_doubleValues.Copy(other.m_doubleValues);
    m_textValues.Copy(other.m_textValues);
    m_options.Copy(other.m_options);
}

// CreateObject picks the class and Copy fills in the values and options. Delete, Insert and Modify
// use such records as parent, heir or previous row, so they need the subclass's hooks.
std::unique_ptr<CQvData> CQvData::CreateSameKind() const {
    std::unique_ptr<CQvData> record = CreateObject();
    const CQvData& created = *record;
    // A subclass that inherits CreateObject unchanged would yield a record with the wrong table
    // and hooks; the program stops here before any SQL is built from it.
    if (typeid(created) != typeid(*this)) {
        qFatal("%s must override CQvData::CreateObject", typeid(*this).name());
    }
    record->Copy(*this);
    return record;
}

void CQvData::ClearValues() {
    for (int i = 0; i < m_longValues.GetSize(); ++i) m_longValues[i] = 0;
    for (int i = 0; i < m_doubleValues.GetSize(); ++i) m_doubleValues[i] = 0.0;
    m_textValues.ClearTexts();
}

void CQvData::GetTableDefinition(QString&, CTextArray&) const {}

void CQvData::AllocateFields() {}

// With no queries added, IsReferenced finds nothing and CheckDelete lets the whole subtree be
// deleted.
void CQvData::GetReferenceQueries(CTextArray&) const {}

void CQvData::TransferReferences(platform::db::Database&, const CQvData&) {}

void CQvData::GetFieldRules(CFieldRuleArray&) const {}

void CQvData::PrepareModify(platform::db::Database&, CQvData&, CQvData&) {}

bool CQvData::ValidateField(const FieldRuleInfo&) const {
    return true;
}

std::unique_ptr<CQvData> CQvData::CreateObject() const {
    return std::make_unique<CQvData>();
}

// Sizing comes first because Describe derives the column counts from the arrays; not const for
// that reason.
TableDescription CQvData::DescribeTable() {
    AllocateFields();
    return Describe();
}

TableDescription CQvData::Describe() const {
    const int longs = m_longValues.GetSize();
    const int doubles = m_doubleValues.GetSize();
    const int texts = m_textValues.GetSize();
    QString table;
    CTextArray definitions;
    definitions.SetSize(longs + doubles + texts);
    GetTableDefinition(table, definitions);
    return DecodeTableDefinition(table, definitions, longs, doubles, texts);
}

// Modify compares the new record with the stored one this way to decide whether descendants and
// references must move. Texts compare exactly, so a code changed only in case counts as a rename.
// Without key columns the answer is TRUE.
bool CQvData::IsSameValues(const CQvData& other) const {
    const TableDescription d = Describe();
    const TableLayoutInfo& layout = d.m_layout;
    for (int i = 0; i < layout.ColumnCount(); ++i) {
        if (!d.m_keyFlags[i]) continue;
        if (layout.IsLongColumn(i)) {
            // An array of the other record too short to hold the key column counts as a difference
            // instead of being read past its end.
            if (i >= other.m_longValues.GetSize() || m_longValues[i] != other.m_longValues[i]) {
                return false;
            }
        } else if (layout.IsDoubleColumn(i)) {
            const int k = i - layout.m_longCount;
            if (k >= other.m_doubleValues.GetSize() ||
                std::fabs(m_doubleValues[k] - other.m_doubleValues[k]) > 1e-7) {
                return false;
            }
        } else {
            const int k = i - layout.FirstTextColumn();
            if (k >= other.m_textValues.GetSize() || m_textValues[k] != other.m_textValues[k]) {
                return false;
            }
        }
    }
    return true;
}

QString CQvData::JoinNames(const CTextArray& names) {
    return names.Texts().join(',');
}

void CQvData::SetQueryNames(QV_Dbset& recordset, const TableLayoutInfo& layout,
                            const CTextArray& names) {
    for (int i = 0; i < layout.m_longCount; ++i) recordset.m_longNames[i] = names.GetAt(i);
    for (int i = 0; i < layout.m_doubleCount; ++i) {
        recordset.m_doubleNames[i] = names.GetAt(layout.m_longCount + i);
    }
    for (int i = 0; i < layout.m_textCount; ++i) {
        recordset.m_textNames[i] = names.GetAt(layout.FirstTextColumn() + i);
    }
}

// InsertRow pairs this list with JoinNames by position, so both must keep the same column order.
QString CQvData::FormatValueList() const {
    QStringList values;
    for (int i = 0; i < m_longValues.GetSize(); ++i) values << QString::number(m_longValues[i]);
    for (int i = 0; i < m_doubleValues.GetSize(); ++i) {
        values << platform::db::FormatDouble(m_doubleValues[i]);
    }
    for (const QString& text : m_textValues.Texts()) values << SqlTextLiteral(text);
    return values.join(',');
}

int CQvData::GetAncestorCodes(CTextArray& codes, const QString& code, QChar separator) {
    codes.RemoveAll();
    QString rest = code;
    while (!rest.isEmpty()) {
        // Inserting at the front turns the walk from the bottom up into a list from the top down:
        // 1001-1-2 is cut to 1001-1, then to 1001, where no separator is left and the loop ends.
        codes.InsertAt(0, rest);
        const qsizetype cut = rest.lastIndexOf(separator);
        rest = cut < 0 ? QString() : rest.left(cut);
    }
    return codes.GetSize();
}

void CQvData::CopyFlaggedValues(const CQvData& source, const CIntArray& flags, int flagValue) {
    const int longs = m_longValues.GetSize();
    const int firstText = longs + m_doubleValues.GetSize();
    for (int i = 0; i < flags.GetSize(); ++i) {
        if (flags[i] != flagValue) continue;
        if (i < longs) {
            if (i < source.m_longValues.GetSize()) m_longValues[i] = source.m_longValues[i];
        } else if (i < firstText) {
            // With 2 longs and 1 double, flag 2 belongs to double 0 and flag 4 to text 1.
            const int k = i - longs;
            if (k < source.m_doubleValues.GetSize()) m_doubleValues[k] = source.m_doubleValues[k];
        } else {
            const int k = i - firstText;
            if (k < m_textValues.GetSize()) m_textValues[k] = source.m_textValues.GetAt(k);
        }
    }
}

QString CQvData::CodeOf(const TableDescription& table) const {
    return table.m_layout.HasCode() ? m_textValues.GetAt(table.m_layout.m_codeIndex) : QString();
}

void CQvData::SetCode(const TableDescription& table, const QString& code) {
    if (table.m_layout.HasCode()) m_textValues[table.m_layout.m_codeIndex] = code;
}

// InsertRow and BuildSetClause call this before writing, so a level set by hand is replaced by the
// one the code implies.
void CQvData::SetLevelFromCode(const TableDescription& table) {
    if (table.m_layout.HasLevel()) {
        m_longValues[table.m_layout.m_levelIndex] = table.LevelOf(CodeOf(table));
    }
}

// The loops run over this record's own sizes, so the arrays must be allocated before a row is
// taken; an unsized record would copy nothing.
void CQvData::CopyRow(const QV_Dbset& recordset) {
    for (int i = 0; i < m_longValues.GetSize(); ++i) m_longValues[i] = recordset.m_longValues[i];
    for (int i = 0; i < m_doubleValues.GetSize(); ++i) {
        m_doubleValues[i] = recordset.m_doubleValues[i];
    }
    for (int i = 0; i < m_textValues.GetSize(); ++i) m_textValues[i] = recordset.m_textValues[i];
}

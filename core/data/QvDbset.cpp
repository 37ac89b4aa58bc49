/*
 * Turns an SQL result into plain value arrays, one current row at a time. Open resolves the names
 * set by the caller to column numbers once, and DoFieldExchange then reads by those numbers for
 * each row. The names must therefore be filled in before Open; changing them later has no effect
 * until the next Open.
 */
#include "core/data/QvDbset.h"

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace {

// Trailing white space goes, as the recordset trims every fetched text.
QString TrimRight(const QString& text) {
    qsizetype end = text.size();
    while (end > 0) {
        const char16_t ch = text[end - 1].unicode();
        // Tab to carriage return (codes 9 to 13) counts as white space along with the blank, so
        // "AB \r\n" becomes "AB" and a text of blanks becomes empty.
        if (ch != u' ' && (ch < u'\t' || ch > u'\r')) break;
        --end;
    }
    return text.left(end);
}

std::vector<int> BindColumns(const platform::db::Recordset& recordset, const CTextArray& names) {
    std::vector<int> columns;
    columns.reserve(size_t(names.GetSize()));
    for (const QString& name : names.Texts()) columns.push_back(recordset.ColumnIndex(name));
    return columns;
}

}  // namespace

QV_Dbset::QV_Dbset(int longCount, int doubleCount, int textCount, platform::db::Database& database)
    : m_nLongCount(std::max(longCount, 0)),
      m_nDoubleCount(std::max(doubleCount, 0)),
      m_nTextCount(std::max(textCount, 0)),
      m_database(database) {
    m_longValues.SetSize(m_nLongCount);
    m_doubleValues.SetSize(m_nDoubleCount);
    m_textValues.SetSize(m_nTextCount);
    m_longNames.SetSize(m_nLongCount);
    m_doubleNames.SetSize(m_nDoubleCount);
    m_textNames.SetSize(m_nTextCount);
}

QV_Dbset::~QV_Dbset() = default;

void QV_Dbset::Open(const QString& sql) {
    Close();
    auto recordset = std::make_unique<platform::db::Recordset>(m_database, sql);
    m_longColumns = BindColumns(*recordset, m_longNames);
    m_doubleColumns = BindColumns(*recordset, m_doubleNames);
    m_textColumns = BindColumns(*recordset, m_textNames);
    // Taken over only after all names are bound: if one is missing, the exception leaves this
    // object closed, not half bound.
    m_recordset = std::move(recordset);
    if (!m_recordset->IsEOF()) DoFieldExchange();
}

void QV_Dbset::Close() {
    m_recordset.reset();
}

bool QV_Dbset::IsEOF() const {
    return !m_recordset || m_recordset->IsEOF();
}

void QV_Dbset::MoveNext() {
    if (!m_recordset) return;
    m_recordset->MoveNext();
    // Past the last row nothing is read, so the arrays still hold that row's values; callers must
    // test IsEOF, not the values.
    if (!m_recordset->IsEOF()) DoFieldExchange();
}

void QV_Dbset::DoFieldExchange() {
    for (int i = 0; i < m_nLongCount; ++i)
        m_longValues[i] = m_recordset->GetLong(m_longColumns[size_t(i)]);
    for (int i = 0; i < m_nDoubleCount; ++i)
        m_doubleValues[i] = m_recordset->GetDouble(m_doubleColumns[size_t(i)]);
    // A text like the last row's keeps its value: no new text for a column that repeats.
    for (int i = 0; i < m_nTextCount; ++i) {
        QString& value = m_textValues[i];
        m_recordset->ReadText(m_textColumns[size_t(i)], value);
        value = TrimRight(value);
    }
}

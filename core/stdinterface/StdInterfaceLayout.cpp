/*
 * Checks a section's column table once, at construction, and builds the inverse tables from
 * enumerator to column that the accessors index without checks. ReadNames and FieldLines then
 * derive the names and the index text from the same table, so the two cannot disagree about a
 * column.
 */
#include "core/stdinterface/StdInterfaceLayout.h"

#include <QtGlobal>

int StdInterfaceDecimals(StdInterfaceFieldKind kind) {
    return kind == StdInterfaceFieldKind::Amount ? 2 : 6;
}

StdInterfaceLayout::StdInterfaceLayout(QString section, QString dataFile, int leastFieldCount,
                                       std::vector<StdInterfaceField> fields, int readCount,
                                       int writtenCount)
    : m_section(std::move(section)),
      m_dataFile(std::move(dataFile)),
      m_leastFieldCount(leastFieldCount),
      m_fields(std::move(fields)),
      m_readColumn(size_t(readCount), -1),
      m_writtenColumn(size_t(writtenCount), -1) {
    // The parameter `fields` has been moved from, so the loop reads m_fields. The range test
    // stands before the slot is indexed, and a slot already filled means an enumerator used twice.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const StdInterfaceField& field = m_fields[i];
        if (field.read >= 0) {
            if (field.read >= readCount || m_readColumn[size_t(field.read)] >= 0 ||
                field.use == StdInterfaceFieldUse::Written) {
                qFatal("the layout of [%s] reads field %d twice or beyond its fields",
                       qPrintable(m_section), field.read);
            }
            m_readColumn[size_t(field.read)] = int(i);
        }
        if (field.written >= 0) {
            if (field.written >= writtenCount || m_writtenColumn[size_t(field.written)] >= 0 ||
                field.use != StdInterfaceFieldUse::Written || field.read >= 0) {
                qFatal("the layout of [%s] names written field %d twice or beyond its fields",
                       qPrintable(m_section), field.written);
            }
            m_writtenColumn[size_t(field.written)] = int(i);
        }
    }
    // With duplicates refused above, a slot still at -1 is the one way left to miss an enumerator:
    // three read fields given as 0 and 2 leave slot 1 empty.
    for (int read = 0; read < readCount; ++read)
        if (m_readColumn[size_t(read)] < 0)
            qFatal("the layout of [%s] lacks read field %d", qPrintable(m_section), read);
    for (int written = 0; written < writtenCount; ++written)
        if (m_writtenColumn[size_t(written)] < 0)
            qFatal("the layout of [%s] lacks written field %d", qPrintable(m_section), written);
}

// Ordered by enumerator, not by column; ResolveColumns relies on name i belonging to enumerator i.
QStringList StdInterfaceLayout::ReadNames() const {
    QStringList names;
    for (int column : m_readColumn) names << m_fields[size_t(column)].name;
    return names;
}

// The position written is the index in m_fields, so moving a column in the table moves it in the
// index text too.
QString StdInterfaceLayout::FieldLines() const {
    QString lines = QStringLiteral("字段数=%1\n").arg(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i)
        lines += QStringLiteral("字段=%1,%2,%3\n")
                     .arg(m_fields[i].name)
                     .arg(i)
                     .arg(m_fields[i].indexKind);
    return lines;
}

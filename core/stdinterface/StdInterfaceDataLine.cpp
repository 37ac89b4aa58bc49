/*
 * Collects one value per column and joins them into a line. The constructor fixes which columns
 * take numbers, the inline setters mark what was given, and Take checks completeness before it
 * clears the marks for the next line.
 */
#include "core/stdinterface/StdInterfaceDataLine.h"

#include <QtGlobal>
#include <algorithm>

StdInterfaceDataLine::StdInterfaceDataLine(const StdInterfaceLayout& layout)
    : m_layout(layout), m_values(layout.Fields().size()), m_given(layout.Fields().size(), 0) {
    for (const StdInterfaceField& field : layout.Fields()) {
        const bool figures = field.kind == StdInterfaceFieldKind::Amount ||
                             field.kind == StdInterfaceFieldKind::Figure;
        m_decimals.push_back(figures ? StdInterfaceDecimals(field.kind) : -1);
    }
}

void StdInterfaceDataLine::Refuse(int column, bool number) const {
    const QString& name = m_layout.Fields()[size_t(column)].name;
    // Tested first, so a second value is reported as such even when its type is wrong too.
    if (m_given[size_t(column)])
        qFatal("the export of [%s] gives field %s twice", qPrintable(m_layout.Section()),
               qPrintable(name));
    qFatal("the export of [%s] gives field %s a %s", qPrintable(m_layout.Section()),
           qPrintable(name), number ? "number" : "text");
}

QString StdInterfaceDataLine::Take() {
    if (m_givenCount != int(m_given.size())) {
        const auto missing = std::find(m_given.begin(), m_given.end(), 0);
        qFatal("the export of [%s] gives field %s no value", qPrintable(m_layout.Section()),
               qPrintable(m_layout.Fields()[size_t(missing - m_given.begin())].name));
    }
    // The old values may stay, since the next line passes the check above after each has been
    // overwritten.
    std::fill(m_given.begin(), m_given.end(), 0);
    m_givenCount = 0;
    // Counts one tab per column, one more than needed: "a", "bc" and "" reserve 6 for a line of 5.
    qsizetype length = qsizetype(m_values.size());
    for (const QString& value : m_values) length += value.size();
    QString line;
    line.reserve(length);
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (i > 0) line += u'\t';
        line += m_values[i];
    }
    return line;
}

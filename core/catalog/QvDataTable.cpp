/*
 * Turns column definitions into a table description and splits codes by its separator. The
 * decoding makes one pass over the columns, strips the markers and notes the keys and special
 * columns; the separator found there is what the level and parent of a code later depend on.
 * Without a separator each code is top level.
 */
#include "core/catalog/QvDataTable.h"

int TableDescription::LevelOf(const QString& code) const {
    return m_separator.isEmpty() ? 1 : int(code.count(m_separator)) + 1;
}

QString TableDescription::ParentOf(const QString& code) const {
    if (m_separator.isEmpty()) return {};
    // Cuts at the last separator only: "1001-2-3" gives "1001-2".
    const qsizetype cut = code.lastIndexOf(m_separator);
    return cut < 0 ? QString() : code.left(cut);
}

TableDescription DecodeTableDefinition(const QString& table, const CTextArray& definitions,
                                       int longCount, int doubleCount, int textCount) {
    TableDescription d;
    d.m_table = table;
    TableLayoutInfo& layout = d.m_layout;
    layout.m_longCount = longCount;
    layout.m_doubleCount = doubleCount;
    layout.m_textCount = textCount;
    const int columns = layout.ColumnCount();
    d.m_names.SetSize(columns);
    d.m_keyFlags.SetSize(columns);

    for (int i = 0; i < columns; ++i) {
        QString name = definitions.GetAt(i).trimmed();
        const bool isText = i >= layout.FirstTextColumn();
        if (name.startsWith('#')) {
            d.m_keyFlags[i] = 1;
            name.remove(0, 1);
            // "#sep#NAME": only the first such column is the code column, and only a text
            // column can be it; the name is what follows the second "#" in any case.
            if (!layout.HasCode()) {
                // The first "#" is already gone: "#-#KNO" is now "-#KNO", which gives the
                // separator "-" and the name "KNO".
                const qsizetype p = name.indexOf('#');
                if (p >= 0) {
                    if (isText) {
                        layout.m_codeIndex = i - layout.FirstTextColumn();
                        d.m_separator = name.left(p);
                    }
                    name.remove(0, p + 1);
                }
            }
        } else if (!layout.HasName() && name.startsWith('?')) {
            name.remove(0, 1);
            // A marked column that is not text loses its marker but leaves the place open for a
            // later one.
            if (isText) layout.m_nameIndex = i - layout.FirstTextColumn();
        } else if (!layout.HasLevel() && name.startsWith('|')) {
            name.remove(0, 1);
            if (layout.IsLongColumn(i)) layout.m_levelIndex = i;
        }
        d.m_names[i] = name;
    }
    return d;
}

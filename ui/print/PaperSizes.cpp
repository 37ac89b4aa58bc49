/*
 * Converts between a paper size and the text of the paper box, using one table for both the list
 * and the lookup.
 */
#include "ui/print/PaperSizes.h"

#include "core/text/ScanInt.h"

const QStringList& PaperEntries() {
    static const QStringList entries = {
        QStringLiteral("3556 x 2794 宽行打印纸"), QStringLiteral("2100 x 2970 A4纸"),
        QStringLiteral("2970 x 4200 A3纸"),       QStringLiteral("1480 x 2100 A5纸"),
        QStringLiteral("1820 x 2570 B5纸"),       QStringLiteral("2600 x 3680 8开"),
        QStringLiteral("1840 x 2600 16开"),       QStringLiteral("1400 x 2030 大32开")};
    return entries;
}

QString PaperText(int width, int length) {
    const QString text = QStringLiteral("%1 x %2").arg(width).arg(length);
    // The whole size must match: "2100 x 29" is no A4 paper.
    for (const QString& entry : PaperEntries())
        if (entry.startsWith(text + QLatin1Char(' '))) return entry;
    return text + QStringLiteral(" 自定义");
}

// Both outputs stay untouched on false. For "2100 x 2970 A4纸" the width is 2100, the scan goes on
// at offset 4, skips " x " and reads 2970.
bool ParsePaperText(const QString& text, int& width, int& length) {
    QString rest = text;
    while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    const QByteArray bytes = rest.toUtf8();
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    std::size_t pos = 0;
    int value = 0;
    if (!ScanInt(view, pos, 0, value)) return false;
    // Writing the number back and comparing rejects spellings the scan accepts but that differ
    // from plain decimal, such as "+2100" or "007".
    if (!rest.startsWith(QString::number(value))) return false;
    width = value;
    pos = size_t(QString::number(value).toUtf8().size());
    while (pos < view.size() && (view[pos] < '0' || view[pos] > '9')) ++pos;
    int next = 0;
    if (pos < view.size() && ScanInt(view, pos, 0, next)) length = next;
    return true;
}

/*
 * Classifies a stored number by its SQLite type before reading its value, so that SQLite's lenient
 * conversion of texts takes no part. DataFileNumberColumns puts the type just before the value in
 * the select list, and ReadDataFileNumber relies on that order.
 */
#include "business/documents/DataFileNumber.h"

#include <cmath>
#include <string_view>

#include "platform/db/NumberText.h"
#include "platform/db/PreparedStatement.h"

namespace {

DataFileNumber Finite(double value) {
    if (!std::isfinite(value)) return {DataFileNumber::kNotNumber, 0};
    return {DataFileNumber::kNumber, value};
}

}  // namespace

QString DataFileNumberColumns(const QString& column) {
    return QStringLiteral("typeof(%1),%1").arg(column);
}

DataFileNumber ReadDataFileNumber(const platform::db::PreparedStatement& row, int column) {
    const QString type = row.GetText(column);
    // An integer or a real is read as the engine holds it, never through a text.
    if (type == u"integer" || type == u"real") return Finite(row.GetDouble(column + 1));
    if (type == u"null") return {DataFileNumber::kEmpty, 0};
    if (type != u"text") return {DataFileNumber::kNotNumber, 0};
    const QByteArrayView utf8 = row.GetUtf8(column + 1);
    const std::string_view text(utf8.data(), size_t(utf8.size()));
    // Tested before parsing so that blanks count as empty: "  " gives kEmpty, while "abc" goes on
    // to the parser and gives kNotNumber.
    if (text.find_first_not_of(' ') == std::string_view::npos) return {DataFileNumber::kEmpty, 0};
    double value = 0;
    if (!platform::db::ParseNumberText(text, &value)) return {DataFileNumber::kNotNumber, 0};
    return Finite(value);
}

#include "platform/db/Statement.h"

#include <climits>
#include <cmath>

#include "platform/db/DbException.h"
#include "platform/db/NumberText.h"

namespace platform::db {
namespace {

// Whether the UTF-8 text is the same as the string. Most texts of a book are ASCII (codes,
// dates, numbers), compared here unit by unit; Qt's comparison of UTF-8 with UTF-16 decodes
// every character.
bool SameText(QUtf8StringView utf8, const QString& value) {
    if (utf8.size() != value.size()) {
        // An ASCII text has as many units as bytes: a text of other length is another one.
        for (const char c : utf8)
            if (static_cast<unsigned char>(c) >= 0x80) return QAnyStringView::equal(utf8, value);
        return false;
    }
    const QChar* unit = value.constData();
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) return QAnyStringView::equal(utf8, value);
        if (char16_t(c) != (unit++)->unicode()) return false;
    }
    return true;
}

QByteArrayView TrimmedUtf8(sqlite3_value* value) {
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    qsizetype n = sqlite3_value_bytes(value);
    while (n > 0 && text[n - 1] == ' ') --n;
    return QByteArrayView(text, n);
}

// A real number reads as the dialect writes it: 20 rather than "20.0".
QString NumberText(sqlite3_value* value) {
    char number[32];
    const int n = FormatVbNumber(sqlite3_value_double(value), number);
    return QString::fromLatin1(number, n);
}

}  // namespace

void StatementFinalizer::operator()(sqlite3_stmt* stmt) const noexcept {
    sqlite3_finalize(stmt);
}

void ThrowEngineError(sqlite3* db, const QString& sql) {
    throw DbException(QString::fromUtf8(sqlite3_errmsg(db)), sql, sqlite3_extended_errcode(db));
}

StatementHandle PrepareSingle(sqlite3* db, const QString& rewritten, const QString& original) {
    const QByteArray utf8 = rewritten.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, &tail) != SQLITE_OK)
        ThrowEngineError(db, original);
    StatementHandle stmt(raw);
    if (!stmt)
        throw DbException(QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                         "'PROCEDURE', 'SELECT', or 'UPDATE'."),
                          original);
    // SQLite would leave the rest for a next call; the system's engine runs one statement only.
    const char* end = utf8.constData() + utf8.size();
    for (const char* p = tail; p && p < end; ++p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
        throw DbException(QStringLiteral("Characters found after end of SQL statement."), original);
    }
    return stmt;
}

StatementHandle PrepareOwn(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return nullptr;
    }
    return StatementHandle(raw);
}

qint32 ReadLong(sqlite3_stmt* stmt, int column) {
    // The engine gives an integer column as a double by the same conversion, so one call serves
    // every kind of value; values beyond the range are clamped before rounding, which gives the
    // same bound.
    const double value = sqlite3_column_double(stmt, column);
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    const auto whole = qint32(value);
    return double(whole) == value ? whole : qint32(std::nearbyint(value));
}

QByteArrayView ReadTrimmedUtf8(sqlite3_stmt* stmt, int column) {
    return TrimmedUtf8(sqlite3_column_value(stmt, column));
}

void ReadTrimmedText(sqlite3_stmt* stmt, int column, QString& value) {
    sqlite3_value* cell = sqlite3_column_value(stmt, column);
    if (sqlite3_value_type(cell) == SQLITE_FLOAT) {
        value = NumberText(cell);
        return;
    }
    const QByteArrayView text = TrimmedUtf8(cell);
    const QUtf8StringView utf8(text.data(), text.size());
    if (!SameText(utf8, value)) value = utf8.toString();
}

QString ReadTrimmedText(sqlite3_stmt* stmt, int column) {
    sqlite3_value* cell = sqlite3_column_value(stmt, column);
    if (sqlite3_value_type(cell) == SQLITE_FLOAT) return NumberText(cell);
    const QByteArrayView text = TrimmedUtf8(cell);
    return QString::fromUtf8(text.data(), text.size());
}

}  // namespace platform::db

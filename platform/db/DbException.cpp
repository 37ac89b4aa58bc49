#include "platform/db/DbException.h"

namespace platform::db {

DbException::DbException(const QString& message, const QString& sql, int code)
    : message_(message), sql_(sql), code_(code) {
    what_ = sql.isEmpty() ? message.toUtf8() : (message + QStringLiteral("\n") + sql).toUtf8();
}

}  // namespace platform::db

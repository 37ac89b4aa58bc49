#include "platform/io/Clock.h"

namespace platform::io {
namespace {
QDateTime& Fixed() {
    static QDateTime fixed;
    return fixed;
}
}  // namespace

QDateTime Now() {
    return Fixed().isValid() ? Fixed() : QDateTime::currentDateTime();
}

void SetNowForTests(const QDateTime& fixed) {
    Fixed() = fixed;
}

}  // namespace platform::io

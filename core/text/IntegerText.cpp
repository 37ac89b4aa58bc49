#include "core/text/IntegerText.h"

#include "core/text/NumberText.h"
#include "core/text/ScanInt.h"

int TextToInt(const QString& text) {
    // Codes, months and flags are mostly a few plain digits: read at once.
    if (!text.isEmpty() && text.size() <= 8 && IsAllDigits(text)) return ReadDigits(text);
    if (!IsNumberText(text, -1, -1)) return 0;
    // A number text is ASCII only, so its Latin-1 bytes are its characters.
    const QByteArray bytes = text.toLatin1();
    return ScanIntOrZero(std::string_view(bytes.constData(), size_t(bytes.size())));
}

int TextToLong(const QString& text) {
    return TextToInt(text);
}

bool IsAllDigits(QStringView text) {
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

int ReadDigits(QStringView digits) {
    int value = 0;
    for (QChar ch : digits) {
        value = value * 10 + (ch.unicode() - u'0');
        if (value > 99999999) break;
    }
    return value;
}

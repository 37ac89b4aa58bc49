/*
 * Splits GBK files into tokens and picks single fields out of a text in memory. File reading
 * compares whole character codes with a set of delimiter codes, and the file position is the only
 * state carried from one call to the next.
 */
#include "core/text/DelimitedTokens.h"

#include <QSet>

#include "platform/io/Gbk.h"

namespace {

// The GBK code of the next character of the file: one byte, or a lead byte and its trail byte.
// False at the end of the file.
bool ReadGbkCharacter(QIODevice& file, QByteArray& bytes, uint16_t& code) {
    char lead = 0;
    if (!file.getChar(&lead)) return false;
    bytes.clear();
    bytes.append(lead);
    code = quint8(lead);
    char trail = 0;
    // Reading the trail byte together with its lead keeps a trail such as 0x7C from being taken
    // for the delimiter "|".
    if (quint8(lead) >= 0x81 && file.getChar(&trail)) {
        bytes.append(trail);
        code = uint16_t((code << 8) | quint8(trail));
    }
    return true;
}

}  // namespace

bool ReadDelimitedToken(QIODevice& file, QString& token, const QString& delimiters) {
    QSet<uint16_t> delimiterCodes;
    for (QChar ch : delimiters) {
        const uint16_t code = platform::io::GbkCode(ch.unicode());
        // Code 0 is kept only for a null delimiter; otherwise a character without a code would
        // make zero bytes end tokens.
        if (code != 0 || ch.isNull()) delimiterCodes.insert(code);
    }
    QByteArray collected;
    QByteArray bytes;
    uint16_t code = 0;
    bool atEnd = true;
    while (ReadGbkCharacter(file, bytes, code)) {
        if (!delimiterCodes.contains(code)) {
            collected += bytes;
        } else if (!collected.isEmpty()) {
            // The delimiter is already consumed. "a||b" gives "a", then "b" with TRUE, so the last
            // token must be used before stopping.
            atEnd = false;
            break;
        }
    }
    token = platform::io::FromGbk(collected);
    return atEnd;
}

void WriteDelimitedToken(QIODevice& file, const QString& text, const QString& delimiter) {
    file.write(platform::io::ToGbk(text + delimiter));
}

QString GetDelimitedField(const QString& text, int index, QChar separator, QChar quote) {
    QString field;
    int current = 0;
    bool quoted = false;
    for (QChar ch : text) {
        if (!quote.isNull() && ch == quote) quoted = !quoted;
        if (ch == separator && !quoted) {
            if (++current > index) break;
            continue;
        }
        if (current == index) field += ch;
    }
    return field;
}

/*
 * Converts between UTF-16 texts and GBK bytes, and measures or cuts texts by their GBK width. Two
 * lookup tables, built through iconv at first use and only read afterwards, serve encoding,
 * decoding and the checks for characters GBK lacks. The width functions leave the tables alone and
 * count one byte below 0x80 and two for everything else, so they cost no table build.
 */
#include "platform/io/Gbk.h"

#include <iconv.h>

#include <array>
#include <mutex>

namespace platform::io {
namespace {

struct GbkTables {
    std::array<uint16_t, 0x10000> encode{};  // UTF-16 unit -> GBK code, 0 = none
    std::array<char16_t, 0x10000> decode{};  // GBK code -> UTF-16 unit, 0 = none
};

const GbkTables& Tables() {
    // The static's initialiser runs once even when threads race for it, and the object is never
    // deleted, so the reference handed out stays valid until the process ends.
    static GbkTables* tables = [] {
        auto* t = new GbkTables;
        for (int c = 0; c < 0x80; ++c) {
            t->encode[c] = uint16_t(c);
            t->decode[c] = char16_t(c);
        }
        iconv_t cd = iconv_open("GBK", "UTF-16LE");
        // Without a converter the tables hold ASCII alone, and other characters then count as
        // unencodable.
        if (cd == iconv_t(-1)) return t;
        for (uint32_t c = 0x80; c < 0x10000; ++c) {
            if (c >= 0xD800 && c < 0xE000) continue;
            char in[2] = {char(c & 0xFF), char(c >> 8)};
            char out[4];
            char* ip = in;
            char* op = out;
            size_t il = 2, ol = sizeof out;
            // Resets the converter, so a failed character leaves no state behind for the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Only two-byte results are kept: U+4E2D gives D6 D0 and is stored under 0xD6D0.
            if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || op - out != 2) continue;
            const uint16_t code = uint16_t((uint8_t(out[0]) << 8) | uint8_t(out[1]));
            t->encode[c] = code;
            // When several units share a code, the lowest one wins, as the loop ascends.
            if (t->decode[code] == 0) t->decode[code] = char16_t(c);
        }
        iconv_close(cd);
        return t;
    }();
    return *tables;
}

}  // namespace

uint16_t GbkCode(char16_t ch) {
    return Tables().encode[ch];
}

bool IsGbkText(const QString& text) {
    const auto& enc = Tables().encode;
    // NUL is exempt because its code, 0, is also the mark for none.
    for (QChar ch : text)
        if (ch.unicode() != 0 && enc[ch.unicode()] == 0) return false;
    return true;
}

QString FirstNonGbkCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair is tested and returned whole; a high surrogate at the very end stands alone.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!IsGbkText(character)) return character;
        i += length - 1;
    }
    return QString();
}

QByteArray ToGbk(const QString& text, bool* ok) {
    // The tables are built at their first use, which costs more than a book's dates and codes
    // take to write: an ASCII text, written as it is, does not ask for them.
    const GbkTables* tables = nullptr;
    QByteArray out;
    out.reserve(text.size() * 2);
    bool good = true;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        if (!tables) tables = &Tables();
        const uint16_t code = tables->encode[u];
        if (code == 0) {
            good = false;
            out.append('?');
        } else {
            out.append(char(code >> 8));
            out.append(char(code & 0xFF));
        }
    }
    if (ok) *ok = good;
    return out;
}

QString FromGbk(const char* data, int size) {
    const auto& dec = Tables().decode;
    QString out;
    out.reserve(size);
    for (int i = 0; i < size; ++i) {
        const uint8_t b = uint8_t(data[i]);
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            continue;
        }
        if (i + 1 >= size) {
            out.append(QChar(0xFFFD));
            break;
        }
        // Both bytes are consumed even when the pair is invalid, so decoding resumes behind it.
        const uint16_t code = uint16_t((b << 8) | uint8_t(data[i + 1]));
        const char16_t u = dec[code];
        out.append(QChar(u ? u : char16_t(0xFFFD)));
        ++i;
    }
    return out;
}

QString FromGbk(const QByteArray& bytes) {
    return FromGbk(bytes.constData(), int(bytes.size()));
}

int GbkLength(const QString& text) {
    int n = 0;
    for (QChar ch : text) n += ch.unicode() < 0x80 ? 1 : 2;
    return n;
}

int GbkOffsetToIndex(const QString& text, int bytes) {
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        // An offset inside a double-byte character gives the next index: in "a中b", offset 2
        // returns 2, the index of b.
        if (n >= bytes) return i;
        n += text[i].unicode() < 0x80 ? 1 : 2;
    }
    return int(text.size());
}

QString GbkLeft(const QString& text, int maxBytes) {
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int w = text[i].unicode() < 0x80 ? 1 : 2;
        // In "a中b" with maxBytes 2, 中 would end at byte 3, so the result is "a".
        if (n + w > maxBytes) return text.left(i);
        n += w;
    }
    return text;
}

}  // namespace platform::io

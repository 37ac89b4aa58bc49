#include "core/text/Pinyin.h"

#include <array>
#include <cstdint>

#include "platform/io/Gbk.h"

namespace {

struct PinyinBoundary {
    char letter;
    std::uint16_t gbk;  // the first character of the letter in GB2312's pinyin order
};

// 啊 笆 擦 搭 蛾 发 噶 哈 击 喀 垃 妈 拿 哦 啪 期 然 撒 塌 挖 昔 压 匝; no pinyin starts with I, U
// or V.
constexpr std::array<PinyinBoundary, 23> kBoundaries{{
    {'A', 0xB0A1}, {'B', 0xB0CA}, {'C', 0xB2C1}, {'D', 0xB4EE}, {'E', 0xB6EA}, {'F', 0xB7A2},
    {'G', 0xB8C1}, {'H', 0xB9FE}, {'J', 0xBBF7}, {'K', 0xBFA6}, {'L', 0xC0AC}, {'M', 0xC2E8},
    {'N', 0xC4C3}, {'O', 0xC5B6}, {'P', 0xC5BE}, {'Q', 0xC6DA}, {'R', 0xC8BB}, {'S', 0xC8F6},
    {'T', 0xCBFA}, {'W', 0xCDDA}, {'X', 0xCEF4}, {'Y', 0xD1B9}, {'Z', 0xD4D1},
}};

char InitialOfGbkCode(std::uint16_t code) {
    char letter = '0';
    for (const PinyinBoundary& boundary : kBoundaries) {
        if (code < boundary.gbk) break;
        letter = boundary.letter;
    }
    return letter;
}

}  // namespace

QChar PinyinInitialOfChar(const QString& text) {
    if (text.isEmpty()) return QLatin1Char('0');
    return QLatin1Char(InitialOfGbkCode(platform::io::GbkCode(text.front().unicode())));
}

QString PinyinInitials(const QString& text) {
    QString initials;
    for (QChar c : text) {
        const std::uint16_t code = platform::io::GbkCode(c.unicode());
        if (code < 0x80) continue;  // ASCII, and characters GBK cannot hold
        const char letter = InitialOfGbkCode(code);
        if (letter != '0') initials.append(QLatin1Char(letter));
    }
    return initials;
}

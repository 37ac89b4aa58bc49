#include "platform/print/PrintFonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace platform::print {
namespace {

// Families that stand for the classic faces, in order of likeness; only the installed ones are
// used.
const QStringList& SerifFamilies() {
    static const QStringList families = {
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
        QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL SungtiL GB")};
    return families;
}

const QStringList& SansFamilies() {
    static const QStringList families = {
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Droid Sans Fallback")};
    return families;
}

const QStringList& KaiFamilies() {
    static const QStringList families = {QStringLiteral("AR PL UKai CN"),
                                         QStringLiteral("AR PL KaitiM GB")};
    return families;
}

void AppendInstalled(QStringList& target, const QStringList& candidates,
                     const QStringList& installed) {
    for (const QString& family : candidates)
        if (installed.contains(family, Qt::CaseInsensitive) && !target.contains(family))
            target << family;
}

}  // namespace

QStringList ChineseFallbackFamilies(const QString& faceName) {
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    if (faceName.contains(QStringLiteral("楷")))
        AppendInstalled(families, KaiFamilies(), installed);
    if (faceName.contains(QStringLiteral("宋")) || faceName.contains(QStringLiteral("仿宋")))
        AppendInstalled(families, SerifFamilies(), installed);
    AppendInstalled(families, SansFamilies(), installed);
    AppendInstalled(families, SerifFamilies(), installed);
    AppendInstalled(families, KaiFamilies(), installed);
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese))
        if (!families.contains(family)) families << family;
    return families;
}

QFont::Weight FontWeight(int weight) {
    return QFont::Weight(std::clamp(weight == 0 ? 400 : weight, 100, 900));
}

QFont FaceFont(const QString& faceName, int height, int weight, bool italic, bool underline,
               bool strikeOut, const QPaintDevice* device) {
    QFont font;
    QStringList families;
    if (!faceName.isEmpty()) families << faceName;
    families << ChineseFallbackFamilies(faceName);
    font.setFamilies(families);
    font.setWeight(FontWeight(weight));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // Glyphs straight from the character map: the PDF's text layer reads a glyph back through
    // that map, and the Latin-run digit forms Chinese fonts substitute are not in it ("A003"
    // would copy as "A").
    font.setStyleStrategy(QFont::PreferNoShaping);
    const int pixels = std::max(1, std::abs(height));
    font.setPixelSize(pixels);
    if (height > 0) {
        // A cell height: shrink the em size until ascent plus descent fill the cell.
        const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
        const int cell = metrics.ascent() + metrics.descent();
        if (cell > 0 && cell != pixels)
            font.setPixelSize(std::max(1, int(std::lround(double(pixels) * pixels / cell))));
    }
    return font;
}

}  // namespace platform::print

/*
 * Rewrites the ToUnicode maps of a PDF's fonts so that copied and searched text yields ordinary
 * characters instead of radicals or control characters. MendPdfTextLayer opens the file with qpdf
 * and hands it to MendFonts, which parses a font's map into a TextMapping, mends it through
 * MendMapping and writes it back as a new CMap. The replacements come from FontCodePoints, which
 * finds the installed font through fontconfig and reads its character map with FreeType. Only a
 * changed document is written, to a second file that then replaces the first.
 */
#include "platform/print/PdfTextLayer.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>
#include <unordered_map>
#include <vector>

namespace platform::print {
namespace {

// The preferred code point of each glyph of one installed font, read from its character map.
class FontCodePoints {
public:
    explicit FontCodePoints(const std::string& postScriptName) { Load(postScriptName); }

    // The code point the font's glyph for c is best read as; c when nothing is better or the
    // font is not installed.
    char32_t Preferred(char32_t c) const {
        // Two lookups: code point to glyph, then glyph to its best code point. If a font draws
        // U+2FA6 and U+91D1 with one glyph, U+2FA6 leads to that glyph and from there to U+91D1. A
        // code point that is already preferred is not in the first table and comes back unchanged.
        if (!m_loaded) return c;
        const auto glyph = m_glyphOf.find(c);
        if (glyph == m_glyphOf.end()) return c;
        const auto best = m_bestOf.find(glyph->second);
        return best == m_bestOf.end() ? c : best->second;
    }
    bool Loaded() const { return m_loaded; }

private:
    void Load(const std::string& postScriptName) {
        std::string file;
        int index = 0;
        // An early return leaves m_loaded false, which sends MendMapping to its fallback by
        // Unicode normalisation.
        if (!FindFile(postScriptName, file, index)) return;
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return;
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), index, &face) == 0 &&
            FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
            FT_UInt glyph = 0;
            // FreeType signals the end of the map by a glyph index of 0, so the loop tests the
            // glyph and not the code point.
            for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0;
                 c = FT_Get_Next_Char(face, c, &glyph)) {
                const char32_t code = char32_t(c);
                if (!IsPreferredTextCodePoint(code)) {
                    m_glyphOf.emplace(code, glyph);
                    continue;
                }
                // The character map runs in ascending code points: the first one is the lowest.
                m_bestOf.emplace(glyph, code);
            }
            m_loaded = true;
        }
        // The face is released before the library it belongs to; it is still null when the file
        // could not be opened.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    static bool FindFile(const std::string& postScriptName, std::string& file, int& index) {
        if (!FcInit()) return false;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_POSTSCRIPT_NAME,
                           reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
        // Asks fontconfig for the file and face index alone; the null ends the argument list.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        bool found = false;
        // The first match that names a file is taken, and found then ends the loop.
        for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
            // A font collection holds several faces in one file; the index stays 0 when fontconfig
            // gives none.
            int faceIndex = 0;
            FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &faceIndex);
            // Copied here because path points into the font set, which is destroyed below.
            file = reinterpret_cast<const char*>(path);
            index = faceIndex;
            found = true;
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return found;
    }

    bool m_loaded = false;
    std::unordered_map<char32_t, FT_UInt> m_glyphOf;  // only the code points not preferred
    std::unordered_map<FT_UInt, char32_t> m_bestOf;
};

// One font's text mapping: the text of each character code.
struct TextMapping {
    std::vector<std::pair<std::string, std::string>> codeSpace;  // ranges, raw bytes
    std::map<unsigned, std::u16string> texts;
    // How many bytes a code takes when written back as hex; 2 holds when the map declares no code
    // space.
    int codeBytes = 2;
};

// Reads the bytes with the highest first: 01 2A gives 0x012A. An empty string gives 0.
unsigned CodeOf(const std::string& bytes) {
    unsigned code = 0;
    for (unsigned char b : bytes) code = code << 8 | b;
    return code;
}

// Reads big-endian UTF-16, so 91 D1 becomes U+91D1; an odd last byte is dropped.
std::u16string TextOf(const std::string& bytes) {
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += char16_t(static_cast<unsigned char>(bytes[i]) << 8 |
                         static_cast<unsigned char>(bytes[i + 1]));
    return text;
}

// Collects the operands of a ToUnicode CMap and applies them at each section's end.
class CMapReader : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit CMapReader(TextMapping& mapping) : m_mapping(mapping) {}

    void handleObject(QPDFObjectHandle object) override {
        // In a CMap the operands come before their operator, so they are gathered until one
        // arrives.
        if (!object.isOperator()) {
            m_operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "endcodespacerange") {
            // Code space ranges come as pairs of low and high bounds; a pair with a non-string
            // member is skipped.
            for (size_t i = 0; i + 1 < m_operands.size(); i += 2) {
                if (!m_operands[i].isString() || !m_operands[i + 1].isString()) continue;
                const std::string low = m_operands[i].getStringValue();
                m_mapping.codeSpace.emplace_back(low, m_operands[i + 1].getStringValue());
                if (!low.empty()) m_mapping.codeBytes = int(low.size());
            }
        } else if (op == "endbfchar") {
            for (size_t i = 0; i + 1 < m_operands.size(); i += 2)
                if (m_operands[i].isString() && m_operands[i + 1].isString())
                    m_mapping.texts[CodeOf(m_operands[i].getStringValue())] =
                        TextOf(m_operands[i + 1].getStringValue());
        } else if (op == "endbfrange") {
            // A range takes three operands: low code, high code and target.
            for (size_t i = 0; i + 2 < m_operands.size(); i += 3) ReadRange(i);
        }
        // Cleared after every operator, handled or not: the count in front of beginbfchar would
        // otherwise shift the pairs that follow it.
        m_operands.clear();
    }
    void handleEOF() override {}

private:
    void ReadRange(size_t i) {
        if (!m_operands[i].isString() || !m_operands[i + 1].isString()) return;
        const unsigned low = CodeOf(m_operands[i].getStringValue());
        const unsigned high = CodeOf(m_operands[i + 1].getStringValue());
        // Ignores a reversed range and one of more than 65536 codes, which bounds the entries a
        // single range can add.
        if (high < low || high - low > 0xFFFF) return;
        QPDFObjectHandle target = m_operands[i + 2];
        if (target.isArray()) {
            std::vector<QPDFObjectHandle> texts = target.getArrayAsVector();
            // An array gives one text per code; codes beyond its end get no entry.
            for (unsigned code = low; code <= high && code - low < texts.size(); ++code)
                if (texts[code - low].isString())
                    m_mapping.texts[code] = TextOf(texts[code - low].getStringValue());
        } else if (target.isString()) {
            std::u16string text = TextOf(target.getStringValue());
            // A single string is the text of the low code, and its last unit grows by one per
            // code: low 5, high 7 and text "A" map 5 to A, 6 to B and 7 to C.
            for (unsigned code = low; code <= high && !text.empty(); ++code) {
                m_mapping.texts[code] = text;
                ++text.back();
            }
        }
    }

    TextMapping& m_mapping;
    std::vector<QPDFObjectHandle> m_operands;
};

std::string Hex(unsigned value, int bytes) {
    std::string text;
    // Room for two digits and the terminating NUL.
    char digits[3];
    // Runs from the highest byte down, so 0x2FA6 in 2 bytes gives "2FA6" and 5 gives "0005".
    for (int i = bytes - 1; i >= 0; --i) {
        std::snprintf(digits, sizeof digits, "%02X", (value >> (8 * i)) & 0xFF);
        text += digits;
    }
    return text;
}

std::string HexBytes(const std::string& bytes) {
    std::string text;
    for (unsigned char b : bytes) text += Hex(b, 1);
    return text;
}

std::string HexText(const std::u16string& text) {
    std::string hex;
    for (char16_t unit : text) hex += Hex(unit, 2);
    return hex;
}

// Writes the whole map anew from the parsed data. Ranges of the old map come out as single bfchar
// entries, in ascending order of code because texts is a sorted map.
std::string WriteCMap(const TextMapping& mapping) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n";
    std::vector<std::pair<std::string, std::string>> space = mapping.codeSpace;
    // Without a declared code space, all two-byte codes from 0000 to FFFF are covered. The sized
    // constructor is needed because a plain literal would end at its first NUL.
    if (space.empty()) space.emplace_back(std::string(2, '\0'), std::string(2, '\xFF'));
    cmap += std::to_string(space.size()) + " begincodespacerange\n";
    for (const auto& [low, high] : space)
        cmap.append("<").append(HexBytes(low)).append("> <").append(HexBytes(high)).append(">\n");
    cmap += "endcodespacerange\n";
    // At most 100 entries a section, as the CMap format asks.
    auto entry = mapping.texts.begin();
    // The count stands before the entries, so a section is gathered first and then added: 250
    // texts give sections of 100, 100 and 50. The inner loop moves the shared iterator on, which
    // is what ends the outer one.
    while (entry != mapping.texts.end()) {
        std::string section;
        int count = 0;
        for (; entry != mapping.texts.end() && count < 100; ++entry, ++count)
            section.append("<")
                .append(Hex(entry->first, mapping.codeBytes))
                .append("> <")
                .append(HexText(entry->second))
                .append(">\n");
        cmap += std::to_string(count) + " beginbfchar\n" + section + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// The PostScript name of a font dictionary's face, without a subset tag ("ABCDEF+").
std::string FaceName(QPDFObjectHandle font) {
    QPDFObjectHandle name = font.getKey("/BaseFont");
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    // A composite font keeps its descriptor on the descendant font, and the name there is taken
    // over /BaseFont when present.
    if (descendants.isArray() && descendants.getArrayNItems() > 0) {
        QPDFObjectHandle descriptor = descendants.getArrayItem(0).getKey("/FontDescriptor");
        if (descriptor.isDictionary() && descriptor.getKey("/FontName").isName())
            name = descriptor.getKey("/FontName");
    }
    if (!name.isName()) return {};
    // qpdf returns names with their leading slash, which is cut off here.
    std::string text = name.getName().substr(1);
    const size_t plus = text.find('+');
    // A subset tag is six letters long, so only a plus at index 6 ends one; a plus elsewhere
    // belongs to the font's name.
    if (plus == 6) text = text.substr(plus + 1);
    return text;
}

// Mends one font's mapping; true when a text changed.
bool MendMapping(TextMapping& mapping, const FontCodePoints& font) {
    bool changed = false;
    for (auto& [code, text] : mapping.texts) {
        // Only texts of a single unit are candidates; longer ones, surrogate pairs among them,
        // stay as they are.
        if (text.size() != 1 || IsPreferredTextCodePoint(text.front())) continue;
        char32_t better = font.Preferred(text.front());
        // The fallback is for a font that could not be read. When the font was read and offers
        // nothing better, the radical has a glyph of its own and stays.
        if (better == text.front() && !font.Loaded()) {
            // Without the font, a Kangxi radical reads as the ideograph it stands for.
            const QString ideograph =
                QString(QChar(text.front())).normalized(QString::NormalizationForm_KC);
            if (ideograph.size() == 1 && IsPreferredTextCodePoint(ideograph.front().unicode()))
                better = ideograph.front().unicode();
        }
        // Nothing better was found by either way, so the entry does not count as a change.
        if (better == text.front()) continue;
        text.clear();
        // Texts are UTF-16, so a code point above U+FFFF is split into a surrogate pair: U+20000
        // leaves 0x10000 after the subtraction and becomes D840 DC00.
        if (better > 0xFFFF) {
            text += char16_t(0xD800 + ((better - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((better - 0x10000) & 0x3FF));
        } else {
            text += char16_t(better);
        }
        changed = true;
    }
    return changed;
}

// Mends every font of the document; true when any mapping changed.
bool MendFonts(QPDF& pdf) {
    // Fonts are kept by face name, so several font objects with the same face load its character
    // map once.
    std::map<std::string, std::unique_ptr<FontCodePoints>> fonts;
    bool changed = false;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font")) continue;
        QPDFObjectHandle toUnicode = object.getKey("/ToUnicode");
        // Fonts without a ToUnicode stream have no map to mend and are passed over.
        if (!toUnicode.isStream()) continue;
        TextMapping mapping;
        CMapReader reader(mapping);
        QPDFObjectHandle::parseContentStream(toUnicode, &reader);
        // A look through the parsed texts first spares finding and reading the installed font when
        // no entry could change.
        const bool mendable =
            std::any_of(mapping.texts.begin(), mapping.texts.end(), [](const auto& entry) {
                return entry.second.size() == 1 && !IsPreferredTextCodePoint(entry.second.front());
            });
        if (!mendable) continue;
        const std::string face = FaceName(object);
        // A reference to the map's slot, so the object made on the next line is stored for later
        // fonts.
        std::unique_ptr<FontCodePoints>& codePoints = fonts[face];
        if (!codePoints) codePoints = std::make_unique<FontCodePoints>(face);
        if (!MendMapping(mapping, *codePoints)) continue;
        // The null filter and parameters declare the new data as plain, since the old stream's
        // compression entries do not apply to it.
        toUnicode.replaceStreamData(WriteCMap(mapping), QPDFObjectHandle::newNull(),
                                    QPDFObjectHandle::newNull());
        changed = true;
    }
    return changed;
}

}  // namespace

// Control characters are 0 to 0x1F and 0x7F to 0x9F; the radicals tested next are U+2E80 to
// U+2FDF. Tab is refused and space accepted, so a glyph that a font gives to both reads as a
// space. FontCodePoints and MendMapping both sort by this test, so a change here alters which
// entries are mended and what may replace them.
bool IsPreferredTextCodePoint(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    return c < 0x2E80 || c > 0x2FDF;
}

QString MendPdfTextLayer(const QString& path) {
    const QFileInfo file(path);
    // The second file lies in the same folder, so the rename stays within one file system: "a.pdf"
    // is mended in ".a.pdf.mending".
    const QString partial = file.dir().filePath(QStringLiteral(".%1.mending").arg(file.fileName()));
    // A link left under the name would be written through.
    QFile::remove(partial);
    try {
        QPDF pdf;
        // Keeps qpdf from printing its warnings about the file to the error output.
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        // Leaves before the writer exists, so a file that needs no mending gets no second file
        // either.
        if (!MendFonts(pdf)) return {};
        // qpdf still reads from the source while it writes, so the output must go to another file.
        QPDFWriter writer(pdf, QFile::encodeName(partial).constData());
        writer.write();
    } catch (const std::exception& e) {
        // Clears away what a failed write may have left; the PDF itself has not been touched yet.
        QFile::remove(partial);
        return QString::fromLocal8Bit(e.what());
    }
    // The rename replaces the PDF in one step, so its name leads to either the old document or the
    // complete new one.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) !=
        0) {
        // The reason is taken before the removal, which may itself change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partial);
        return reason;
    }
    return {};
}

}  // namespace platform::print

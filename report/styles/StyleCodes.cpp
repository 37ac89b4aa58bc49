// The cell style codes of the report document: measuring visible positions, editing at a caret,
// applying font changes to ranges and selections, normalising, and marking spread units.

#include <algorithm>

#include "core/files/FileTools.h"
#include "platform/io/Gbk.h"
#include "report/document/VoduDoc.h"

namespace {

constexpr QChar kEsc(CVoduDoc::kEsc);
constexpr QChar kFs(CVoduDoc::kFs);
// Limit in GBK bytes that ApplyCode passes to GbkLeft when an O code sets the face name.
constexpr int kFaceBytes = 31;

// The unit of visible positions, carets and lengths below: one byte for ASCII, two for any other
// QChar. A text of one ASCII letter and one Chinese character is 3 wide, and position 2 falls
// inside the second character.
int Width(QChar ch) {
    return ch.unicode() < 0x80 ? 1 : 2;
}

// The end of the code at `pos` (which holds ESC), or pos + 1 for a lone ESC without effect.
qsizetype CodeEnd(const QString& text, qsizetype pos) {
    // An ESC that ends the text has no letter to read, so it counts as a lone ESC.
    if (pos + 1 >= text.size()) return pos + 1;
    const char16_t letter = text[pos + 1].unicode();
    if (letter == u'O' || letter == u'P' || letter == u'Q') {
        // The value runs to the next FS wherever that stands. With no FS left, just the ESC is
        // consumed, and the letter and what follows it count as visible text.
        const qsizetype fs = text.indexOf(kFs, pos + 2);
        return fs < 0 ? pos + 1 : fs + 1;
    }
    // Two-character codes are ESC plus anything up to I, or anything from 0x80 on. ESC K therefore
    // falls through to the last return: the ESC has no width and the K is visible.
    if (letter <= u'I' || letter >= 0x80) return pos + 2;
    return pos + 1;
}

// CodeEnd returns pos + 1 both for this case and for a lone ESC. Callers that must stop at an
// unterminated O, P or Q code ask here first.
bool IsParameterCodeWithoutFs(const QString& text, qsizetype pos) {
    if (pos + 1 >= text.size()) return false;
    const char16_t letter = text[pos + 1].unicode();
    return (letter == u'O' || letter == u'P' || letter == u'Q') && text.indexOf(kFs, pos + 2) < 0;
}

// Applies one code (text.mid(pos, end - pos)) to the style.
void ApplyCode(const QString& text, qsizetype pos, qsizetype end, LogFont& style, int& colour) {
    // A lone ESC spans one character and changes nothing.
    if (end - pos < 2) return;
    const char16_t letter = text[pos + 1].unicode();
    // Cuts off ESC and letter in front and FS behind. ESC P 1 2 FS spans 5 characters, so the
    // value is the 2 characters "12". Two-character codes, and a parameter code with nothing
    // before its FS, give an empty value, which leaves the style as it was.
    const QString value = end - pos > 3 ? text.mid(pos + 2, end - pos - 3) : QString();
    switch (letter) {
        case u'A':
            style.lfItalic = 1;
            break;
        case u'B':
            style.lfItalic = 0;
            break;
        case u'C':
            style.lfUnderline = 1;
            break;
        case u'D':
            style.lfUnderline = 0;
            break;
        case u'E':
            style.lfStrikeOut = 1;
            break;
        case u'F':
            style.lfStrikeOut = 0;
            break;
        case u'G':
            style.lfWeight = 700;
            break;
        case u'H':
            style.lfWeight = 400;
            break;
        case u'O':
            if (!value.isEmpty()) style.lfFaceName = platform::io::GbkLeft(value, kFaceBytes);
            break;
        case u'P':
            if (!value.isEmpty()) style.lfHeight = value.toInt();
            break;
        case u'Q':
            if (!value.isEmpty()) colour = value.toInt();
            break;
        default:
            break;
    }
}

// Applies every code in text[from, to).
void ApplyCodes(const QString& text, qsizetype from, qsizetype to, LogFont& style, int& colour) {
    // `to` limits where a code may start, not where it ends, because CodeEnd searches the whole
    // text.
    for (qsizetype i = from; i < to;) {
        if (text[i] != kEsc) {
            ++i;
            continue;
        }
        const qsizetype end = CodeEnd(text, i);
        ApplyCode(text, i, end, style, colour);
        i = end;
    }
}

// Returns `pos` unchanged if no ESC stands there; otherwise passes the whole run of adjacent
// codes, lone ESCs included.
qsizetype SkipCodes(const QString& text, qsizetype pos) {
    while (pos < text.size() && text[pos] == kEsc) pos = CodeEnd(text, pos);
    return pos;
}

// Raw offset of a visible position; `taken` receives the visible bytes actually taken.
qsizetype RawOffset(const QString& text, int count, int* taken = nullptr) {
    // Leading codes are passed even for count 0, so position 0 lies behind the head codes,
    // directly before the first character.
    qsizetype pos = SkipCodes(text, 0);
    int got = 0;
    // The loop ends right after the last character taken, so codes between two characters lie
    // behind the returned offset and belong to the second one. A two-byte character that straddles
    // `count` is taken whole: count 1 on a Chinese character gives taken 2. If the text runs out,
    // `taken` stays below `count`.
    while (got < count && pos < text.size()) {
        if (text[pos] == kEsc) {
            pos = CodeEnd(text, pos);
            continue;
        }
        got += Width(text[pos++]);
    }
    if (taken) *taken = got;
    return pos;
}

QString StripCodes(const QString& text) {
    QString visible;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == kEsc) {
            i = CodeEnd(text, i);
        } else {
            visible += text[i++];
        }
    }
    return visible;
}

// Cell text stores its style as changes from the default, so reading starts from the default style
// and colour.
void StyleAtEnd(const QString& text, LogFont& style, int& colour) {
    style = CVoduDoc::DefaultStyle();
    colour = CVoduDoc::kDefaultColour;
    ApplyCodes(text, 0, text.size(), style, colour);
}

// The text split at two visible positions; the codes right at the end position go with the
// range.
struct Split {
    QString before;
    QString range;
    QString after;
};

// With G and H standing for whole codes, "a G b H c" split at 1 and 2 gives "a", "G b H" and "c".
// `after` thus starts with a visible character or is empty, and has lost the codes in front of it;
// callers must write its style anew. At start 0 the head codes stay in `before`.
Split SplitAt(const QString& text, int start, int end) {
    const qsizetype rawStart = RawOffset(text, start);
    // The max keeps the range from getting a negative length when `end` lies before `start`.
    const qsizetype rawEnd = SkipCodes(text, std::max(rawStart, RawOffset(text, end)));
    return {text.left(rawStart), text.mid(rawStart, rawEnd - rawStart), text.mid(rawEnd)};
}

}  // namespace

LogFont CVoduDoc::DefaultStyle() {
    LogFont style;
    CFileTools::GetDefaultLogFont(style);
    return style;
}

int CVoduDoc::VisibleLength(const QString& text) {
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == kEsc) {
            i = CodeEnd(text, i);
        } else {
            bytes += Width(text[i++]);
        }
    }
    return bytes;
}

// Both arguments are also results: `count` becomes the bytes really taken, which can be fewer at
// the end of the text or one more inside a wide character, and `text` becomes the visible
// characters before the offset. The offset refers to the text as passed in, so it must be found
// before `text` is overwritten.
int CVoduDoc::GetRawOffset(QString& text, int& count) {
    int taken = 0;
    const qsizetype raw = RawOffset(text, count, &taken);
    count = taken;
    text = StripCodes(text.left(raw));
    return int(raw);
}

// Gives the style of the character that ends at or spans `position`; position 0 gives that of the
// first character. For bold "a" followed by normal "b", positions 0 and 1 read weight 700 and
// position 2 reads 400. Callers that want the character behind a position therefore pass position
// + 1.
void CVoduDoc::ParseStyleCodes(const QString& text, int position, LogFont& style, int& colour,
                               const LogFont* startStyle, const int* startColour) {
    style = startStyle ? *startStyle : DefaultStyle();
    colour = startColour ? *startColour : kDefaultColour;
    ApplyCodes(text, 0, RawOffset(text, position), style, colour);
}

// Writes only what differs, so equal styles give an empty string. Applying the result on top of
// the old style is how the editing methods restore the style of the text behind a change.
QString CVoduDoc::BuildStyleCodes(const LogFont& oldStyle, int oldColour, const LogFont& newStyle,
                                  int newColour) {
    QString codes;
    const auto code = [&codes](char16_t letter) {
        codes += kEsc;
        codes += QChar(letter);
    };
    const auto parameter = [&codes](char16_t letter, const QString& value) {
        codes += kEsc;
        codes += QChar(letter);
        codes += value;
        codes += kFs;
    };
    if (newColour != oldColour) parameter(u'Q', QString::number(newColour));
    if (newStyle.lfHeight != oldStyle.lfHeight) parameter(u'P', QString::number(newStyle.lfHeight));
    if (newStyle.lfFaceName != oldStyle.lfFaceName) parameter(u'O', newStyle.lfFaceName);
    if (bool(newStyle.lfItalic) != bool(oldStyle.lfItalic)) code(newStyle.lfItalic ? u'A' : u'B');
    if (bool(newStyle.lfUnderline) != bool(oldStyle.lfUnderline))
        code(newStyle.lfUnderline ? u'C' : u'D');
    if (bool(newStyle.lfStrikeOut) != bool(oldStyle.lfStrikeOut))
        code(newStyle.lfStrikeOut ? u'E' : u'F');
    // Weight is treated as two states, 700 or not: going from 400 to 500 writes nothing, and
    // leaving 700 writes H, which reads back as 400.
    if (newStyle.lfWeight == 700 && oldStyle.lfWeight != 700) code(u'G');
    if (oldStyle.lfWeight == 700 && newStyle.lfWeight != 700) code(u'H');
    return codes;
}

// `changes` names parameter codes by their head alone, ESC and letter, without value or FS. With
// lfHeight -12, ESC P becomes ESC P -12 FS. Values must not be present yet, since the new one is
// inserted directly behind the head. Two-character codes pass through unchanged.
QString CVoduDoc::FillStyleTemplate(const LogFont& style, int colour, const QString& changes) {
    QString filled = changes;
    const auto fill = [&filled](char16_t letter, const QString& value) {
        const QString head = QString(kEsc) + QChar(letter);
        if (!filled.contains(head)) return;
        filled.replace(head, head + value + kFs);
    };
    fill(u'O', style.lfFaceName);
    fill(u'P', QString::number(style.lfHeight));
    fill(u'Q', QString::number(colour));
    return filled;
}

// Compares heads only, never values, so `changes` can be the unfilled template.
int CVoduDoc::IsCodeOverridden(const QString& head, const QString& changes) {
    if (head.size() < 2) return 0;
    const QString own = head.left(2);
    if (changes.contains(own)) return 1;
    const char16_t letter = own[1].unicode();
    if (letter >= u'A' && letter <= u'H') {
        // On and off codes are neighbours: A/B, C/D, E/F, G/H. An even distance from A is the "on"
        // code, so G (6) pairs with H and H (7) with G. Setting bold thus overrides both the bold
        // and the normal codes already in a range.
        const char16_t partner = ((letter - u'A') % 2 == 0) ? letter + 1 : letter - 1;
        if (changes.contains(QString(kEsc) + QChar(partner))) return 1;
    }
    return 0;
}

QString CVoduDoc::RemoveOverriddenCodes(const QString& text, const QString& changes) {
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != kEsc) {
            kept += text[i++];
            continue;
        }
        // From an unterminated parameter code on, the rest is kept as it stands, including later
        // codes that `changes` would otherwise override.
        if (IsParameterCodeWithoutFs(text, i)) {
            kept += text.mid(i);
            break;
        }
        const qsizetype end = CodeEnd(text, i);
        const QString code = text.mid(i, end - i);
        if (!IsCodeOverridden(code, changes)) kept += code;
        i = end;
    }
    return kept;
}

// Replaces each run of adjacent codes with the shortest step from the style before it to the style
// after it. A G directly followed by H in normal text disappears. Codes that BuildStyleCodes
// cannot write, such as I, are dropped as well.
QString CVoduDoc::NormalizeStyleCodes(const QString& text) {
    LogFont current = DefaultStyle();
    int currentColour = kDefaultColour;
    QString result;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype runEnd = SkipCodes(text, pos);
        if (runEnd > pos) {
            LogFont next = current;
            int nextColour = currentColour;
            ApplyCodes(text, pos, runEnd, next, nextColour);
            const QString codes = BuildStyleCodes(current, currentColour, next, nextColour);
            // Codes after the last character go, unless they are all the text holds.
            if (!(runEnd >= text.size() && !result.isEmpty())) result += codes;
            current = next;
            currentColour = nextColour;
            pos = runEnd;
        }
        if (pos >= text.size()) break;
        // The run of codes has been passed, so `pos` holds a visible character and the next ESC
        // lies further on; each round therefore advances.
        const qsizetype nextEsc = text.indexOf(kEsc, pos);
        if (nextEsc < 0) {
            result += text.mid(pos);
            break;
        }
        result += text.mid(pos, nextEsc - pos);
        pos = nextEsc;
    }
    return result;
}

QString CVoduDoc::ApplyStyleToText(const QString& text, int start, int end, const LogFont& style,
                                   int colour, const QString& changes) {
    if (start > end) std::swap(start, end);
    LogFont following;
    int followingColour = 0;
    // Must be read from the untouched text: end + 1 addresses the character behind the range,
    // whose style has to survive the change.
    ParseStyleCodes(text, end + 1, following, followingColour);
    const QString filled = FillStyleTemplate(style, colour, changes);
    const Split parts = SplitAt(text, start, end);
    // The new codes come first, and the range's own codes follow without those they override.
    // Making a range bold therefore keeps a colour change inside it.
    QString result = parts.before + filled + RemoveOverriddenCodes(parts.range, changes);
    if (!parts.after.isEmpty()) {
        LogFont atEnd;
        int atEndColour = 0;
        // Making "b" in plain "abc" bold leaves the result at weight 700 after "b", while "c" had
        // the default. The difference, an H when the default weight is not 700, goes in front of
        // "c".
        StyleAtEnd(result, atEnd, atEndColour);
        result += BuildStyleCodes(atEnd, atEndColour, following, followingColour) + parts.after;
    }
    // The codes at the head become the shortest form of the first character's style.
    LogFont first;
    int firstColour = 0;
    // With start 0 the old head codes sit in `before` and the new ones follow, so the head may set
    // the same property twice. Text without characters keeps its codes here, so an empty cell can
    // carry a style.
    ParseStyleCodes(result, 0, first, firstColour);
    return BuildStyleCodes(DefaultStyle(), kDefaultColour, first, firstColour) +
           result.mid(SkipCodes(result, 0));
}

// The insertion point lies before any codes that follow the character left of the caret, so new
// text takes that character's style; at caret 0 it takes the first character's. The caret moves by
// visible bytes, not by the raw length of `inserted`.
void CVoduDoc::InsertText(QString& text, const QString& inserted, int& caret) {
    text.insert(RawOffset(text, caret), inserted);
    caret += VisibleLength(inserted);
}

// A positive count deletes behind the caret, a negative one in front of it. The count is in bytes
// but characters go whole, so a count of 1 removes a complete two-byte character.
void CVoduDoc::DeleteChars(QString& text, int& caret, int count) {
    if (count == 0) return;
    const bool forward = count > 0;
    const int wanted = std::abs(count);
    int deleted = 0;
    while (deleted < wanted) {
        int taken = 0;
        // The offset ends right behind the character to delete, which makes it raw - 1. Going
        // forward, asking for one byte past the caret reaches the next character.
        const qsizetype raw = RawOffset(text, caret + (forward ? 1 : 0), &taken);
        // Stops at the start of the text, or, going forward, when no character lies beyond the
        // caret.
        if (taken == 0 || (forward && taken <= caret)) break;
        const int width = Width(text[raw - 1]);
        text.remove(raw - 1, 1);
        deleted += width;
        // The caret lands where the deleted character began. With a one-byte and a two-byte
        // character and the caret at 3, taken is 3 and width 2, so it moves to 1; deleting forward
        // from 1 leaves it at 1.
        caret = taken - width;
    }
    caret = std::clamp(caret, 0, VisibleLength(text));
    // Only characters were removed, so codes that stood around them may now be adjacent or
    // trailing; normalising merges them.
    text = NormalizeStyleCodes(text);
}

// Removes the range and returns its characters without codes. The remaining text keeps its look,
// because the style behind the range is read before the cut and written again at the joint.
// Cutting a whole text leaves its head codes.
QString CVoduDoc::CutTextRange(QString& text, int start, int end) {
    if (start > end) std::swap(start, end);
    LogFont following;
    int followingColour = 0;
    ParseStyleCodes(text, end + 1, following, followingColour);
    const Split parts = SplitAt(text, start, end);
    QString result = parts.before;
    if (!parts.after.isEmpty()) {
        LogFont atEnd;
        int atEndColour = 0;
        StyleAtEnd(parts.before, atEnd, atEndColour);
        result += BuildStyleCodes(atEnd, atEndColour, following, followingColour) + parts.after;
    }
    text = result;
    return StripCodes(parts.range);
}

// Adds the ESC-and-letter heads without values or duplicates, in the form FillStyleTemplate
// expects. `heads` is not cleared, so calls accumulate.
void CVoduDoc::AddCodeHeads(QStringList& heads, const QString& codes) {
    for (qsizetype i = 0; i < codes.size();) {
        if (codes[i] != kEsc) {
            ++i;
            continue;
        }
        const qsizetype end = CodeEnd(codes, i);
        if (end - i >= 2) {
            const QString head = codes.mid(i, 2);
            if (!heads.contains(head)) heads.append(head);
        }
        i = end;
    }
}

void CVoduDoc::CollectRangeCodes(const QString& text, int start, int end, LogFont& style,
                                 int& colour, QStringList& heads) {
    if (start > end) std::swap(start, end);
    ParseStyleCodes(text, start, style, colour);
    const LogFont base = DefaultStyle();
    AddCodeHeads(heads, BuildStyleCodes(base, kDefaultColour, style, colour));
    const qsizetype rawStart = RawOffset(text, start);
    // Unlike SplitAt, this leaves out codes behind the last selected character, since they affect
    // only what follows.
    const qsizetype rawEnd = RawOffset(text, end);
    LogFont running = style;
    int runningColour = colour;
    for (qsizetype i = rawStart; i < rawEnd;) {
        if (text[i] != kEsc) {
            ++i;
            continue;
        }
        const qsizetype codeEnd = CodeEnd(text, i);
        ApplyCode(text, i, codeEnd, running, runningColour);
        // Each running style is compared with the default, not with the one before, so a code that
        // returns to the default adds no head.
        AddCodeHeads(heads, BuildStyleCodes(base, kDefaultColour, running, runningColour));
        i = codeEnd;
    }
}

int CVoduDoc::MarkSpreadUnits(QString& marked, const QString& text) {
    const QString mark = QString(kEsc) + u'I';
    marked.clear();
    int marks = 0;
    bool afterUnit = false;  // the last thing copied was a unit not yet followed by a mark
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text[i];
        if (ch == kEsc) {
            // An unterminated parameter code ends the copy; it and the text behind it are left
            // out.
            if (IsParameterCodeWithoutFs(text, i)) break;
            const qsizetype end = CodeEnd(text, i);
            marked += text.mid(i, end - i);
            i = end;
        } else if (ch == u' ') {
            // The space itself is never copied. The first one behind a unit turns into a mark
            // unless it ends the text; further ones find afterUnit false and vanish, so "a  b"
            // gets one mark.
            if (afterUnit && i + 1 < text.size()) {
                marked += mark;
                ++marks;
            }
            afterUnit = false;
            ++i;
        } else if (Width(ch) == 1) {
            marked += ch;
            afterUnit = true;
            ++i;
        } else {
            // Separates a one-byte run from a wide character that follows it without a space.
            if (afterUnit) {
                marked += mark;
                ++marks;
            }
            marked += ch;
            ++i;
            afterUnit = true;
            if (i < text.size()) {
                marked += mark;
                ++marks;
                afterUnit = false;
            }
        }
    }
    return marks;
}

// Gives a reference into the stored cell text, with its layers, so assigning to it changes the
// document. Callers check or clamp column and row beforehand.
QString& CVoduDoc::CellAt(int column, int row) {
    return m_data.cellText[m_data.CellIndex(column, row)];
}

void CVoduDoc::GetSelectionStyle(LogFont& style, int& colour, QStringList& heads) const {
    const CVoduData& d = m_data;
    heads.clear();
    style = DefaultStyle();
    colour = kDefaultColour;
    const int left = std::min(d.nSelFromCol, d.nSelToCol);
    const int top = std::min(d.nSelFromRow, d.nSelToRow);
    const bool block = d.nSelMode == 2;
    const int column = block ? left : d.nCurCol;
    const int row = block ? top : d.nCurRow;
    if (!d.IsCellInside(column, row)) return;
    const QString text = CVoduData::GetLayer(d.CellText(column, row), m_nEditLayer);
    const int start = std::min(d.nSelTextStart, d.nSelTextEnd);
    // start + 1 reads the first selected character, as ParseStyleCodes reports the character
    // ending at a position. A plain caret reads the character before it.
    const int position = block ? 0 : d.nSelMode == 1 ? start + 1 : d.nCaretPos;
    ParseStyleCodes(text, position, style, colour);

    LogFont ignored;
    int ignoredColour = 0;
    if (d.nSelMode == 1 && d.nSelTextStart != d.nSelTextEnd) {
        // CollectRangeCodes overwrites the style passed to it, so it gets throwaway variables and
        // the style read above stays.
        CollectRangeCodes(text, d.nSelTextStart, d.nSelTextEnd, ignored, ignoredColour, heads);
    } else if (block) {
        QList<CIntRect> blocks = d.extraSelRects;
        blocks.append({left, top, std::max(d.nSelFromCol, d.nSelToCol),
                       std::max(d.nSelFromRow, d.nSelToRow)});
        for (const CIntRect& b : blocks)
            for (int r = std::max(b.top, 0); r <= std::min(b.bottom, d.nRowNum - 1); ++r)
                for (int c = std::max(b.left, 0); c <= std::min(b.right, d.nColNum - 1); ++c) {
                    const QString cell = CVoduData::GetLayer(d.CellText(c, r), m_nEditLayer);
                    if (cell.isEmpty()) continue;
                    // Only what differs from the style read counts: a block bold throughout
                    // names no weight, whatever codes make it bold.
                    const int length = VisibleLength(cell);
                    // Stepping by single bytes reaches each character; a position inside a wide
                    // one just reads the same style again.
                    for (int p = 0; p <= length; ++p) {
                        LogFont at;
                        int atColour = 0;
                        ParseStyleCodes(cell, p, at, atColour);
                        const auto differs = [&heads](bool different, char letter) {
                            const QString head = QString(QChar(kEsc)) + QChar(letter);
                            if (different && !heads.contains(head)) heads.append(head);
                        };
                        differs(at.lfFaceName != style.lfFaceName, 'O');
                        differs(at.lfHeight != style.lfHeight, 'P');
                        differs(atColour != colour, 'Q');
                        // Weight, italic, underline and strikeout are reported under their "on"
                        // letter whichever way they differ; IsCodeOverridden treats both letters
                        // of a pair alike.
                        differs(at.lfWeight != style.lfWeight, 'G');
                        differs(at.lfItalic != style.lfItalic, 'A');
                        differs(at.lfUnderline != style.lfUnderline, 'C');
                        differs(at.lfStrikeOut != style.lfStrikeOut, 'E');
                    }
                }
    }
}

// Returns 1 for a block selection and 0 otherwise, even when the current cell lies outside the
// table and nothing changes.
int CVoduDoc::ApplyStyleToSelection(const LogFont& style, int colour, const QString& changes) {
    CVoduData& d = m_data;
    const auto apply = [&](int column, int row, int start, int end) {
        QString& cell = CellAt(column, row);
        const QString layer = CVoduData::GetLayer(cell, m_nEditLayer);
        cell = CVoduData::SetLayer(cell, m_nEditLayer,
                                   ApplyStyleToText(layer, start, end, style, colour, changes));
    };
    // The texts before the change make its undo record.
    if (d.nSelMode == 2 || d.IsCellInside(d.nCurCol, d.nCurRow)) PushSelectionTextUndo();
    if (d.nSelMode == 2) {
        QList<CIntRect> blocks = d.extraSelRects;
        blocks.append({std::min(d.nSelFromCol, d.nSelToCol), std::min(d.nSelFromRow, d.nSelToRow),
                       std::max(d.nSelFromCol, d.nSelToCol), std::max(d.nSelFromRow, d.nSelToRow)});
        for (const CIntRect& b : blocks)
            for (int r = std::max(b.top, 0); r <= std::min(b.bottom, d.nRowNum - 1); ++r)
                for (int c = std::max(b.left, 0); c <= std::min(b.right, d.nColNum - 1); ++c) {
                    // This length also counts the codes, so it can exceed the visible one.
                    // RawOffset stops at the end of the text, so the range simply covers the whole
                    // cell.
                    const int length = platform::io::GbkLength(
                        CVoduData::GetLayer(d.CellText(c, r), m_nEditLayer));
                    apply(c, r, 0, length);
                }
        return 1;
    }
    if (d.IsCellInside(d.nCurCol, d.nCurRow))
        apply(d.nCurCol, d.nCurRow, d.nSelTextStart, d.nSelTextEnd);
    return 0;
}

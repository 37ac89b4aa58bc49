// Cell style codes: visible positions, normalising, applying font changes, editing at a caret,
// cutting, the style at the caret and spread units.

#include <gtest/gtest.h>

#include "report/document/VoduDoc.h"

namespace {

// Test texts spell ESC as "~" and FS as "|".
QString T(const char* text) {
    QString out = QString::fromUtf8(text);
    out.replace(u'~', QChar(0x1B));
    out.replace(u'|', QChar(0x1C));
    return out;
}

LogFont Bold() {
    LogFont style = CVoduDoc::DefaultStyle();
    style.lfWeight = 700;
    return style;
}

LogFont Face(const char* face) {
    LogFont style = CVoduDoc::DefaultStyle();
    style.lfFaceName = QString::fromUtf8(face);
    return style;
}

TEST(StyleCodesTest, RawOffsetsCountVisibleBytesAndKeepCharactersWhole) {
    const struct {
        const char* text;
        int count;
        int offset;
        int taken;
        const char* visible;
    } cases[] = {
        {"~G~Habc", 0, 4, 0, ""},  // count 0: the leading codes
        {"a~Gbc", 1, 1, 1, "a"},   // codes after the byte lie after the offset
        {"a~Gbc", 2, 4, 2, "ab"},       {"中文", 1, 1, 2, "中"},  // grows to complete the character
        {"中~P20|文", 3, 7, 4, "中文"}, {"ab", 9, 2, 2, "ab"},    // shrinks at the end
        {"~Jx", 1, 2, 1, "J"},                                    // a lone ESC: the letter is text
    };
    for (const auto& c : cases) {
        QString text = T(c.text);
        int count = c.count;
        EXPECT_EQ(CVoduDoc::GetRawOffset(text, count), c.offset) << c.text;
        EXPECT_EQ(count, c.taken) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.visible)) << c.text;
    }
}

TEST(StyleCodesTest, NormalisingKeepsTheShortestCodes) {
    const struct {
        const char* text;
        const char* normal;
    } cases[] = {
        {"~Ga~H", "~Ga"},  // trailing codes go
        {"~G", "~G"},      // codes alone stay
        {"~Ha", "a"},      // already the default
        {"~A~Ba", "a"},
        {"~G~P20|~Q255|ab", "~Q255|~P20|~Gab"},  // Q, P, G whatever their order
        {"a~G~Gb~Hc", "a~Gb~Hc"},
        {"~O黑体|x~O黑体|y", "~O黑体|xy"},
        {"~Pz", "Pz"},  // a P code without FS is a lone ESC
        {"~P|a", "a"},  // an empty parameter has no effect
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVoduDoc::NormalizeStyleCodes(T(c.text)), T(c.normal)) << c.text;
}

TEST(StyleCodesTest, ApplyingAChangeToARange) {
    const LogFont bold = Bold();
    const QString g = T("~G");
    EXPECT_EQ(CVoduDoc::ApplyStyleToText("abc", 1, 2, bold, 0, g), T("a~Gb~Hc"));
    EXPECT_EQ(CVoduDoc::ApplyStyleToText("abc", 0, 3, bold, 0, g), T("~Gabc"));
    EXPECT_EQ(CVoduDoc::ApplyStyleToText("abc", 2, 1, bold, 0, g), T("a~Gb~Hc"));  // either order
    // A face over a range holding another face code removes the inner one; the text after the
    // range keeps its own face.
    const QString o = T("~O");
    EXPECT_EQ(CVoduDoc::ApplyStyleToText(T("a~O楷体|bcd"), 0, 3, Face("黑体"), 0, o),
              T("~O黑体|abc~O楷体|d"));
    EXPECT_EQ(CVoduDoc::ApplyStyleToText(T("a~O楷体|bc"), 0, 3, Face("黑体"), 0, o),
              T("~O黑体|abc"));
    // The colour is filled into its template.
    EXPECT_EQ(CVoduDoc::ApplyStyleToText("xy", 0, 1, CVoduDoc::DefaultStyle(), 255, T("~Q")),
              T("~Q255|x~Q0|y"));
}

TEST(StyleCodesTest, BuildFillAndOverride) {
    LogFont to = Face("黑体");
    to.lfHeight = 20;
    to.lfItalic = 1;
    to.lfWeight = 700;
    EXPECT_EQ(CVoduDoc::BuildStyleCodes(CVoduDoc::DefaultStyle(), 0, to, 255),
              T("~Q255|~P20|~O黑体|~A~G"));
    EXPECT_EQ(CVoduDoc::BuildStyleCodes(to, 255, CVoduDoc::DefaultStyle(), 0),
              T("~Q0|~P16|~O宋体|~B~H"));
    EXPECT_EQ(CVoduDoc::FillStyleTemplate(to, 7, T("~P~G~Q")), T("~P20|~G~Q7|"));
    EXPECT_EQ(CVoduDoc::IsCodeOverridden(T("~A"), T("~B")), 1);
    EXPECT_EQ(CVoduDoc::IsCodeOverridden(T("~G"), T("~H")), 1);
    EXPECT_EQ(CVoduDoc::IsCodeOverridden(T("~O宋体|"), T("~O")), 1);
    EXPECT_EQ(CVoduDoc::IsCodeOverridden(T("~C"), T("~A")), 0);
    EXPECT_EQ(CVoduDoc::IsCodeOverridden(T("~"), T("~A")), 0);
    EXPECT_EQ(CVoduDoc::RemoveOverriddenCodes(T("a~Gb~Pc~Cd"), T("~H")), T("ab~Pc~Cd"));
}

TEST(StyleCodesTest, TheStyleAtAPosition) {
    const QString text = T("~Ga~Hb~P20|");
    LogFont style;
    int colour = -1;
    CVoduDoc::ParseStyleCodes(text, 0, style, colour);
    EXPECT_EQ(style.lfWeight, 700);  // the first character's
    CVoduDoc::ParseStyleCodes(text, 1, style, colour);
    EXPECT_EQ(style.lfWeight, 700);  // the character ending at byte 1; ~H follows it
    CVoduDoc::ParseStyleCodes(text, 2, style, colour);
    EXPECT_EQ(style.lfWeight, 400);
    EXPECT_EQ(style.lfHeight, 16);
    CVoduDoc::ParseStyleCodes(T("~O一二三四五六七八九十一二三四五六七八|x"), 0, style, colour);
    EXPECT_EQ(style.lfFaceName, QStringLiteral("一二三四五六七八九十一二三四五"));  // 31 bytes
}

TEST(StyleCodesTest, TypingAndDeletingAtTheCaret) {
    QString text = T("a~Gb");
    int caret = 1;
    CVoduDoc::InsertText(text, QStringLiteral("中"), caret);
    EXPECT_EQ(text, T("a中~Gb"));  // takes the style of the character before
    EXPECT_EQ(caret, 3);

    text = T("~Ga");
    caret = 1;
    CVoduDoc::DeleteChars(text, caret, -1);  // Backspace after the last character
    EXPECT_EQ(text, T("~G"));
    EXPECT_EQ(caret, 0);

    text = T("~Ga");
    caret = 1;
    CVoduDoc::DeleteChars(text, caret, 1);  // Delete at the end
    EXPECT_EQ(text, T("~Ga"));
    EXPECT_EQ(caret, 1);

    text = QStringLiteral("a中b");
    caret = 3;
    CVoduDoc::DeleteChars(text, caret, -1);  // both bytes go
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(caret, 1);
    caret = 0;
    CVoduDoc::DeleteChars(text, caret, 0);
    EXPECT_EQ(text, "ab");
}

TEST(StyleCodesTest, CuttingKeepsTheStyleOfWhatFollows) {
    QString text = T("a~Gbc~Hd");
    EXPECT_EQ(CVoduDoc::CutTextRange(text, 0, 2), "ab");
    EXPECT_EQ(text, T("~Gc~Hd"));
    text = T("ab~Gc");
    EXPECT_EQ(CVoduDoc::CutTextRange(text, 3, 1), "bc");
    EXPECT_EQ(text, "a");
}

TEST(StyleCodesTest, SpreadUnits) {
    const struct {
        const char* text;
        const char* marked;
        int marks;
    } cases[] = {
        {"ab cd", "ab~Icd", 1}, {"中文", "中~I文", 1}, {"ab中", "ab~I中", 1},
        {"中ab", "中~Iab", 1},  {"a  b ", "a~Ib", 1},  {"~Ga 中", "~Ga~I中", 1},
        {"a~Pb", "a", 0},  // a parameter code without FS ends the walk
    };
    for (const auto& c : cases) {
        QString marked;
        EXPECT_EQ(CVoduDoc::MarkSpreadUnits(marked, T(c.text)), c.marks) << c.text;
        EXPECT_EQ(marked, T(c.marked)) << c.text;
    }
}

class StyleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CVoduData& d = doc.GetData();
        d.nColNum = 3;
        d.nRowNum = 2;
        d.SizeArrays();
        d.cellText = {T("~Gab"), "cd", "", T("e~Af") + QChar(1) + "formula", "g", "h"};
    }
    CVoduDoc doc;
};

TEST_F(StyleSelectionTest, ABlockChangesEveryCellOfEveryBlock) {
    CVoduData& d = doc.GetData();
    d.nSelMode = 2;
    d.nSelFromCol = 1;
    d.nSelToCol = 0;
    d.nSelToRow = 0;
    d.extraSelRects = {{0, 1, 0, 1}};
    EXPECT_EQ(doc.ApplyStyleToSelection(Bold(), 0, T("~G")), 1);
    EXPECT_EQ(d.CellText(0, 0), T("~Gab"));
    EXPECT_EQ(d.CellText(1, 0), T("~Gcd"));
    EXPECT_EQ(d.CellText(0, 1), T("~Ge~Af") + QChar(1) + "formula");  // other layers kept
    EXPECT_EQ(d.CellText(1, 1), "g");
}

TEST_F(StyleSelectionTest, TheCurrentCellChangesItsSelectedRange) {
    CVoduData& d = doc.GetData();
    d.nSelMode = 1;
    d.nCurCol = 1;
    d.nSelTextStart = 1;
    d.nSelTextEnd = 2;
    EXPECT_EQ(doc.ApplyStyleToSelection(Bold(), 0, T("~G")), 0);
    EXPECT_EQ(d.CellText(1, 0), T("c~Gd"));
}

TEST_F(StyleSelectionTest, TheStyleAtTheCaretAndTheCodesInTheSelection) {
    CVoduData& d = doc.GetData();
    LogFont style;
    int colour = 0;
    QStringList heads;
    d.nCurCol = 0;
    d.nCurRow = 1;
    d.nCaretPos = 2;
    doc.GetSelectionStyle(style, colour, heads);
    EXPECT_EQ(style.lfItalic, 1);
    EXPECT_TRUE(heads.isEmpty());

    d.nSelMode = 1;
    d.nSelTextStart = 0;
    d.nSelTextEnd = 2;
    doc.GetSelectionStyle(style, colour, heads);
    EXPECT_EQ(style.lfItalic, 0);  // at the selection's first character
    EXPECT_EQ(heads, QStringList{T("~A")});

    d.nSelMode = 2;
    d.nSelFromCol = 0;
    d.nSelFromRow = 0;
    d.nSelToCol = 1;
    d.nSelToRow = 1;
    doc.GetSelectionStyle(style, colour, heads);
    EXPECT_EQ(style.lfWeight, 700);
    EXPECT_EQ(heads, (QStringList{T("~G"), T("~A")}));
}

}  // namespace

#pragma once
// CVoduDoc: the report document. It holds the report's content (CVoduData) and the layer being
// edited, and changes the content only through its operations, so that every change a user sees
// can be undone. This part holds the content and the cell style codes (StyleCodes.cpp).
//
// Style codes stand inline in a cell's layer text: ESC (0x1B) and a letter (A/B italic on/off,
// C/D underline, E/F strike-out, G/H weight 700/400, I a spread-unit mark never stored), or ESC,
// "O", "P" or "Q", a value and FS (0x1C): face name, height, colour. Positions inside a cell
// (caret, selection) count visible bytes: the text without its codes, a character of U+0080 and
// above counting two (its GBK bytes) and never split. A "raw offset" is an index into the
// QString holding the codes.
//
// ESC followed by anything above "I" other than O, P or Q (or an O, P or Q code without its FS)
// is a lone ESC without effect, the character after it visible text: the same reading as
// CFileTools::StripEscapeCodes, so that the view, the fetch functions and these operations
// agree on every visible position.

#include <QStringList>

#include "core/system/LogFont.h"
#include "platform/app/Document.h"
#include "report/model/VoduData.h"

class CVoduDoc : public platform::app::Document {
    Q_OBJECT

public:
    static constexpr char16_t kEsc = 0x1B;
    static constexpr char16_t kFs = 0x1C;
    // The colour of text without a Q code: the window-text colour.
    static constexpr int kDefaultColour = 0x000000;

    CVoduDoc() = default;

    CVoduData& GetData() { return m_data; }
    const CVoduData& GetData() const { return m_data; }
    // The layer that the view edits: 0 mother text, 1 fetch formula, 2 audit formula, 3
    // sub-table text.
    int GetEditLayer() const { return m_nEditLayer; }
    void SetEditLayer(int layer) { m_nEditLayer = layer; }

    // --- Style codes ------------------------------------------------------------------------

    // The default style: "宋体", height 16, weight 400, character set 134.
    static LogFont DefaultStyle();
    // Visible bytes of a text.
    static int VisibleLength(const QString& text);

    // Raw offset of a visible position: leading codes first, then visible characters up to the
    // count (which grows by one to complete a double-byte character, or shrinks at the end of
    // the text); the text becomes the visible characters taken. Count 0 gives the length of the
    // leading codes.
    static int GetRawOffset(QString& text, int& count);
    // The style in force at a visible position (position 0: the first character's; position p:
    // the character ending at byte p), from the given start style or the default.
    static void ParseStyleCodes(const QString& text, int position, LogFont& style, int& colour,
                                const LogFont* startStyle = nullptr,
                                const int* startColour = nullptr);
    // The codes that turn one style into another, in the order Q, P, O, A/B, C/D, E/F, G/H.
    static QString BuildStyleCodes(const LogFont& oldStyle, int oldColour, const LogFont& newStyle,
                                   int newColour);
    // A change template (codes with O, P and Q as two characters only) filled with the values.
    static QString FillStyleTemplate(const LogFont& style, int colour, const QString& changes);
    // 1 when the template holds the code's head or, for A to H, its partner's.
    static int IsCodeOverridden(const QString& head, const QString& changes);
    // The text without the codes the template overrides.
    static QString RemoveOverriddenCodes(const QString& text, const QString& changes);
    // The equivalent text with the fewest codes; a text of codes alone keeps their shortest form.
    static QString NormalizeStyleCodes(const QString& text);
    // The text with the change applied to the visible range between start and end.
    static QString ApplyStyleToText(const QString& text, int start, int end, const LogFont& style,
                                    int colour, const QString& changes);
    // Inserts at the caret (the inserted text takes the style of the character before) and moves
    // the caret past it.
    static void InsertText(QString& text, const QString& inserted, int& caret);
    // Deletes whole characters after the caret (count > 0) or before it (count < 0) until at least
    // |count| visible bytes are gone, then normalises the text.
    static void DeleteChars(QString& text, int& caret, int count);
    // Removes a visible range and returns its characters without codes; the text after the range
    // keeps its style.
    static QString CutTextRange(QString& text, int start, int end);
    // The code heads (ESC and letter) in effect within the range, added to the list once each;
    // style and colour receive the style at the range's start.
    static void CollectRangeCodes(const QString& text, int start, int end, LogFont& style,
                                  int& colour, QStringList& heads);
    static void AddCodeHeads(QStringList& heads, const QString& codes);
    // The text prepared for spread alignment: blanks dropped, ESC "I" between units (a run of
    // single-byte characters, or one double-byte character); returns the marks inserted.
    static int MarkSpreadUnits(QString& marked, const QString& text);

    // The style at the caret (or the selection's start) in the edited layer, and the code heads
    // found in the selection.
    void GetSelectionStyle(LogFont& style, int& colour, QStringList& heads) const;
    // Applies a change to every cell of a block selection (1) or to the selected range of the
    // current cell (0), in the edited layer.
    int ApplyStyleToSelection(const LogFont& style, int colour, const QString& changes);

private:
    QString& CellAt(int column, int row);

    CVoduData m_data;
    int m_nEditLayer = 0;
};

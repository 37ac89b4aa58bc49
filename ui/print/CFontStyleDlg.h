#pragma once
// CFontStyleDlg (dialog 830 "字体"): sets a font and its colour for a part of a printout or for
// report cells: face, size, bold, italic, underline, strike-out and colour. A style description
// travels with them: a text of markers, each ESC (27) and a letter, "O" face, "P" size, "Q"
// colour, "G"/"H" bold or not, "A"/"B" italic or not, "C"/"D" underline or not, "E"/"F"
// strike-out or not. Handed in, a marker says the attribute is mixed: it starts as "保持原状"
// (keep unchanged) and its box or swatch without a choice. Handed back by GetFontStyle, a marker
// says the attribute was decided and written into the font and colour. Colours are colour
// references (ui/ColorRef.h).
//
//   CFontStyleDlg dialog(font, colour, QString(), this);
//   if (dialog.DoModal() == IDOK) dialog.GetFontStyle(font, colour, description);

#include <QString>

#include "core/system/LogFont.h"
#include "ui/dialogs/CQvDlg.h"

class QButtonGroup;
class QComboBox;
class QTabBar;

class CFontStyleDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 830;
    enum ControlId {
        kFaceBox = 1000,
        kSizeBox = 1001,
        kNeedRadio = 1007,
        kNotNeededRadio = 1008,
        kKeepRadio = 1009,
        kStyleTab = 1010,
        kPreviewFrame = 1016,
        kColourButton = 1032,
        kColourSwatch = 1033,
    };
    // The styles, in the order of the tabs.
    enum Style { kBold = 0, kItalic = 1, kUnderline = 2, kStrikeOut = 3, kStyleCount = 4 };

    static constexpr ushort kEscape = 27;
    // The marker of a letter: ESC followed by the letter.
    static QString Marker(char letter);

    CFontStyleDlg(const LogFont& font, int colour, const QString& description,
                  QWidget* parent = nullptr);

    // After OK: writes what the user decided into font and colour and lists it in the
    // description (emptied first).
    void GetFontStyle(LogFont& font, int& colour, QString& description) const;

    // The colour button: the colour popup below the swatch.
    void OnColourButton();

    // The sample the preview draws.
    static QString PreviewSample() { return QStringLiteral("Qelmar软件Good 598"); }

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    enum StyleState { kNeed = 0, kNotNeeded = 1, kKeep = 2 };

    void ShowStyleTab(int tab);
    void SetStyleState(int state);
    bool IsKept(int style) const { return m_keep[style]; }
    void PaintSwatch(QPainter& painter, const QRect& area) const;
    void PaintPreview(QPainter& painter, const QRect& area) const;

    LogFont m_font;
    QString m_sizeText;
    QString m_faceText;
    QString m_description;
    int m_styleTab = kBold;
    int m_colour;
    int m_incomingColour;
    bool m_colourChanged = false;
    bool m_faceChanged = false;
    bool m_sizeChanged = false;
    bool m_colourSet = true;
    bool m_need[kStyleCount] = {};
    bool m_notNeeded[kStyleCount] = {};
    bool m_keep[kStyleCount] = {};

    QWidget* m_preview;
    QTabBar* m_tabs;
    QComboBox* m_sizeBox;
    QComboBox* m_faceBox;
    QWidget* m_swatch;
    QButtonGroup* m_states;
};

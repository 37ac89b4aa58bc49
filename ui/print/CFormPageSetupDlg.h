#pragma once
// CFormPageSetupDlg (dialog 850): the page setup of a form view. It edits the caller's copy of
// the view's print style in place: paper width and length, line spacing and the four margins in
// millimetres with one decimal (the style holds tenths of a millimetre), the orientation, the
// colours of the table and frame lines, and the font and colour of each page area. The paper is
// shown as listed (width before length) whatever the orientation. "取默认值(&G)" resets the copy
// to its template's defaults; nothing is kept unless the dialog ends with OK.
//
//   CPrintStyle copy = m_style;
//   CFormPageSetupDlg dialog(copy, templateNo, this);
//   if (dialog.DoModal() == IDOK && copy != m_style) { m_style = copy; m_style.Save(...); }

#include <QString>
#include <initializer_list>

#include "ui/dialogs/CQvDlg.h"

class CPageAreaListCtrl;
class CPrintStyle;
class QLineEdit;
class QRadioButton;

namespace ui {
class ColorSwatch;
}

class CFormPageSetupDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 850;

    // Control ids.
    static constexpr int kWidthEdit = 1017;
    static constexpr int kLengthEdit = 1018;
    static constexpr int kLineSpacingEdit = 1038;
    static constexpr int kTopEdit = 1019;
    static constexpr int kBottomEdit = 1020;
    static constexpr int kLeftEdit = 1021;
    static constexpr int kRightEdit = 1022;
    static constexpr int kPortrait = 1008;
    static constexpr int kLandscape = 1009;
    static constexpr int kAreaList = 1005;
    static constexpr int kDefaultsButton = 1041;
    static constexpr int kCopyButton = 1179;
    static constexpr int kFrameLineButton = 1011;
    static constexpr int kTableLineButton = 1010;
    static constexpr int kFrameLineSwatch = 1130;
    static constexpr int kTableLineSwatch = 1001;

    CFormPageSetupDlg(CPrintStyle& style, int templateNo, QWidget* parent = nullptr);
    ~CFormPageSetupDlg() override;

    // A millimetre value as typed: the empty text reads as 0 and a text with anything but digits
    // and "." as -1, both not numbers; otherwise the number at the start of the text.
    static double ReadMillimetres(const QString& text, bool& isNumber);

    void OnOK() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The seven values, in the order of their edits.
    enum Value { kWidth, kLength, kLineSpacing, kTop, kBottom, kLeft, kRight, kValueCount };

    void ShowStyle();
    void FillAreaList();
    void PaintSwatches();
    void EditArea();
    void ChooseLineColor(int& colorRef);
    void OnDefaults();
    void Step(int value, int delta);
    bool StepAllowed(int value, int delta) const;
    void ReadValue(int value);
    void SetValue(int value, double millimetres);
    // Disables the buttons that must not run while a font or colour is being chosen.
    void EnableButtons(std::initializer_list<int> ids, bool enable);

    CPrintStyle& m_style;
    int m_templateNo;
    CPageAreaListCtrl* m_areas;
    ui::ColorSwatch* m_frameLineSwatch;
    ui::ColorSwatch* m_tableLineSwatch;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QLineEdit* m_edits[kValueCount];
    double m_values[kValueCount] = {};
    QString m_texts[kValueCount];
};

#pragma once
// CReportPageSetupDlg (dialog 831, "Qelmar软件--页面设置"): the paper, margins, print scale,
// print order, fixed reference rows and columns and page breaks of one report. The caller fills
// the members from the report, runs the dialog and copies them back on OK:
//
//   CReportPageSetupDlg dialog(parent);
//   dialog.m_nPaperWidth = ...; ...;
//   if (dialog.DoModal() == IDOK) ... dialog.m_rectBound ...
//
// Lengths are tenths of a millimetre in the members and millimetres or centimetres in the
// fields; a typed length keeps its value (0.29 cm is 29, not 28 from the product's binary
// representation), finer digits are cut (8.35 mm is 83). The paper is shown as it lies in the
// printer (its physical width and length). OK refuses contradictory values with a message and
// the focus on the field at fault.

#include <QList>

#include "report/model/VoduData.h"
#include "ui/dialogs/CQvDlg.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

class CReportPageSetupDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 831;
    enum Control {
        kPaperWidth = 1005,
        kPaperWidthSpin = 1006,
        kPaperLength = 1007,
        kTopMargin = 1008,
        kBottomMargin = 1009,
        kLeftMargin = 1010,
        kRightMargin = 1011,
        kTopMarginSpin = 1012,
        kBottomMarginSpin = 1013,
        kLeftMarginSpin = 1014,
        kRightMarginSpin = 1015,
        kPaperLengthSpin = 1016,
        kTopRows = 1017,
        kBottomRows = 1018,
        kLeftColumns = 1019,
        kRightColumns = 1020,
        kTopRowsSpin = 1021,
        kBottomRowsSpin = 1022,
        kLeftColumnsSpin = 1023,
        kRightColumnsSpin = 1024,
        kRowsFirst = 1025,
        kColumnsFirst = 1026,
        kRowBreakList = 1032,
        kColumnBreakList = 1033,
        kCentimetres = 1035,
        kMillimetres = 1036,
        kPortrait = 1037,
        kLandscape = 1038,
        kPreview = 1043,
        kWidthLabel = 1048,
        kLengthLabel = 1049,
        kScaleList = 1190,
    };

    explicit CReportPageSetupDlg(QWidget* parent = nullptr);
    ~CReportPageSetupDlg() override;

    // A field's value in the shown unit as tenths of a millimetre: the product rounded when it
    // lies within 1e-6 of a whole number (the typed value), cut towards zero otherwise.
    static int LengthFromText(const QString& text, int factor);

    // Reads the fields back; with all also the fixed counts, the breaks and the scale.
    void ReadFields(bool all);
    // Whether the margins fit the paper: strictly (>) or not (>=).
    void UpdateFitFlags(bool strict);
    // One step of a spin control: +1 up, -1 down.
    void OnSpin(int id, int delta);
    // Leaving a margin or paper field.
    void OnLeaveField(int id);
    // A change of unit: the six lengths converted.
    void OnUnit(bool centimetres);

    int m_nTableLength = 0;
    int m_nTableWidth = 0;
    int m_nFocusList = -1;
    int m_bColumnsFirst = 0;
    int m_bRowsFirst = 1;
    int m_bPortrait = 1;
    int m_bLandscape = 0;
    int m_bMillimetres = 1;
    int m_bCentimetres = 0;
    int m_bVerticalFit = 1;
    int m_bHorizontalFit = 1;
    QList<int32_t> m_colBreaks;
    QList<int32_t> m_rowBreaks;
    CIntRect m_rectBound;
    CIntRect m_rectStatic;
    int m_nPaperWidth = 0;
    int m_nPaperLength = 0;
    int m_nScale = 100;
    int m_nRows = 0;
    int m_nCols = 0;
    QList<int32_t> m_rowHeights;
    QList<int32_t> m_colWidths;

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* Field(int id) const;
    int Factor() const { return m_bCentimetres ? 100 : 10; }
    void ShowLength(int id, int tenths);
    void UpdateSizeLabels(int left, int right, int top, int bottom);
    void RedrawPreview();
    double FieldValue(int id) const;

    QComboBox* m_scaleList = nullptr;
    QListWidget* m_rowList = nullptr;
    QListWidget* m_columnList = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QWidget* m_preview = nullptr;
    QWidget* m_orderPicture = nullptr;
};

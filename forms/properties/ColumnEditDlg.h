#pragma once
// CColumnEditDlg: dialog 854 "栏属性修改", which edits one column of the properties sheet's
// working copy or adds a new one at a position: title, formula, value type, alignment, column
// kind, scale, total, widths, decimals and the column's number. A fixed column keeps its kind,
// value type and formula, and its widths cannot exceed the module's default widths. Number boxes
// take what is typed; the ranges are checked at OK. The working copy changes only on OK.
//
//   CColumnEditDlg dialog(position, parent);
//   dialog.Setup(true, &document, &layout, list);
//   if (dialog.DoModal() == IDOK) row = dialog.GetColumnNumber() - 1;

#include "ui/dialogs/CPosMemoryDlg.h"

class CColumnAttrList;
class CFormStructure;
class CMaskedEdit;
class CQvDoc;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CColumnEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr int kDialogId = 854;

    CColumnEditDlg(int position, QWidget* parent = nullptr);
    void Setup(bool newMode, CQvDoc* document, CFormStructure* layout, CColumnAttrList* list);
    // After OK: the column's final number, from 1.
    int GetColumnNumber() const { return m_nPosition; }

    void OnNumberType();
    void OnTextType();
    void OnMinDecimalsKillFocus();
    void OnMaxDecimalsKillFocus();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Range {
        int low = 0;
        int high = 0;
    };
    void FillControls();
    void EnableNumberControls();
    // A number box with its up-down, which steps within the range without clamping typed text.
    QLineEdit* MakeNumberBox(int editId, int spinId, Range* range);
    static bool ReadBox(const QLineEdit* box, int& value);
    static bool InRange(const QLineEdit* box, const Range& range, int& value);

    bool m_bNew = false;
    CQvDoc* m_pDoc = nullptr;
    CFormStructure* m_pLayout = nullptr;
    CColumnAttrList* m_pList = nullptr;
    int m_nPosition = 0;

    QString m_sName;
    QString m_sFormula;
    bool m_bNumber = true;
    int m_nAlign = 0;  // 0 left, 1 centre, 2 right
    int m_nTotal = -1;

    CMaskedEdit* m_name;
    CMaskedEdit* m_formula;
    QComboBox* m_kinds;
    QComboBox* m_scales;
    QComboBox* m_totals;
    QRadioButton* m_numberRadio;
    QRadioButton* m_textRadio;
    QRadioButton* m_alignRadios[3];
    QLineEdit* m_number;
    QLineEdit* m_showWidth;
    QLineEdit* m_editWidth;
    QLineEdit* m_minDecimals;
    QLineEdit* m_maxDecimals;
    Range m_numberRange;
    Range m_showRange;
    Range m_editRange;
    Range m_minRange;
    Range m_maxRange;
};

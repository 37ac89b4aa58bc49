#pragma once
// The column-head cells page of the document properties sheet (CQvPublicPage3, "栏头属性") with
// its list of head blocks (CHeadCellList) and the block dialog (CHeadCellEditDlg, dialog 856).
// A block is a rectangle of the head grid (head rows by shown columns, both from 1) with its
// text. The page adds, changes and deletes blocks, takes the module's default blocks and copies
// and pastes blocks (private clipboard format 541, two lines a block: the text, then
// "left,top,right,bottom"). Pasted blocks are checked by the sheet's OK, not here.

#include <QWidget>

#include "forms/properties/LayoutRecordList.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CFormStructure;
class CMaskedEdit;
class CQvDoc;
class QLineEdit;

class CHeadCellList : public CLayoutRecordList {
    Q_OBJECT

public:
    static constexpr int kControlId = 1008;
    static constexpr unsigned kClipboardFormat = 541;

    explicit CHeadCellList(QWidget* parent = nullptr);
    void FillList() override;
    void OnTakeDefaults() override;

    int GetColumnFormat(int column) override { return column == 0 ? 0 : 2; }
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    void GetItemIcons(QList<unsigned>& iconIds) override { iconIds = {627}; }

protected:
    int RecordCount() const override;
    void RemoveRecord(int index) override;
    bool EditRecord(bool newMode, int index) override;
    int LinesPerRecord() const override { return 2; }
    QStringList RecordLines(int index) const override;
    void AppendRecord(const QStringList& lines) override;
};

class CQvPublicPage3 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDialogId = 855;

    CQvPublicPage3(CQvDoc* document, CFormStructure* layout, QWidget* parent = nullptr);
    CHeadCellList* List() const { return m_list; }

private:
    CHeadCellList* m_list;
};

class CHeadCellEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr int kDialogId = 856;

    // The block at index in modify mode; a new block is appended.
    CHeadCellEditDlg(CFormStructure* layout, bool newMode, int index, QWidget* parent = nullptr);

    // The first cell (row by row, column by column) that no block contains; false when none.
    bool FindFreeCell(int& column, int& row) const;
    // Whether a block other than `ignore` contains the cell.
    bool IsCellCovered(int column, int row, int ignore) const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    QLineEdit* MakeNumberBox(int editId, int spinId, int* high);

    CFormStructure* m_pLayout;
    bool m_bNew;
    int m_nIndex;
    QString m_sName;
    int m_shown = 0;
    int m_rows = 0;
    CMaskedEdit* m_name;
    QLineEdit* m_boxes[4];  // left, top, right, bottom
    int m_highs[4] = {1, 1, 1, 1};
};

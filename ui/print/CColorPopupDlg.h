#pragma once
// CColorPopupDlg (dialog 827): the small popup of 16 named colour cells that drops from a colour
// button. A click on a cell chooses its colour and closes with OK; "保持原状" (1008) closes with
// OK and nothing chosen (the colour stays as it is); "取消选择" (2) closes with Cancel. The popup
// opens with its top-left corner at (x, y), below the control it drops from; where it would
// pass the bottom of the screen it opens above the control instead. Colours are colour
// references (ui/ColorRef.h).
//
//   CColorPopupDlg popup(colour, x, bottom, height, this);   // colour -1: none
//   if (popup.DoModal() == IDOK && popup.IsChosen()) colour = popup.GetColor();

#include <QDialog>
#include <QRect>
#include <QString>

class CColorPopupDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 827;
    static constexpr int kKeepButton = 1008;
    static constexpr int kCellFrame = 1002;
    static constexpr int kCellCount = 16;

    // The initial colour (-1 for none) marks its cell; x, y and the control's height place it.
    CColorPopupDlg(int initialColour, int x, int y, int controlHeight, QWidget* parent = nullptr);

    int DoModal();

    bool IsChosen() const { return m_chosen; }
    int GetColor() const { return m_colour; }
    // The cell under the mouse (or of the initial colour), -1 for none.
    int GetHotCell() const { return m_hotCell; }

    // The table: cells 0 to 7 the left column top to bottom, 8 to 15 the right column.
    static int CellColor(int cell);
    static QString CellName(int cell);
    // The cell of a colour, -1 when it is none of the 16.
    static int CellOfColor(int colour);

    // The cell's rectangle inside the cell frame, and the cell at a point of the frame (-1).
    QRect CellRect(int cell) const;
    int CellAt(const QPoint& point) const;

    // Chooses a cell as a click does, and closes with OK.
    void ChooseCell(int cell);
    void SetHotCell(int cell);

    // Where the popup's top goes: y, or above the control when the popup would pass the bottom.
    static int PopupTop(int y, int popupHeight, int controlHeight, int screenBottom);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_cellFrame;
    int m_x;
    int m_y;
    int m_controlHeight;
    int m_hotCell;
    bool m_chosen = false;
    int m_colour = 0;
    bool m_placed = false;
};

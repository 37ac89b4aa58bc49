#pragma once
// The card of a card document: a page of positioned boxes (CardItemRecord), each with a frame of
// single or double lines and a text whose lines "\" separates, under a title box. CCardLayout
// scales the boxes from card units to the window (screen margins and size) or to the paper
// (print margins less the printer's unprintable border), draws them, and reads and edits the
// stored print settings of the card (list-view print settings, dialog 970).
//
//   CCardLayout& layout = document.m_layout;
//   layout.m_items.push_back(item);                  // the module fills the items
//   layout.LoadPrintSettings(key, 30, title);
//   layout.CalculateScale();
//   layout.Draw(painter, false, false);              // on the screen
//
// On a pre-printed form no frame line is drawn, and items not flagged for such forms print no
// text.

#include <QColor>
#include <QRect>
#include <QString>
#include <vector>

#include "core/system/LogFont.h"

class QPainter;
class QFont;

namespace platform::print {
struct PrintInfo;
}

class CardItemRecord {
public:
    void Set(const QString& text, int left, int top, int right, int bottom, int leftLine,
             int topLine, int rightLine, int bottomLine, int printOnForm, int attr1, int attr2,
             int align, int attr4, int attr5, int attr6, int attr7);

    // Draws the box at its device rectangle. `band` fills the text bands (none: transparent).
    void Draw(QPainter& painter, const QRect& box, const QFont& font, const QColor& colour,
              bool onForm, int lineWidth, const QColor& band = QColor()) const;
    // The bands the text lines are drawn in: the box's height divided equally, less twice the
    // line width left and right.
    static std::vector<QRect> TextBands(const QRect& box, int lines, int lineWidth);
    // The lines of the text ("\" separates them).
    QStringList Lines() const;

    QString sText;
    qint32 nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    qint32 nLeftLine = 1, nTopLine = 1, nRightLine = 0, nBottomLine = 0;
    // Kept for the module; the layout reads none of them (the fourth is nAlign).
    qint32 nAttr1 = 1, nAttr2 = 1, nAttr3 = 0;
    qint32 nAlign = 6;  // 0 left, 2 right, 6 centred
    qint32 nAttr5 = 2, nAttr6 = 2, nAttr7 = 1;
    qint32 bPrintOnForm = 1;
};

class CCardLayout {
public:
    CCardLayout();

    static CardItemRecord MakeTitleItem(int height, const QString& text);
    // Reads the list-view print settings under the key from the parameter database.
    void LoadPrintSettings(int key, int titleHeight, const QString& defaultTitle);
    void CalculateScale();
    void Draw(QPainter& painter, bool printing, bool onForm, const QColor& band = QColor()) const;
    // The screen rectangle of the title box (title) or of the item.
    QRect GetItemScreenRect(int index, bool title) const;
    // Dialog 970 on the current settings; 1 when confirmed (the values are taken back).
    int EditPageSetup(QWidget* parent);
    // Paper, margins check and print scales; 0 without a printer.
    int PreparePrinting(platform::print::PrintInfo& info);

    std::vector<CardItemRecord> m_items;
    CardItemRecord m_titleItem;
    int m_screenMargins[4] = {10, 10, 10, 10};
    int m_printMargins[4] = {200, 200, 200, 200};
    int m_screenWidth = 790;
    int m_screenHeight = 470;
    int m_paperWidth = 2100;
    int m_paperLength = 2970;
    int m_titleColour = 0;
    int m_bodyColour = 0;
    QRect m_bounds;  // left, top, right, bottom of all items (card units)
    LogFont m_titleFont;
    LogFont m_bodyFont;
    int m_bLandscape = 0;
    double m_screenScaleX = 0, m_screenScaleY = 0, m_printScaleX = 0, m_printScaleY = 0;
    double m_unitX = 1.0, m_unitY = 1.0;
    double m_fontScale = 0;
    int m_nSettingsKey = 0;
    // The printer's unprintable border (tenths of a millimetre), from PreparePrinting.
    int m_printOffsetX = 0, m_printOffsetY = 0;
    int m_printLineWidth = 1;

private:
    // The device rectangle of an item (or the title, index -1) in the mode.
    QRect ItemRect(int index, bool printing) const;
    int TitleHeight() const { return m_titleItem.nBottom - m_titleItem.nTop; }
};

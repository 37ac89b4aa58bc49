#pragma once
// Working a scroll bar with the mouse as a person does: a click on one of its arrows or on the
// trough beside the thumb, a drag of the thumb, or an item of the menu a right click on the bar
// opens. The calls return once the clicks are sent; what the program does with them is for the
// test to wait for.
//
//   ClickScrollBar(view->HorizontalBar(), QStyle::SC_ScrollBarAddPage);  // a page right
//   DragScrollThumb(view->HorizontalBar(), 163);
//   ASSERT_TRUE(ChooseScrollBarMenuItem(view->VerticalBar(), QStringLiteral("底部")));

#include <QStyle>

class QScrollBar;
class QString;

// Clicks the middle of the part: an arrow (SC_ScrollBarSubLine, SC_ScrollBarAddLine) or the
// trough before or after the thumb (SC_ScrollBarSubPage, SC_ScrollBarAddPage). False (with a test
// failure) when the bar is hidden or does not show the part.
bool ClickScrollBar(QScrollBar* bar, QStyle::SubControl part);

// Takes the thumb in its middle and drags it to where it shows the value, then lets it go. False
// (with a test failure) when the bar is hidden or has no thumb to take.
bool DragScrollThumb(QScrollBar* bar, int value);

// Right-clicks the bar and clicks the item with the text (Qt's own as the program's translation
// shows it: "顶端", "底部", "向上翻页"...) in the menu that opens. False (with a test failure) when
// no menu opens or it has no such item.
bool ChooseScrollBarMenuItem(QScrollBar* bar, const QString& text);

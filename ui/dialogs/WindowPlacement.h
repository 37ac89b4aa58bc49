#pragma once
// The window side of the remembered window rectangles: taking a window's screen rectangle into
// the memory, moving a window to its remembered corner, and the default placements relative to a
// reference window for a window without a remembered position. Rectangles are the windows'
// frame rectangles in screen coordinates; only the top-left corner of a remembered rectangle
// places a window, which keeps its current size.

#include <QRect>

#include "core/system/RectMemory.h"

class QWidget;

namespace ui {

// The memory every remembering dialog uses. The application hands in the one it loads at
// start-up and saves at exit; until it does, a memory of this process serves.
CRectMemory& WindowRectMemory();
void SetWindowRectMemory(CRectMemory* memory);

// The application's main window: the first top-level main window, a visible one preferred; null
// when there is none.
QWidget* ApplicationMainWindow();

// The widget's rectangle on the screen (a window's with its frame).
QRect ScreenRectOf(const QWidget* widget);

// Stores the window's screen rectangle under the key; without a window nothing happens.
void RememberWindow(CRectMemory& memory, int key, const QWidget* window);

// Moves the window to the corner remembered under the key, keeping its size; false without a
// window or when the key is not remembered.
bool MoveToRemembered(const CRectMemory& memory, int key, QWidget* window);

// The remembered corner when there is one; otherwise, with a mode other than 0, the placement of
// the mode relative to the reference window (given, else the main window unless `parentFlag`,
// else the window's parent). False without a window or without any reference window; true when
// the window was placed or mode 0 lets it stay where it is.
bool PlaceWindow(const CRectMemory& memory, int key, QWidget* window, int mode, bool parentFlag,
                 QWidget* reference = nullptr);

// The system sizes a placement uses: frame and caption sizes measured on a shown window with a
// frame, the style's sizes otherwise; the height of the window's screen.
CRectMemory::Metrics PlacementMetrics(const QWidget* window, const QWidget* reference);

}  // namespace ui

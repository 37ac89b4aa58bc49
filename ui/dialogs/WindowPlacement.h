#pragma once
// Where dialogs stand on the screen: the window side of the remembered window rectangles, the
// default placements relative to a reference window, centring on the window a dialog opens over,
// and keeping a dialog wholly on the screen.
//
// A window manager frames a window only after it is shown, so a place computed while a dialog
// opens cannot rest on a frame the dialog does not have yet. Places are therefore kept as client
// positions: a remembered rectangle is the window's client rectangle in screen coordinates, and a
// dialog is put back with its client area there, which is where it was shown, whatever frame it
// gets and whenever it gets it. Only where a frame matters (a placement relative to another
// window's frame, keeping the frame on the screen) is the frame counted: the dialog's own once it
// has one, else as on a framed dialog seen (all dialogs get the same frame), else as on the window
// it opens over, else none.
//
//   ui::MoveToRemembered(ui::WindowRectMemory(), 863, dialog);   // before it shows
//   ...
//   ui::RememberWindow(ui::WindowRectMemory(), 863, dialog);     // when it closes

#include <QMargins>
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

// The window a dialog opens over: its parent's window; for a dialog without a parent the window
// that was active when it opened (the main window or the dialog it was opened from), else the
// main window. Null when there is none.
QWidget* OpeningReference(const QWidget* dialog);

// The widget's rectangle on the screen (a window's with its frame).
QRect ScreenRectOf(const QWidget* widget);

// The frame the window has, or will have once a window manager frames it (see above).
QMargins ExpectedFrameMargins(const QWidget* window);

// The available area of the screen a window is placed on: the screen of its reference window
// (OpeningReference), else its own.
QRect AvailableArea(const QWidget* window);

// The rectangle moved, keeping its size, to lie wholly inside the area; one larger than the area
// keeps its top or left edge on the area's.
QRect PulledInside(const QRect& rect, const QRect& area);

// Puts the window's client area at the point, pulled in so that the window with its frame lies
// wholly on the available area of its screen.
void PlaceClientAt(QWidget* window, const QPoint& clientTopLeft);
// Pulls the window, where it stands, wholly onto the available area of its screen.
void KeepOnScreen(QWidget* window);
// Centres the window's client area on the client area of the window it opens over (on the
// available area without one), kept wholly on the screen. Over a window that is shown but has not
// appeared yet (a window manager may still frame it and move its client area), the window is
// centred again when that one appears, unless it was placed meanwhile.
void CentreOnReference(QWidget* window);

// Stores the window's client rectangle under the key; without a window nothing happens.
void RememberWindow(CRectMemory& memory, int key, const QWidget* window);

// Puts the window's client area at the corner remembered under the key, keeping its size, on the
// screen; false without a window or when the key is not remembered.
bool MoveToRemembered(const CRectMemory& memory, int key, QWidget* window);

// The remembered corner when there is one; otherwise, with a mode other than 0, the placement of
// the mode relative to the reference window (given, else the main window unless `parentFlag`,
// else the window's parent), the window counted with the frame it will have. False without a
// window or without any reference window; true when the window was placed or mode 0 lets it stay
// where it is.
bool PlaceWindow(const CRectMemory& memory, int key, QWidget* window, int mode, bool parentFlag,
                 QWidget* reference = nullptr);

// The system sizes a placement uses: the frame of dialogs (ExpectedFrameMargins) and the bottom of
// the window's screen.
CRectMemory::Metrics PlacementMetrics(const QWidget* window);

}  // namespace ui

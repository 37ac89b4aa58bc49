#pragma once
// The pictures of the file and edit commands that toolbars of several kinds of window carry:
// new, open, save, print preview, print, cut, copy, paste, undo and redo. Drawn in code (the
// program carries no toolbar bitmaps), on the grid and in the palette of
// ui/frames/ToolbarDrawing.h.
//
//     action->setIcon(ui::CommandIcon(ui::ID_FILE_PRINT));

#include <QIcon>

namespace ui {

// The picture of one of those commands; a null icon for any other command.
QIcon CommandIcon(int commandId);

}  // namespace ui

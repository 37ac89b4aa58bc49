#pragma once
// The one watch over every editable text control of the program: a plain edit, an editable combo
// box, a spin box, a masked edit with or without a filter, a multi-line edit, an item editor of a
// list, in the program's dialogs and in the toolkit's own (font, colour, print, preview). Text a
// user enters into one (typed, committed by an input method, pasted by key, context menu or
// middle button, dropped) passes ui::AcceptEnteredText before it goes in: a character the year
// file's backup cannot hold is refused there, by name, and the control keeps what it had. A text
// the program itself sets (one read from a file another program wrote) is left alone. A number
// field (ui/input/NumberFields.h) takes the full-width digits, full stops and minus of input
// methods as their ASCII forms ("１２。５" is "12.5"), completes nothing from its list, and what it
// cannot take as a whole stays out with the beep and a note at the field of what it takes
// (ui/input/RefusalNote.h); a masked edit does all that by itself, as number cells do.
//
//   ui::WatchEnteredText();            // once, after the QApplication exists
//
// The file dialogs of the toolkit are left alone: they choose files that exist on the disk.

namespace ui {

void WatchEnteredText();

}  // namespace ui

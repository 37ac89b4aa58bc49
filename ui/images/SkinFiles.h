#pragma once
// Where dialog skins live: "<base>_Dlg<id>.bmp" for one dialog template and "<base>_Dlg.bmp"
// shared by all dialogs, <base> being the program's file name without extension ("kavo"). They
// are looked for in the picture folders (beside the program, then the user's data folder).

#include <QString>

class QWidget;

namespace ui {

// The program's file name without folder and extension; empty without an application object.
QString SkinBaseName();
// "<base>_Dlg<id>.bmp" and "<base>_Dlg.bmp", without folder; empty when there is no base name.
QString DialogSkinFileName(unsigned templateId);
QString SharedSkinFileName();

// The first picture folder that holds a file of that name; empty when none does.
QString FindPictureFile(const QString& fileName);
// Where a picture of that name is kept: in the first picture folder that can be written (beside
// the program when that folder is writable, else the user's data folder). Empty for no name.
QString PictureFileTarget(const QString& fileName);
// Copies the chosen picture over the target, replacing it only once the copy is complete; false
// when it cannot be read or written.
bool CopyPictureFile(const QString& source, const QString& target);

// Asks for a bitmap to use as a background, starting at the current picture; empty when the
// user cancels.
QString ChooseBackgroundBitmap(QWidget* parent, const QString& caption, const QString& initialPath);

// The dialog's own picture in any picture folder, else the shared one; empty when neither
// exists.
QString FindDialogSkin(unsigned templateId);

// Where a picture chosen for the dialog is kept: its own name in the first picture folder that
// can be written (beside the program when that folder is writable, else the user's data folder).
// Empty when there is no base name.
QString DialogSkinTarget(unsigned templateId);

}  // namespace ui

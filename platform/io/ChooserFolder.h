#pragma once
// Where a file chooser opens: the folder the user last chose a file in during this run, else the
// data root (never the program's own folder or whatever the current directory happens to be).
//
//     QFileDialog dialog(parent, caption, platform::io::ChooserFolder());
//     if (dialog.exec() == QDialog::Accepted)
//         platform::io::RememberChooserFolder(dialog.selectedFiles().value(0));

#include <QString>

namespace platform::io {

// The last folder used that still exists, else the data root (made when missing).
QString ChooserFolder();
// Remembers the folder of a chosen file (or the folder itself) for the next chooser.
void RememberChooserFolder(const QString& chosen);

}  // namespace platform::io

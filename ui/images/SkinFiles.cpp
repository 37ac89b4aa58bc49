/*
 * Builds skin file names from the program's own file name and resolves them against the folders of
 * platform::io::PictureFolders, in the order that list gives. Looking up takes the first folder
 * that has the file, storing takes the first that can be written. An empty name passes through
 * both as an empty path, so a missing base name needs no check in the dialog functions.
 */
#include "ui/images/SkinFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "core/files/FileReplace.h"
#include "platform/io/ChooserFolder.h"
#include "platform/io/Paths.h"

namespace ui {

QString FindPictureFile(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    for (const QString& folder : platform::io::PictureFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

QString PictureFileTarget(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    const QStringList folders = platform::io::PictureFolders();
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable()) return QDir(folder).filePath(fileName);
    }
    // The last folder may not exist yet, which fails the isDir test above; CopyPictureFile creates
    // it before copying.
    return QDir(folders.value(folders.size() - 1)).filePath(fileName);
}

bool CopyPictureFile(const QString& source, const QString& target) {
    QDir().mkpath(QFileInfo(target).path());
    return CopyFileReplacing(source, target);
}

QString SkinBaseName() {
    if (!QCoreApplication::instance()) return {};
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString DialogSkinFileName(unsigned templateId) {
    const QString base = SkinBaseName();
    return base.isEmpty() ? QString() : QStringLiteral("%1_Dlg%2.bmp").arg(base).arg(templateId);
}

QString SharedSkinFileName() {
    const QString base = SkinBaseName();
    return base.isEmpty() ? QString() : base + QStringLiteral("_Dlg.bmp");
}

QString FindDialogSkin(unsigned templateId) {
    const QString own = FindPictureFile(DialogSkinFileName(templateId));
    // The own name is tried in all folders first: for template 130, "kavo_Dlg130.bmp" in the last
    // folder wins over "kavo_Dlg.bmp" in the first.
    return own.isEmpty() ? FindPictureFile(SharedSkinFileName()) : own;
}

QString DialogSkinTarget(unsigned templateId) {
    return PictureFileTarget(DialogSkinFileName(templateId));
}

QString ChooseBackgroundBitmap(QWidget* parent, const QString& caption,
                               const QString& initialPath) {
    // The picture usually comes from the user's own folders, not from beside the program where
    // the skin file lives: the chooser opens where the user last chose a file, or the data root.
    QFileDialog dialog(parent, caption, platform::io::ChooserFolder(),
                       QStringLiteral("位图文件(*.bmp)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&S.选定"));
    // Only the name is passed, since a full path would move the dialog to that picture's folder.
    dialog.selectFile(QFileInfo(initialPath).fileName());
    if (dialog.exec() != QDialog::Accepted) return {};
    const QString chosen = dialog.selectedFiles().value(0);
    // Reached only on acceptance, so a cancelled dialog leaves the remembered folder as it was.
    platform::io::RememberChooserFolder(chosen);
    return chosen;
}

}  // namespace ui

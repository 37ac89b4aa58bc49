/*
 * Builds the file names of dialog skin pictures from the program's own name and looks them up in
 * the picture folders. A dialog's own picture goes before the shared one, and without a program
 * name the results are empty.
 */
#include "ui/SkinFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/io/Paths.h"

namespace ui {
namespace {

QString FindInPictureFolders(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    for (const QString& folder : platform::io::PictureFolders()) {
        const QString path = QDir(folder).filePath(fileName);
        // The first folder holding the file wins, so the order of PictureFolders() decides between
        // duplicates.
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

}  // namespace

QString SkinBaseName() {
    if (!QCoreApplication::instance()) return {};
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString DialogSkinFileName(unsigned templateId) {
    const QString base = SkinBaseName();
    // Program Demo and template 130 give Demo_Dlg130.bmp.
    return base.isEmpty() ? QString() : QStringLiteral("%1_Dlg%2.bmp").arg(base).arg(templateId);
}

QString SharedSkinFileName() {
    const QString base = SkinBaseName();
    return base.isEmpty() ? QString() : base + QStringLiteral("_Dlg.bmp");
}

QString FindDialogSkin(unsigned templateId) {
    const QString own = FindInPictureFolders(DialogSkinFileName(templateId));
    return own.isEmpty() ? FindInPictureFolders(SharedSkinFileName()) : own;
}

QString DialogSkinTarget(unsigned templateId) {
    const QString name = DialogSkinFileName(templateId);
    if (name.isEmpty()) return {};
    const QStringList folders = platform::io::PictureFolders();
    for (const QString& folder : folders) {
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable()) return QDir(folder).filePath(name);
    }
    // With no writable folder the last one is named all the same, so the caller must be ready for
    // a failing write.
    return QDir(folders.value(folders.size() - 1)).filePath(name);
}

}  // namespace ui

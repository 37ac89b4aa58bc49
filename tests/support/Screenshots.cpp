#include "Screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace {

// The build folder (the nearest folder above the test program that holds CMakeCache.txt), else
// the test program's own folder.
QString ScreenshotFolder() {
    const QString programDir = QCoreApplication::applicationDirPath();
    QDir dir(programDir);
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt"))) {
            return dir.filePath(QStringLiteral("screenshots"));
        }
    } while (dir.cdUp());
    return QDir(programDir).filePath(QStringLiteral("screenshots"));
}

// The share of pixels, in per mille, that differ from the picture's most frequent colour.
int PerMilleOffBackground(const QImage& image) {
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
    }
    qint64 most = 0;
    for (qint64 count : counts) most = std::max(most, count);
    const qint64 all = qint64(image.width()) * image.height();
    return all == 0 ? 0 : int((all - most) * 1000 / all);
}

bool Holds(const QString& text, const QString& wanted) {
    return QString(text).remove(u'&').contains(wanted);
}

// True when an item of the model below `parent` (in any column) shows the text.
bool ModelHolds(const QAbstractItemModel* model, const QModelIndex& parent, const QString& wanted) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
        for (int column = 0; column < model->columnCount(parent); ++column) {
            const QModelIndex index = model->index(row, column, parent);
            if (Holds(index.data().toString(), wanted)) return true;
            if (column == 0 && ModelHolds(model, index, wanted)) return true;
        }
    }
    return false;
}

// True when the control itself shows the text.
bool ControlHolds(const QWidget* control, const QString& wanted) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return Holds(label->text(), wanted);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return Holds(button->text(), wanted);
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return Holds(edit->text(), wanted);
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return Holds(combo->currentText(), wanted);
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return Holds(text->toPlainText(), wanted);
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return Holds(text->toPlainText(), wanted);
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return Holds(group->title(), wanted);
    if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (Holds(tabs->tabText(i), wanted)) return true;
        return false;
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control))
        return view->model() && ModelHolds(view->model(), view->rootIndex(), wanted);
    if (qobject_cast<const QMenu*>(control) || qobject_cast<const QMenuBar*>(control)) {
        for (const QAction* action : control->actions())
            if (action->isVisible() && Holds(action->text(), wanted)) return true;
    }
    return false;
}

// The part of the picture a shown control of the window that holds the text covers; null when no
// shown control holds the text. (The title bar is not part of the picture.)
QRect WhereShown(QWidget* window, const QString& wanted) {
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    controls.prepend(window);
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(window) && control != window) continue;
        if (!ControlHolds(control, wanted)) continue;
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        return area & window->rect();
    }
    return QRect();
}

}  // namespace

QString SaveScreenshot(QWidget* window, const QString& name) {
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Layouts settle in posted events: a bar hidden just before would still hold its place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Written whole under a temporary name and then renamed: a second copy of the tests writing
    // the same picture meanwhile never leaves half a file for the other to read back.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    if (!window->grab().save(&file, "PNG")) return QString();
    return file.commit() ? path : QString();
}

QString ExpectScreenshot(QWidget* window, const QString& name) {
    const QString path = SaveScreenshot(window, name);
    const std::string label = name.toStdString();
    EXPECT_FALSE(path.isEmpty()) << label << ": not written";
    if (path.isEmpty()) return path;
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio())
        << label << ": not the window's size";
    // A dialog's texts, frames and controls cover far more than this; a blank or one-colour
    // picture none.
    EXPECT_GE(PerMilleOffBackground(image), 5) << label << ": blank";
    return path;
}

void ExpectShown(QWidget* window, const QImage& picture, const QString& name,
                 const QStringList& shown) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = window->devicePixelRatio();
    for (const QString& text : shown) {
        const std::string label = name.toStdString() + ": \"" + text.toStdString() + '"';
        const QRect area = WhereShown(window, text);
        EXPECT_FALSE(area.isEmpty()) << label << " is not shown";
        if (area.isEmpty()) continue;
        const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
        EXPECT_GE(PerMilleOffBackground(image.copy(pixels)), 5) << label << ": its place is blank";
    }
}

QString ExpectScreenshot(QWidget* window, const QString& name, const QStringList& shown) {
    const QString path = ExpectScreenshot(window, name);
    if (!path.isEmpty()) ExpectShown(window, QImage(path), name, shown);
    return path;
}

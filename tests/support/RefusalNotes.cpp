/*
 * Finds the tool-tip label at a field, reads its text or clicks it away. Both public functions
 * search through NoteAt, so they mean the same note.
 */
#include "tests/support/RefusalNotes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include "tests/support/Waiting.h"

namespace {

QLabel* NoteAt(const QWidget* field) {
    if (!field || !field->isVisible()) return nullptr;
    // In screen coordinates, because the note is a window of its own.
    const QRect frame(field->mapToGlobal(QPoint(0, 0)), field->size());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* note = qobject_cast<QLabel*>(window);
        if (!note || !note->isVisible() || note->windowType() != Qt::ToolTip) continue;
        // A few pixels of room between the note and the field's frame.
        if (note->frameGeometry().adjusted(0, -4, 0, 4).intersects(frame)) return note;
    }
    return nullptr;
}

}  // namespace

QString ShownRefusalNote(const QWidget* field) {
    const QLabel* note = NoteAt(field);
    return note ? note->text() : QString();
}

void DismissRefusalNote(const QWidget* field) {
    QLabel* note = NoteAt(field);
    if (!note) return;
    QTest::mouseClick(note, Qt::LeftButton, {}, note->rect().center());
    QTRY_VERIFY(!note->isVisible());
}

#pragma once
// The note with which a field shows that it refused what was typed, committed or pasted into it:
// a small balloon in the tool tip's colours just under the field (or under a cell of a grid),
// saying what the field takes ("只能输入数字，最多 4 位"), as desktops do for fields of numbers.
// The beep alone is lost on a desktop without sound, and a "." refused out of "1.5" would leave
// "15" unnoticed. The note stays while the person goes on typing, for kRefusalNoteMs or until the
// field loses the focus or is hidden; the next refusal shows its own.
//
//   if (!takes) return ui::ShowRefusalNote(field, TypedInputNote(filter, limit, -1));

#include <QRect>
#include <QString>

class QWidget;

namespace ui {

inline constexpr int kRefusalNoteMs = 6000;

// Shows the note under `area` of the field (the whole field when empty); an empty note shows
// nothing.
void ShowRefusalNote(QWidget* field, const QString& note, const QRect& area = QRect());

}  // namespace ui

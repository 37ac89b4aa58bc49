#pragma once
// The check every control runs on a text entered into it (typed, committed by an input method,
// pasted, dropped) before the text goes in: a character the year file's backup cannot hold is
// refused with a message that names it (core/text/EnteredText.h).
//
//   if (!ui::AcceptEnteredText(event->text())) return event->accept();

#include <QString>

namespace ui {

// True when the text may go in; false after the refusal was shown.
bool AcceptEnteredText(const QString& text);

}  // namespace ui

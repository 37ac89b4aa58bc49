#pragma once
// The note a field shows on the screen when it refuses an entry (ui/input/RefusalNote.h), read
// as a person sees it: a shown tool-tip window just at the field, and its text. A person who read
// it may click it away.
//
//   PressKeys(field, ".");
//   EXPECT_EQ(ShownRefusalNote(field), QStringLiteral("只能输入数字，最多 4 位"));
//   DismissRefusalNote(field);

#include <QString>

class QWidget;

// The text of the note shown at the field (touching its frame, below or above it); empty when
// none shows there.
QString ShownRefusalNote(const QWidget* field);

// Clicks away the note shown at the field, if any, and waits until it is gone.
void DismissRefusalNote(const QWidget* field);

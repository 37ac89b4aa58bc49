/*
 * Turns the refusal text of OutsideGbkRefusal into a yes or no, showing it when there is one.
 */
#include "ui/input/EnteredTextCheck.h"

#include "core/text/EnteredText.h"
#include "ui/dialogs/Messages.h"

namespace ui {

bool AcceptEnteredText(const QString& text) {
    const QString refusal = OutsideGbkRefusal(text);
    if (refusal.isEmpty()) return true;
    Stop(refusal);
    return false;
}

}  // namespace ui

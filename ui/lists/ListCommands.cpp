/*
 * Turns a key press into a command id without running it; the caller dispatches the id and uses
 * `consumed` to decide whether the key goes further. Delete and Home are settled first, then the
 * Ctrl keys shared by lists and trees, then the control's own.
 */
#include "ui/lists/ListCommands.h"

#include <QKeyEvent>

namespace ui {

int ItemCommandOfKey(const QKeyEvent& event, bool& consumed,
                     std::initializer_list<std::pair<int, int>> ownCtrlKeys) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    consumed = false;
    switch (event.key()) {
        case Qt::Key_Delete:
            return shift ? ID_EDIT_CUT : ID_LIST_DELETE;
        case Qt::Key_Home:
            if (shift && !ctrl) return ID_EDIT_PASTE;
            if (ctrl && !shift) return ID_EDIT_COPY;
            return 0;
        default:
            break;
    }
    // On Windows AltGr arrives as Ctrl+Alt, so characters typed with it must not start commands.
    if (!ctrl || (modifiers & Qt::AltModifier)) return 0;
    static const std::pair<int, int> kItemCtrlKeys[] = {
        {Qt::Key_N, ID_LIST_NEW},  {Qt::Key_O, ID_LIST_OPEN},  {Qt::Key_M, ID_LIST_MODIFY},
        {Qt::Key_C, ID_EDIT_COPY}, {Qt::Key_V, ID_EDIT_PASTE}, {Qt::Key_X, ID_EDIT_CUT},
    };
    for (const auto& [key, command] : kItemCtrlKeys) {
        if (event.key() != key) continue;
        consumed = true;
        return command;
    }
    // Searched last, so an own entry for a shared key such as Ctrl+N has no effect.
    for (const auto& [key, command] : ownCtrlKeys) {
        if (event.key() != key) continue;
        consumed = true;
        return command;
    }
    return 0;
}

}  // namespace ui

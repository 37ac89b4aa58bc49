/*
 * Adapts the standard list menu for the property lists and splits their clipboard texts into lines
 * and integer fields.
 */
#include "forms/properties/PropertyLists.h"

#include <QMenu>

#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

void CustomizePropertyListMenu(QMenu& menu, int takeDefaultsCommand) {
    ui::RemoveMenuCommand(menu, ui::ID_LIST_OPEN);
    ui::RemoveMenuCommand(menu, ui::ID_EDIT_CUT);
    QAction* defaults =
        ui::InsertMenuCommand(menu, -1, takeDefaultsCommand, QStringLiteral("取默认值(De&f)"));
    const QList<QAction*> actions = menu.actions();
    // The loop stops one short of the end because the command goes before the action that follows
    // new.
    for (int i = 0; i + 1 < actions.size(); ++i)
        if (ui::MenuCommandOf(actions[i]) == ui::ID_LIST_NEW) {
            menu.removeAction(defaults);
            menu.insertAction(actions[i + 1], defaults);
            break;
        }
}

QStringList ClipboardLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    lines.removeLast();  // what follows the last line feed
    return lines;
}

int FieldInt(const QStringList& fields, int n) {
    // For the fields "12", " 7 " and "x", n = 1 gives 7, while n = 2 and n = 3 both give 0.
    if (n >= fields.size()) return 0;
    bool ok = false;
    const int value = fields[n].trimmed().toInt(&ok);
    return ok ? value : 0;
}

/*
 * Keeps the one table of settings dialogs that all callers share.
 */
#include "shell/SettingsDialogs.h"

SettingsDialogs& GetSettingsDialogs() {
    static SettingsDialogs dialogs;
    return dialogs;
}

/*
 * Holds the one shared set of openers, created on first call.
 */
#include "shell/app/SettingsDialogs.h"

SettingsDialogs& GetSettingsDialogs() {
    static SettingsDialogs dialogs;
    return dialogs;
}

#pragma once
// Fills in the openers of the general ledger's Settings dialogs (SettingsDialogs.h). Called once
// at start-up, before the application runs its commands, and by the tests that open them.

void InstallLedgerDialogs();

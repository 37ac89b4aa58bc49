#pragma once
// Installs the openers of the general ledger's Settings dialogs into the application's table
// (GetSettingsDialogs), so that their Settings commands open them. Called once at start-up, and
// by tests that run those commands.

void InstallLedgerDialogs();

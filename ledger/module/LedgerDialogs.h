#pragma once
// Installs the general ledger's dialogs behind the application's Settings commands
// (GetSettingsDialogs), once at start-up after the data types are registered.

void InstallLedgerDialogs();

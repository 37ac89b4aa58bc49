#pragma once
// What the program is made of: the module data types in their registration order, and the
// dialogs, documents and links the modules install into the layers below them. main() and the
// tests that drive the whole program build it from this one place.

#include <vector>

#include "shell/app/AccountsApp.h"

// Installs every module's dialogs, documents and links; once per process, before the application
// object starts.
void InstallProductModules();

// The modules in registration order: general ledger, single-entry ledger, reports.
std::vector<DataTypeFactory> ProductModuleFactories();

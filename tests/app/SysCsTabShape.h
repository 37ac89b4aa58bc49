#pragma once
// Checks that a database holds the parameter table as the program creates it.

#include "platform/db/Database.h"

// Adds a test failure for everything that differs: the one table SYSCSTAB with CS and CSN long,
// CSNA and CSVAL text 200 wide, one index, not unique, on CS.
void ExpectSysCsTabShape(platform::db::Database& db);

#pragma once
// What the report tests with windows share: the scratch folder and the QVVAR database of the
// widget-free tests (ReportScratch.h), and core's messages routed to ScriptedMessages
// (tests/support/CoreMessagesToScript.h).

#include <QTemporaryDir>

#include "tests/report/model/support/ReportScratch.h"
#include "tests/support/CoreMessagesToScript.h"

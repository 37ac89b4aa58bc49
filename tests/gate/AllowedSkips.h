#pragma once
// The cases that may skip where the tests run, each with why: a case that skips anywhere else
// fails its suite (SuiteGate.cpp). A case belongs here only when the machine the tests run on
// cannot give it what it needs and the test cannot make it itself; what the install script
// installs (fonts, Xvfb, openbox) and what root may do (mount a small file system) are given.

struct AllowedSkip {
    const char* testCase;  // Suite.Case
    const char* reason;
};

inline constexpr AllowedSkip kAllowedSkips[] = {
    {"PrinterToolsTest.AnInstalledPrinterIsFoundByItsOwnName",
     "needs a printer set up on the machine (a print server with a queue); the machines the "
     "tests run on have none, and a test cannot set one up"},
};

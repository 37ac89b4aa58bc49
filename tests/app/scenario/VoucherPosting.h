#pragma once
// After entry: the accountant reviews every voucher in the voucher browser, prints them all and
// closes January and February.

class Scenario;

void ReviewEveryVoucher(Scenario& scenario);
void PrintEveryVoucher(Scenario& scenario);
void CloseJanuaryAndFebruary(Scenario& scenario);

// Closes every window in the main frame without asking and lets Qt delete them, so that the next
// step starts on an empty frame.
void CloseWindows(Scenario& scenario);

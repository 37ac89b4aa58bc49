#pragma once
// Answering several modal dialogs in turn, as a loop that reopens its dialog needs: each driver
// gets the next modal dialog that appears while `run` executes and must close it.

#include <functional>
#include <vector>

class QWidget;

// The number of drivers that were used.
int WithModalDialogs(const std::function<void()>& run,
                     const std::vector<std::function<void(QWidget*)>>& drivers);

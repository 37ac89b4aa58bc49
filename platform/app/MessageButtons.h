#pragma once
// The buttons of a message box style, shared by the real box and the scripted one so that both
// agree on which answers exist and which one Enter gives.

#include <vector>

namespace platform::app {

// The answers offered, left to right (an unknown button set is an OK box).
std::vector<int> MessageAnswers(int buttons);
// The answer of the default button.
int DefaultMessageAnswer(int buttons);
// The answer of Esc or of closing the box.
int EscapeMessageAnswer(int buttons);

}  // namespace platform::app

#pragma once
// The short sound with which a control refuses what it cannot take: a spin step beyond its range,
// a keystroke, an input method's text or a paste that a number field cannot hold. The field keeps
// what it had; the sound is all the user is told. Tests count the sounds instead
// (ScriptedMessages::Beeps), as they read the message boxes.
//
//   if (!field.Takes(entered)) return platform::app::Beep();

namespace platform::app {

void Beep();

}  // namespace platform::app

#pragma once
// The buttons, icons and answers of the program's message box, in the values the system's code
// was written against (MB_YESNO, MB_ICONSTOP, IDYES ...). A header of constants only, kept at the
// lowest layer: core passes them through its message sink without depending on the window
// system's layer, and platform::app's message box takes the same values.

namespace platform::io {

constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_DEFBUTTON2 = 0x100;  // the second button is the default (Enter) button
constexpr int MB_DEFBUTTON3 = 0x200;

constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

}  // namespace platform::io

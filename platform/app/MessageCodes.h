#pragma once
// The message box's buttons, icons and answers (MB_YESNO, MB_ICONSTOP, IDYES ...) under
// platform::app, where the window system's code reaches for them. The values themselves live in
// platform/io, so that core can pass them without depending on this layer.

#include "platform/io/MessageCodes.h"

namespace platform::app {

using platform::io::IDCANCEL;
using platform::io::IDNO;
using platform::io::IDOK;
using platform::io::IDYES;
using platform::io::MB_DEFBUTTON2;
using platform::io::MB_DEFBUTTON3;
using platform::io::MB_ICONEXCLAMATION;
using platform::io::MB_ICONINFORMATION;
using platform::io::MB_ICONQUESTION;
using platform::io::MB_ICONSTOP;
using platform::io::MB_OK;
using platform::io::MB_OKCANCEL;
using platform::io::MB_YESNO;
using platform::io::MB_YESNOCANCEL;

}  // namespace platform::app

#pragma once
// Runs a read or write of a database the program does not own (a business data file of another
// layout, a file another program holds) from a window's event: an engine error is shown with
// platform::db::EngineErrorText and false returned, so that it never unwinds through the event
// loop.
//
//   if (!ui::StopOnEngineError([&] { LoadHeaders(condition, headers, *dataFile); }))
//       headers.clear();

#include <functional>

namespace ui {

bool StopOnEngineError(const std::function<void()>& work);

}  // namespace ui

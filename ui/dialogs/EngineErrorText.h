#pragma once
// The text a user sees when the database engine refuses something (the SQL maintenance window,
// a failed save): first what went wrong in his words, for the common cases, then the engine's own
// message on the next line, for whoever has to look further.
//
//   catch (const platform::db::DbException& error) {
//       platform::app::Message(ui::EngineErrorText(error), QString(), MB_OK, MB_ICONSTOP);
//   }

#include <QString>
#include <functional>

#include "platform/db/DbException.h"

namespace ui {

// The sentence for one kind of failure ("SQL语句有语法错误。").
QString EngineErrorSentence(platform::db::DbError kind);

// The sentence, a line break and the engine's message.
QString EngineErrorText(const platform::db::DbException& error);

// Runs a read or write of a database the program does not own (a business data file of another
// layout, a file another program holds) from a window's event: an engine error is shown with
// EngineErrorText and false returned, so that it never unwinds through the event loop.
bool StopOnEngineError(const std::function<void()>& work);

}  // namespace ui

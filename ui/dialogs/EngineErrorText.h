#pragma once
// The text a user sees when the database engine refuses something (the SQL maintenance window,
// a failed save): first what went wrong in his words, for the common cases, then the engine's own
// message on the next line, for whoever has to look further.
//
//   catch (const platform::db::DbException& error) {
//       platform::app::Message(ui::EngineErrorText(error), QString(), MB_OK, MB_ICONSTOP);
//   }

#include <QString>

#include "platform/db/DbException.h"

namespace ui {

// The sentence for one kind of failure ("SQL语句有语法错误。").
QString EngineErrorSentence(platform::db::DbError kind);

// The sentence, a line break and the engine's message.
QString EngineErrorText(const platform::db::DbException& error);

}  // namespace ui

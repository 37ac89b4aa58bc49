#pragma once
// The text a user sees when the database engine refuses something (the SQL maintenance window,
// a failed save): first what went wrong in his words, for the common cases, then the engine's own
// message on the next line, for whoever has to look further.
//
//   catch (const DbException& error) {
//       platform::app::Message(EngineErrorText(error), QString(), MB_OK, MB_ICONSTOP);
//   }

#include <QString>
#include <functional>

#include "platform/db/DbException.h"

namespace platform::db {

// The sentence for one kind of failure ("SQL语句有语法错误。").
QString EngineErrorSentence(DbError kind);

// The sentence, a line break and the engine's message.
QString EngineErrorText(const DbException& error);

// A change that ended in an engine error may still be in the file: an I/O error on the commit's
// last sync comes after the journal was finished. After such a fault of the disk `isStored`
// reads the file again and says whether it holds the change (any other refusal left the file as
// it was); the text is the error's followed by what the file now holds, so that the user does
// not make the change a second time.
struct FailedChange {
    bool stored = false;
    QString text;
};
FailedChange ReadBackFailedChange(const DbException& error, const std::function<bool()>& isStored);

}  // namespace platform::db

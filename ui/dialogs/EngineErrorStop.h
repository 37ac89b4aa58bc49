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

// What became of a change run by ChangeOrTellWhatIsStored.
enum class ChangeOutcome {
    Made,                // no error
    StoredDespiteError,  // the error was shown, and that the file holds the change
    NotStored,           // the error was shown, and that the file does not hold the change
};

// Runs a change of the year file from a window's event. An engine error is shown with what the
// file now holds, read back by `isStored` (platform::db::ReadBackFailedChange). Unless the
// outcome is NotStored the window goes on as after a success; NotStored leaves it as it was
// before the change, for another try.
//
//   if (ui::ChangeOrTellWhatIsStored([&] { SetOperatorPassword(db, no, password); },
//                                    [&] { return StoredPassword(db, no) == password; }) ==
//       ui::ChangeOutcome::NotStored)
//       return false;  // the dialog stays open
ChangeOutcome ChangeOrTellWhatIsStored(const std::function<void()>& change,
                                       const std::function<bool()>& isStored);

// Whether the file holds the change after ChangeOrTellWhatIsStored.
inline bool IsStored(ChangeOutcome outcome) {
    return outcome != ChangeOutcome::NotStored;
}

}  // namespace ui

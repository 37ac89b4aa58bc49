#pragma once
// The printable forms of the special print settings come from the modules through the
// application. The toolkit asks through this hook, which the application installs: with form -1
// the modules append their forms (number and name); with a form number they write that form's
// default print fields into the database.

#include <functional>

class CLongArray;
class CTextArray;

namespace platform::db {
class Database;
}

namespace ui {

using SpecialPrintFormsHook = std::function<void(
    int mode, int form, CLongArray& numbers, CTextArray& names, platform::db::Database& database)>;

// Installs the hook and returns the previous one.
SpecialPrintFormsHook SetSpecialPrintFormsHook(SpecialPrintFormsHook hook);

// Empties both arrays, then asks the hook (without one there are no forms and no defaults).
void GetSpecialPrintForms(int mode, int form, CLongArray& numbers, CTextArray& names,
                          platform::db::Database& database);

}  // namespace ui

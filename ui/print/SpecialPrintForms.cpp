/*
 * Holds one process-wide hook and forwards requests for special print forms to it.
 */
#include "ui/print/SpecialPrintForms.h"

#include <utility>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"

namespace ui {

namespace {

// The local static is built on first use, so a hook can be installed even during static
// initialisation.
SpecialPrintFormsHook& HookSlot() {
    static SpecialPrintFormsHook hook;
    return hook;
}

}  // namespace

SpecialPrintFormsHook SetSpecialPrintFormsHook(SpecialPrintFormsHook hook) {
    return std::exchange(HookSlot(), std::move(hook));
}

void GetSpecialPrintForms(int mode, int form, CLongArray& numbers, CTextArray& names,
                          platform::db::Database& database) {
    numbers.RemoveAll();
    names.RemoveAll();
    // Calling an empty std::function would throw, hence the test.
    if (const SpecialPrintFormsHook& hook = HookSlot()) hook(mode, form, numbers, names, database);
}

}  // namespace ui

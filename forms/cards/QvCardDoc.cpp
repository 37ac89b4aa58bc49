#include "forms/cards/QvCardDoc.h"

#include "forms/FormsCommands.h"

CQvCardDoc::CQvCardDoc() {
    // A card has no rows to save as text.
    Commands().On(forms::ID_SAVE_AS_TEXT, {},
                  [](platform::app::CommandState& state) { state.Enable(false); });
}

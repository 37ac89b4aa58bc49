#include "forms/cards/QvCardDoc.h"

CQvCardDoc::CQvCardDoc() {
    // A card has no rows to save as text.
    Commands().On(kSaveAsTextCommand, {},
                  [](platform::app::CommandState& state) { state.Enable(false); });
}

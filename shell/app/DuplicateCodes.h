#pragma once
// Lists of (code, name) pairs gathered from several modules keep the first entry of a code.

#include "core/text/TextArray.h"

// Removes every later entry whose code is already listed, with its name.
template <typename Codes>
void RemoveLaterDuplicates(Codes& codes, CTextArray& names) {
    for (int i = 0; i < codes.GetSize(); ++i)
        for (int j = codes.GetSize() - 1; j > i; --j)
            if (codes[j] == codes[i]) {
                codes.RemoveAt(j);
                names.RemoveAt(j);
            }
}

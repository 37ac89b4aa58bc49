// libFuzzer target: no formula may crash the evaluator, loop, or end without a value or one of
// its error codes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FormulaFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::FormulaOutcomesValid(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
}

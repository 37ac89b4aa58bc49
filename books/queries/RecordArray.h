#pragma once
// The growable arrays of book rows. A book of the busiest account holds tens of thousands of
// rows; growing by the framework's step (an eighth, at most 1,024 elements) would copy the whole
// array every thousand rows, so these arrays double their capacity instead.

#include <algorithm>

#include "core/text/Containers.h"

template <typename Row>
class CBookRowArray : public CGrowableArray<Row> {
public:
    // Appends and returns the index of the new element.
    int Add(const Row& row) {
        const int size = this->GetSize();
        if (size == this->GetCapacity()) this->SetSize(size, std::max(64, size));
        return CGrowableArray<Row>::Add(row);
    }
};

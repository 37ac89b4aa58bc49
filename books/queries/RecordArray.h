#pragma once
// The growable arrays of book rows. A book of the busiest account holds tens of thousands of
// rows; growing by the framework's step (an eighth, at most 1,024 elements) would copy the whole
// array every thousand rows, so these arrays double their capacity instead and move their rows
// into the new buffer; a row given as a temporary is moved in too, its texts not copied.

#include <algorithm>
#include <utility>

#include "core/text/Containers.h"

template <typename Row>
class CBookRowArray : public CGrowableArray<Row> {
public:
    // Appends and returns the index of the new element.
    int Add(const Row& row) {
        Grow();
        return CGrowableArray<Row>::Add(row);
    }
    int Add(Row&& row) {
        Grow();
        const int index = this->GetSize();
        this->SetSize(index + 1);
        (*this)[index] = std::move(row);
        return index;
    }
    // Makes room for the count of rows in one buffer, the rows moved into it; a book that knows
    // its size up front so touches only the memory it keeps.
    void Reserve(int count) {
        if (count <= this->GetCapacity()) return;
        if (this->IsEmpty())
            this->SetSize(0, count);  // the first row takes the room
        else
            MoveInto(count);
    }

private:
    // A full array doubles (at least 64 rows), its rows moved into the new buffer.
    void Grow() {
        const int size = this->GetSize();
        if (size < this->GetCapacity()) return;
        if (size == 0) {
            // The first row takes room for 64, or for what was reserved.
            if (this->GetGrowBy() < 64) this->SetSize(0, 64);
            return;
        }
        MoveInto(std::max(64, 2 * size));
    }
    void MoveInto(int capacity) {
        const int size = this->GetSize();
        CGrowableArray<Row> bigger;
        bigger.SetSize(capacity);
        bigger.SetSize(size);
        for (int i = 0; i < size; ++i) bigger[i] = std::move((*this)[i]);
        CGrowableArray<Row>::operator=(std::move(bigger));
    }
};

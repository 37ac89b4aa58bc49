#pragma once
// The growable arrays in which recordset and catalogue rows carry their numbers (CLongArray,
// CDoubleArray, CIntArray) and the list of integer pairs of the grid view's print layout
// (CIntPairList). They grow as the framework's arrays do, so that memory use follows the same
// rule: from an empty buffer exactly what is asked (or the growth step when larger); later by the
// growth step, or with step 0 by an eighth of the count, at least 4 and at most 1024 elements; at
// least to the new size. New elements are zero.

#include <QtGlobal>
#include <algorithm>
#include <memory>

template <typename T>
class CGrowableArray {
public:
    CGrowableArray() = default;
    CGrowableArray(const CGrowableArray& other) { Copy(other); }
    CGrowableArray& operator=(const CGrowableArray& other) {
        if (this != &other) Copy(other);
        return *this;
    }
    CGrowableArray(CGrowableArray&& other) noexcept { Swap(other); }
    CGrowableArray& operator=(CGrowableArray&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            Swap(other);
        }
        return *this;
    }
    virtual ~CGrowableArray() = default;

    int GetSize() const { return m_size; }
    int GetCount() const { return m_size; }
    int GetUpperBound() const { return m_size - 1; }
    bool IsEmpty() const { return m_size == 0; }
    int GetCapacity() const { return m_capacity; }
    int GetGrowBy() const { return m_growBy; }

    // A growth step other than -1 is kept. Count 0 (or below) frees the buffer; a count within the
    // capacity only changes the count; a larger count reallocates by the growth rule.
    void SetSize(int count, int growBy = -1) {
        if (growBy != -1) m_growBy = std::max(growBy, 0);
        if (count <= 0) {
            RemoveAll();
            return;
        }
        if (count > m_capacity) Reallocate(NewCapacity(count));
        if (count > m_size) std::fill(m_data.get() + m_size, m_data.get() + count, T{});
        m_size = count;
    }
    void RemoveAll() {
        m_data.reset();
        m_size = 0;
        m_capacity = 0;
    }
    void FreeExtra() {
        if (m_capacity > m_size) Reallocate(m_size);
    }

    // No bounds check: callers stay within the count.
    T& ElementAt(int index) {
        Q_ASSERT(index >= 0 && index < m_size);
        return m_data[index];
    }
    const T& ElementAt(int index) const {
        Q_ASSERT(index >= 0 && index < m_size);
        return m_data[index];
    }
    T& operator[](int index) { return ElementAt(index); }
    const T& operator[](int index) const { return ElementAt(index); }
    T GetAt(int index) const { return ElementAt(index); }
    void SetAt(int index, const T& value) { ElementAt(index) = value; }
    // Sets the element, first growing the array to hold the index.
    void SetAtGrow(int index, const T& value) {
        if (index < 0) return;
        if (index >= m_size) SetSize(index + 1);
        m_data[index] = value;
    }
    T* GetData() { return m_data.get(); }
    const T* GetData() const { return m_data.get(); }

    // Appends and returns the index of the new element.
    int Add(const T& value) {
        const int index = m_size;
        SetAtGrow(index, value);
        return index;
    }
    void Append(const CGrowableArray& other) { InsertAt(m_size, other); }
    void Copy(const CGrowableArray& other) {
        SetSize(other.m_size);
        if (other.m_size > 0) std::copy_n(other.m_data.get(), other.m_size, m_data.get());
    }

    // Inserts `count` copies of the value at the index; an index past the end first grows the
    // array to it.
    void InsertAt(int index, const T& value, int count = 1) {
        if (index < 0 || count <= 0) return;
        OpenGap(index, count);
        std::fill_n(m_data.get() + index, count, value);
    }
    // Inserts all elements of the other array at the index, moving the rest up.
    void InsertAt(int index, const CGrowableArray& other) {
        if (index < 0 || other.m_size == 0) return;
        if (&other == this) {
            const CGrowableArray copy(other);
            InsertAt(index, copy);
            return;
        }
        OpenGap(index, other.m_size);
        std::copy_n(other.m_data.get(), other.m_size, m_data.get() + index);
    }
    // Removes `count` elements at the index, moving the rest down; the part outside the array is
    // ignored.
    void RemoveAt(int index, int count = 1) {
        if (index < 0 || index >= m_size || count <= 0) return;
        count = std::min(count, m_size - index);
        std::copy(m_data.get() + index + count, m_data.get() + m_size, m_data.get() + index);
        m_size -= count;
    }

private:
    int NewCapacity(int count) const {
        if (!m_data) return std::max(count, m_growBy);
        const int step = m_growBy > 0 ? m_growBy : std::clamp(m_size / 8, 4, 1024);
        return std::max(count, m_capacity + step);
    }
    void Reallocate(int capacity) {
        std::unique_ptr<T[]> data(capacity > 0 ? new T[capacity]() : nullptr);
        if (m_size > 0) std::copy_n(m_data.get(), m_size, data.get());
        m_data = std::move(data);
        m_capacity = capacity;
    }
    // Makes room for `count` elements at the index (growing to the index first).
    void OpenGap(int index, int count) {
        const int oldSize = m_size;
        if (index >= oldSize) {
            SetSize(index + count);
            return;
        }
        SetSize(oldSize + count);
        std::copy_backward(m_data.get() + index, m_data.get() + oldSize, m_data.get() + m_size);
    }
    void Swap(CGrowableArray& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_growBy, other.m_growBy);
    }

    std::unique_ptr<T[]> m_data;
    int m_size = 0;
    int m_capacity = 0;
    int m_growBy = 0;
};

// 32-bit longs: the long values of a recordset or catalogue row.
class CLongArray : public CGrowableArray<qint32> {};

// Doubles: the double values of a recordset or catalogue row.
class CDoubleArray : public CGrowableArray<double> {};

// 32-bit integers, such as the per-column key flags of a catalogue row.
class CIntArray : public CGrowableArray<qint32> {};

struct IntPair {
    qint32 first = 0;
    qint32 second = 0;
    friend bool operator==(const IntPair&, const IntPair&) = default;
};

// A list of integer pairs; copies are independent of the list they were copied from.
class CIntPairList {
public:
    CIntPairList() = default;
    CIntPairList(const CIntPairList& other) = default;
    CIntPairList& operator=(const CIntPairList& other) = default;
    virtual ~CIntPairList();

    CGrowableArray<IntPair>& Pairs() { return m_pairs; }
    const CGrowableArray<IntPair>& Pairs() const { return m_pairs; }

private:
    CGrowableArray<IntPair> m_pairs;
};

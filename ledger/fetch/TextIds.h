#pragma once
// TextIds: a dense number for each distinct text, texts compared byte for byte. Reading a
// million posted lines names the same few thousand account codes, months and fetch flags over
// and over; numbering them once lets every later step compare and index integers instead of
// hashing and copying texts.
//
//   TextIds codes;
//   const int account = codes.Id(row.GetUtf8(0));   // 0, 1, 2 ... in the order first seen
//   codes.Text(account)                              // the text again

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

// Texts of a few bytes compared byte for byte: a loop takes less than the calls of memcmp.
inline bool SameBytes(QByteArrayView x, QByteArrayView y) {
    if (x.size() != y.size()) return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x[i] != y[i]) return false;
    return true;
}

class TextIds {
public:
    // The number of the text; a text not seen before takes the next number.
    int Id(QByteArrayView text);
    // The number of the text made of `first` and then `rest`, without making it unless it is new.
    int Id(char first, QByteArrayView rest);
    int Count() const { return int(texts_.size()); }
    // The text of a number below Count(), shared rather than copied.
    const QByteArray& Text(int id) const { return texts_[size_t(id)]; }

private:
    int Id(QByteArrayView first, QByteArrayView rest);
    void Grow();

    std::vector<QByteArray> texts_;
    std::vector<std::uint64_t> hashes_;  // by number
    std::vector<int> slots_;             // open addressing: a number, or -1 for a free slot
};

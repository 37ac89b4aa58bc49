/*
 * Numbers texts through a hash table with linear probing. The slots hold only numbers, which index
 * both the texts and their hashes, so growing rebuilds the slots alone and a number once given
 * stays valid.
 */
#include "ledger/fetch/TextIds.h"

#include <cstring>
#include <utility>

namespace {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;

// FNV-1a: the texts are short codes, for which it spreads well enough. Hashing on from a text's
// hash hashes the two texts one after the other.
std::uint64_t Hash(QByteArrayView text, std::uint64_t hash = kHashStart) {
    for (char byte : text) {
        hash ^= std::uint8_t(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

int TextIds::Id(QByteArrayView text) {
    return Id(QByteArrayView(), text);
}

int TextIds::Id(char first, QByteArrayView rest) {
    return Id(QByteArrayView(&first, 1), rest);
}

int TextIds::Id(QByteArrayView first, QByteArrayView rest) {
    // Keeps at least half the slots free even after an insertion, so the probing below always
    // meets a free slot and ends. With 16 slots, the call that finds 8 texts grows them to 64.
    if (slots_.size() < 2 * texts_.size() + 2) Grow();
    // Equals the hash of the joined text, so '1' with "001" finds the number of "1001".
    const std::uint64_t hash = Hash(rest, Hash(first));
    const size_t mask = slots_.size() - 1;
    const qsizetype size = first.size() + rest.size();
    for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
        const int id = slots_[slot];
        if (id < 0) {
            slots_[slot] = int(texts_.size());
            QByteArray text(size, Qt::Uninitialized);
            if (!first.isEmpty()) std::memcpy(text.data(), first.data(), size_t(first.size()));
            if (!rest.isEmpty())
                std::memcpy(text.data() + first.size(), rest.data(), size_t(rest.size()));
            texts_.push_back(std::move(text));
            hashes_.push_back(hash);
            return slots_[slot];
        }
        const QByteArray& known = texts_[size_t(id)];
        // The equal total size keeps both slices inside the known text.
        if (hashes_[size_t(id)] == hash && known.size() == size &&
            SameBytes(QByteArrayView(known.constData(), first.size()), first) &&
            SameBytes(QByteArrayView(known.constData() + first.size(), rest.size()), rest))
            return id;
    }
}

void TextIds::Grow() {
    // A power of two, so that size - 1 works as the mask.
    size_t size = 16;
    while (size < 4 * texts_.size() + 4) size *= 2;
    slots_.assign(size, -1);
    const size_t mask = size - 1;
    for (size_t id = 0; id < texts_.size(); ++id) {
        size_t slot = size_t(hashes_[id]) & mask;
        while (slots_[slot] >= 0) slot = (slot + 1) & mask;
        slots_[slot] = int(id);
    }
}

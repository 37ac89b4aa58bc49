#include "ledger/fetch/TextIds.h"

#include <cstring>

namespace {

std::uint64_t Hash(QByteArrayView text) {
    // FNV-1a: the texts are short codes, for which it spreads well enough.
    std::uint64_t hash = 14695981039346656037ull;
    for (char byte : text) {
        hash ^= std::uint8_t(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

int TextIds::Id(QByteArrayView text) {
    if (slots_.size() < 2 * texts_.size() + 2) Grow();
    const std::uint64_t hash = Hash(text);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = size_t(hash) & mask;; slot = (slot + 1) & mask) {
        const int id = slots_[slot];
        if (id < 0) {
            slots_[slot] = int(texts_.size());
            texts_.push_back(text.toByteArray());
            hashes_.push_back(hash);
            return slots_[slot];
        }
        const QByteArray& known = texts_[size_t(id)];
        if (hashes_[size_t(id)] == hash && known.size() == text.size() &&
            std::memcmp(known.constData(), text.data(), size_t(text.size())) == 0)
            return id;
    }
}

void TextIds::Grow() {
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

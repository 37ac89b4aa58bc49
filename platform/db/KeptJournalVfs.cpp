#include "platform/db/KeptJournalVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::db {
namespace {

constexpr char kName[] = "kept-journal";
// The journal is written in blocks of at most this size: SQLite's Unix file layer writes no
// more than 128 KB less one byte in one call and reports a larger write as a full disk.
constexpr size_t kGatherLimit = 64 * 1024;

sqlite3_vfs* base = nullptr;
sqlite3_vfs layer;

// A journal: its own bytes not yet written, then the file of the base layer.
struct JournalFile {
    sqlite3_file file;
    sqlite3_file* real;
    std::vector<char>* pending;  // bytes from offset `start` on
    sqlite3_int64 start;
};

constexpr size_t kRealOffset = (sizeof(JournalFile) + 15) & ~size_t(15);

JournalFile& Of(sqlite3_file* file) {
    return *reinterpret_cast<JournalFile*>(file);
}

int Flush(JournalFile& j) {
    if (!j.pending || j.pending->empty()) return SQLITE_OK;
    const int rc =
        j.real->pMethods->xWrite(j.real, j.pending->data(), int(j.pending->size()), j.start);
    j.pending->clear();
    return rc;
}

int Close(sqlite3_file* file) {
    JournalFile& j = Of(file);
    const int flushed = Flush(j);
    const int rc = j.real->pMethods->xClose(j.real);
    delete j.pending;
    j.pending = nullptr;
    return flushed != SQLITE_OK ? flushed : rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    JournalFile& j = Of(file);
    if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
    return j.real->pMethods->xRead(j.real, buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    JournalFile& j = Of(file);
    std::vector<char>& pending = *j.pending;
    const auto* bytes = static_cast<const char*>(data);
    const sqlite3_int64 end = j.start + sqlite3_int64(pending.size());
    if (!pending.empty() && offset >= j.start && offset + amount <= end) {
        std::memcpy(pending.data() + (offset - j.start), bytes, size_t(amount));
        return SQLITE_OK;
    }
    if (pending.empty() || offset != end || pending.size() + size_t(amount) > kGatherLimit) {
        if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
        j.start = offset;
    }
    try {
        pending.insert(pending.end(), bytes, bytes + amount);
    } catch (...) {
        // No memory for gathering: the bytes are written as they come.
        if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
        return j.real->pMethods->xWrite(j.real, data, amount, offset);
    }
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    JournalFile& j = Of(file);
    if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
    return j.real->pMethods->xTruncate(j.real, size);
}

int Sync(sqlite3_file* file, int flags) {
    JournalFile& j = Of(file);
    if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
    return j.real->pMethods->xSync(j.real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    JournalFile& j = Of(file);
    if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
    return j.real->pMethods->xFileSize(j.real, size);
}

int Lock(sqlite3_file* file, int level) {
    return Of(file).real->pMethods->xLock(Of(file).real, level);
}

int Unlock(sqlite3_file* file, int level) {
    return Of(file).real->pMethods->xUnlock(Of(file).real, level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Of(file).real->pMethods->xCheckReservedLock(Of(file).real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    JournalFile& j = Of(file);
    if (const int rc = Flush(j); rc != SQLITE_OK) return rc;
    return j.real->pMethods->xFileControl(j.real, op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Of(file).real->pMethods->xSectorSize(Of(file).real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Of(file).real->pMethods->xDeviceCharacteristics(Of(file).real);
}

const sqlite3_io_methods kJournalMethods = {1,
                                            Close,
                                            Read,
                                            Write,
                                            Truncate,
                                            Sync,
                                            FileSize,
                                            Lock,
                                            Unlock,
                                            CheckReservedLock,
                                            FileControl,
                                            SectorSize,
                                            DeviceCharacteristics,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};

// The cleared head that SQLite writes over a kept journal once a transaction is committed.
constexpr int kClearedHead = 28;

bool IsKeptJournal(const char* name) {
    // A cleared head proves that a connection committed through this journal, so that the
    // journal was synced, and its folder with it, before that. A journal with another head is
    // in use or left by a killed program: SQLite opens it as it always does.
    const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info;
    char head[kClearedHead];
    const bool kept = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_size >= kClearedHead &&
                      pread(fd, head, kClearedHead, 0) == kClearedHead &&
                      std::all_of(head, head + kClearedHead, [](char c) { return c == 0; });
    close(fd);
    return kept;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (!name || !(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return base->xOpen(base, name, file, flags, outFlags);
    JournalFile& j = Of(file);
    j.file.pMethods = nullptr;
    j.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    j.pending = new (std::nothrow) std::vector<char>();
    j.start = 0;
    j.real->pMethods = nullptr;
    if (!j.pending) return base->xOpen(base, name, file, flags, outFlags);
    int rc = SQLITE_CANTOPEN;
    if ((flags & SQLITE_OPEN_CREATE) && !(flags & SQLITE_OPEN_EXCLUSIVE) && IsKeptJournal(name)) {
        rc = base->xOpen(base, name, j.real, flags & ~SQLITE_OPEN_CREATE, outFlags);
        if (rc != SQLITE_OK && j.real->pMethods) j.real->pMethods->xClose(j.real);
        if (rc != SQLITE_OK) j.real->pMethods = nullptr;
    }
    // Not kept, or removed in between by another connection: made anew, with the folder sync.
    if (rc != SQLITE_OK) rc = base->xOpen(base, name, j.real, flags, outFlags);
    if (rc != SQLITE_OK || !j.real->pMethods) {
        // SQLite closes nothing whose methods are null: the base file is closed here.
        if (j.real->pMethods) j.real->pMethods->xClose(j.real);
        delete j.pending;
        j.pending = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    j.file.pMethods = &kJournalMethods;
    return SQLITE_OK;
}

const char* Register() {
    base = sqlite3_vfs_find(nullptr);
    if (!base) return nullptr;
    layer = *base;
    layer.zName = kName;
    layer.pNext = nullptr;
    layer.szOsFile = int(kRealOffset) + base->szOsFile;
    layer.xOpen = Open;
    if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK) return nullptr;
    return kName;
}

}  // namespace

const char* KeptJournalVfsName() {
    static const char* const name = Register();
    return name;
}

}  // namespace platform::db

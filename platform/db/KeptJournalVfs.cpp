#include "platform/db/KeptJournalVfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace platform::db {
namespace {

constexpr char kName[] = "kept-journal";
// The journal is written in blocks of at most this size: SQLite's Unix file layer writes no
// more than 128 KB less one byte in one call and reports a larger write as a full disk.
constexpr size_t kGatherLimit = 64 * 1024;

sqlite3_vfs* base = nullptr;
sqlite3_vfs layer;

// A journal as the base layer opened it. The base layer keeps a pointer to the name for as long
// as the file is open, so the name lives here, with the two closing zeros SQLite expects after
// a file name. `known` says that device and inode name the file that was opened.
struct BaseJournal {
    sqlite3_file* file = nullptr;  // base->szOsFile bytes
    std::string name;
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// A journal: its own bytes not yet written, then the file of the base layer.
struct JournalFile {
    sqlite3_file file;
    BaseJournal* real;
    std::vector<char>* pending;  // bytes from offset `start` on
    sqlite3_int64 start;
    bool keep;  // opened to write a transaction: kept open for the next one at the close
};

JournalFile& Of(sqlite3_file* file) {
    return *reinterpret_cast<JournalFile*>(file);
}

sqlite3_file* Real(sqlite3_file* file) {
    return Of(file).real->file;
}

int CloseBase(BaseJournal* journal) {
    const int rc =
        journal->file->pMethods ? journal->file->pMethods->xClose(journal->file) : SQLITE_OK;
    sqlite3_free(journal->file);
    delete journal;
    return rc;
}

// Journals kept open between transactions, by name. Never destroyed: connections may still
// close after the program's statics are gone.
std::mutex keptMutex;
std::map<std::string, BaseJournal*, std::less<>>& Kept() {
    static auto* const kept = new std::map<std::string, BaseJournal*, std::less<>>();
    return *kept;
}

BaseJournal* TakeKept(const char* name) {
    const std::lock_guard lock(keptMutex);
    const auto found = Kept().find(name);
    if (found == Kept().end()) return nullptr;
    BaseJournal* journal = found->second;
    Kept().erase(found);
    return journal;
}

void PutKept(BaseJournal* journal) {
    BaseJournal* older = nullptr;
    {
        const std::lock_guard lock(keptMutex);
        BaseJournal*& slot = Kept()[journal->name.c_str()];
        older = slot;
        slot = journal;
    }
    if (older) CloseBase(older);
}

// Writes the gathered bytes. Bytes the disk refused stay gathered, and the journal still reads as
// SQLite wrote it: SQLite changes a page in its cache as soon as the page's old content is
// written to the journal, and rolling back reads that content again. Durability is what the
// sync asks for, and the sync writes first and fails with the write.
int Flush(JournalFile& j) {
    if (!j.pending || j.pending->empty()) return SQLITE_OK;
    sqlite3_file* real = j.real->file;
    const int rc = real->pMethods->xWrite(real, j.pending->data(), int(j.pending->size()), j.start);
    if (rc == SQLITE_OK) j.pending->clear();
    return rc;
}

int Close(sqlite3_file* file) {
    JournalFile& j = Of(file);
    const int flushed = Flush(j);
    delete j.pending;
    j.pending = nullptr;
    BaseJournal* real = j.real;
    j.real = nullptr;
    if (flushed == SQLITE_OK && j.keep && real->known) {
        PutKept(real);
        return SQLITE_OK;
    }
    const int rc = CloseBase(real);
    return flushed != SQLITE_OK ? flushed : rc;
}

// The file's bytes with the gathered ones over them.
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    JournalFile& j = Of(file);
    const std::vector<char>& pending = *j.pending;
    const sqlite3_int64 start = j.start;
    const sqlite3_int64 end = start + sqlite3_int64(pending.size());
    const sqlite3_int64 last = offset + amount;
    if (pending.empty() || offset >= end || last <= start)
        return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    int rc = SQLITE_OK;
    if (offset < start || last > end) {
        rc = Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
        // A file shorter than what was gathered reads as long as that.
        if (rc == SQLITE_IOERR_SHORT_READ && last <= end) rc = SQLITE_OK;
    }
    const sqlite3_int64 from = std::max(offset, start);
    const sqlite3_int64 to = std::min(last, end);
    std::memcpy(static_cast<char*>(buffer) + (from - offset), pending.data() + (from - start),
                size_t(to - from));
    return rc;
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
        return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    }
    return SQLITE_OK;
}

// The gathered bytes past the new end go with the file's.
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    JournalFile& j = Of(file);
    if (const int rc = Real(file)->pMethods->xTruncate(Real(file), size); rc != SQLITE_OK)
        return rc;
    std::vector<char>& pending = *j.pending;
    if (size <= j.start)
        pending.clear();
    else if (size < j.start + sqlite3_int64(pending.size()))
        pending.resize(size_t(size - j.start));
    return SQLITE_OK;
}

int Sync(sqlite3_file* file, int flags) {
    if (const int rc = Flush(Of(file)); rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    JournalFile& j = Of(file);
    if (const int rc = Real(file)->pMethods->xFileSize(Real(file), size); rc != SQLITE_OK)
        return rc;
    if (!j.pending->empty()) *size = std::max(*size, j.start + sqlite3_int64(j.pending->size()));
    return SQLITE_OK;
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    if (const int rc = Flush(Of(file)); rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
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

// The journal kept open from an earlier transaction of this program, when the name still
// leads to that very file. Holding it open keeps its inode from being given to another file, so
// the same device and inode prove that no other program has deleted and made the journal anew.
BaseJournal* ReuseKept(const char* name) {
    BaseJournal* kept = TakeKept(name);
    if (!kept) return nullptr;
    struct stat info;
    if (stat(name, &info) == 0 && info.st_dev == kept->device && info.st_ino == kept->inode)
        return kept;
    CloseBase(kept);
    return nullptr;
}

BaseJournal* OpenBase(const char* name, int flags, int* outFlags, int* rc) {
    auto* journal = new (std::nothrow) BaseJournal;
    if (!journal) {
        *rc = SQLITE_NOMEM;
        return nullptr;
    }
    journal->file = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    try {
        journal->name.assign(name);
        journal->name.append(2, '\0');
    } catch (...) {
        sqlite3_free(journal->file);
        journal->file = nullptr;
    }
    if (!journal->file) {
        delete journal;
        *rc = SQLITE_NOMEM;
        return nullptr;
    }
    std::memset(journal->file, 0, size_t(base->szOsFile));
    int opened = 0;
    *rc = base->xOpen(base, journal->name.c_str(), journal->file, flags, &opened);
    if (outFlags) *outFlags = opened;
    if (*rc == SQLITE_OK && !journal->file->pMethods) *rc = SQLITE_CANTOPEN;
    if (*rc != SQLITE_OK) {
        CloseBase(journal);
        return nullptr;
    }
    // A journal is opened to be written only under the write lock, when no other program can
    // delete or make it: the name leads to the file just opened.
    struct stat info;
    if ((flags & SQLITE_OPEN_CREATE) && (opened & SQLITE_OPEN_READWRITE) &&
        stat(name, &info) == 0) {
        journal->known = true;
        journal->device = info.st_dev;
        journal->inode = info.st_ino;
    }
    return journal;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    if (!name || !(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return base->xOpen(base, name, file, flags, outFlags);
    JournalFile& j = Of(file);
    j.file.pMethods = nullptr;
    j.real = nullptr;
    j.start = 0;
    j.keep = (flags & SQLITE_OPEN_CREATE) && !(flags & SQLITE_OPEN_EXCLUSIVE) &&
             !(flags & SQLITE_OPEN_DELETEONCLOSE);
    j.pending = new (std::nothrow) std::vector<char>();
    if (!j.pending) return SQLITE_NOMEM;
    int rc = SQLITE_OK;
    // SQLite opens a journal to be written as a file it may create, and after creating one the
    // base layer syncs the folder at the journal's first sync, so that its entry is durable
    // before the first change reaches the database. The kept journal is that same file: its
    // folder was synced by then, or the base layer still owes the sync and makes it.
    j.real = j.keep ? ReuseKept(name) : nullptr;
    if (j.real) {
        if (outFlags) *outFlags = flags;
    } else {
        j.real = OpenBase(name, flags, outFlags, &rc);
    }
    if (!j.real) {
        delete j.pending;
        j.pending = nullptr;
        return rc;
    }
    j.file.pMethods = &kJournalMethods;
    return SQLITE_OK;
}

// Names are looked up by the layer beneath, as files are opened there.
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}

// A kept journal is closed before its file is deleted.
int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    if (name) {
        if (BaseJournal* kept = TakeKept(name)) CloseBase(kept);
    }
    return base->xDelete(base, name, syncFolder);
}

const char* Register() {
    base = sqlite3_vfs_find(nullptr);
    if (!base) return nullptr;
    layer = *base;
    layer.zName = kName;
    layer.pNext = nullptr;
    layer.szOsFile = std::max(int(sizeof(JournalFile)), base->szOsFile);
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xFullPathname = FullPathname;
    if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK) return nullptr;
    return kName;
}

}  // namespace

const char* KeptJournalVfsName() {
    static const char* const name = Register();
    return name;
}

sqlite3_vfs* SetKeptJournalBaseForTests(sqlite3_vfs* beneath) {
    if (!KeptJournalVfsName()) return nullptr;
    sqlite3_vfs* const before = base;
    base = beneath;
    layer.szOsFile = std::max(int(sizeof(JournalFile)), beneath->szOsFile);
    return before;
}

}  // namespace platform::db

// libFuzzer target: the backup archive reader. No archive may crash or hang the reader, and
// whatever it holds, the target database afterwards opens, passes SQLite's integrity check and
// no half-built file is left beside it.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/files/DatabaseArchive.h"
#include "core/files/IntegrityCheck.h"
#include "core/system/MessageSink.h"
#include "platform/db/Database.h"
#include "platform/io/ArchiveException.h"

namespace {

using platform::db::Database;

// The schema a year data file's restore would create, in small: every kind of column, a text
// width, and a table the archives of the seed corpus name.
class FuzzArchive : public CDatabaseArchive {
public:
    using CDatabaseArchive::CDatabaseArchive;

    // The target starts with the same schema a rebuild gives it.
    void CreateSchemaForTarget(Database& database) { CreateSchema(database); }

protected:
    void CreateSchema(Database& database) override {
        database.Execute(QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),AN CHAR(10),PY LONG)"));
        database.Execute(
            QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),"
                           "CSVAL CHAR(200))"));
        database.Execute(
            QStringLiteral("CREATE TABLE P1(KNO CHAR(25),NJD SHORT,MY DOUBLE,SL DOUBLE)"));
    }
};

struct Target {
    QString folder;
    QString path;
    std::unique_ptr<Database> database;

    Target() {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
        QByteArray name = QFile::encodeName(base + QStringLiteral("/archive_fuzz_XXXXXX"));
        if (!mkdtemp(name.data())) std::abort();
        folder = QFile::decodeName(name);
        path = folder + QStringLiteral("/2007.kvd");
        database = Database::Create(path);
        FuzzArchive(database.get()).CreateSchemaForTarget(*database);
        SetMessageHandler([](const QString&, const QString&, int buttons, int) {
            return (buttons & 0xF) == platform::io::MB_YESNO ? platform::io::IDYES
                                                             : platform::io::IDOK;
        });
    }
    ~Target() {
        database.reset();
        QDir(folder).removeRecursively();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Target target;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int mode = CDatabaseArchive::kMarkerTest; mode <= CDatabaseArchive::kUncheckedRestore;
         ++mode) {
        if (!target.database->IsOpen()) target.database = Database::Open(target.path);
        FuzzArchive archive(target.database.get());
        archive.m_productNo = 7;
        archive.m_year = 2007;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            archive.ReadArchive(mode, buffer);
        } catch (const platform::io::ArchiveException&) {
            // A truncated or malformed archive: refused, the target untouched.
        }
        if (QFile::exists(CDatabaseArchive::RebuildPath(target.path))) std::abort();
        if (!target.database->IsOpen()) target.database = Database::Open(target.path);
        if (!PassesIntegrityCheck(*target.database)) std::abort();
    }
    return 0;
}

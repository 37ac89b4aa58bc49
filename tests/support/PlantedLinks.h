#pragma once
// Links planted under the names a program writes, moves or removes, each leading to a file or a
// folder of its own outside, which holds known bytes with a mode of its own: after the program ran,
// every one of them must be as it was, and where a link led nowhere nothing may have been made.
// The program may replace or remove a link as a link, or leave it.
//
//   PlantedLinks links(outside);
//   links.ToFile(folder + "/2007.kvd.恢复前");
//   ... the restore ...
//   links.ExpectUntouched();

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

class PlantedLinks {
public:
    // The files and folders the links lead to are made in `outside`.
    explicit PlantedLinks(const QString& outside) : m_outside(outside) { QDir().mkpath(outside); }

    // A link at `link` to a file of its own.
    void ToFile(const QString& link) {
        const QString pointee = NextPointee();
        WriteKept(pointee);
        Link(pointee, link);
    }
    // A link at `link` to a folder of its own holding a file named `inside` (what the program
    // would remove through the link).
    void ToFolder(const QString& link, const QString& inside) {
        const QString pointee = NextPointee();
        QDir().mkpath(pointee);
        WriteKept(pointee + u'/' + inside);
        Link(pointee, link);
    }
    // A link at `link` to a name nothing has.
    void ToNowhere(const QString& link) {
        const QString pointee = NextPointee();
        m_nowhere.push_back(pointee);
        Link(pointee, link);
    }

    // A link at `link` to `pointee`, which the caller makes and checks.
    static void Link(const QString& pointee, const QString& link) {
        ASSERT_EQ(
            ::symlink(QFile::encodeName(pointee).constData(), QFile::encodeName(link).constData()),
            0)
            << link.toStdString();
    }
    // Whether the name is a link.
    static bool IsLink(const QString& path) {
        struct stat found {};
        return ::lstat(QFile::encodeName(path).constData(), &found) == 0 && S_ISLNK(found.st_mode);
    }

    void ExpectUntouched() const {
        for (const QString& kept : m_kept) {
            QFile file(kept);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "gone: " << kept.toStdString();
            EXPECT_EQ(file.readAll(), Bytes(kept))
                << "written through a link: " << kept.toStdString();
            struct stat found {};
            ::stat(QFile::encodeName(kept).constData(), &found);
            EXPECT_EQ(found.st_mode & 07777, 0600u)
                << "its mode changed through a link: " << kept.toStdString();
        }
        for (const QString& nowhere : m_nowhere)
            EXPECT_FALSE(QFileInfo::exists(nowhere))
                << "made through a link: " << nowhere.toStdString();
    }

private:
    QString NextPointee() { return m_outside + QStringLiteral("/pointee%1").arg(++m_count); }
    static QByteArray Bytes(const QString& path) {
        return QStringLiteral("kept: %1").arg(path).toUtf8();
    }
    void WriteKept(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(Bytes(path));
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        m_kept.push_back(path);
    }
    QString m_outside;
    int m_count = 0;
    std::vector<QString> m_kept;
    std::vector<QString> m_nowhere;
};

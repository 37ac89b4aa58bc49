/*
 * Adds four font files to the application's font database, notes those that could not be added,
 * and takes the added ones out again on destruction.
 */
#include "tests/support/NotoCjkFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Where the Debian package fonts-noto-cjk puts them.
const char* const kFontFiles[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc",
};

}  // namespace

NotoCjkFonts::NotoCjkFonts() {
    for (const char* file : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // addApplicationFont returns -1 for a file it cannot load; the ids of the others are kept,
        // so a partial set is removed too.
        if (id < 0)
            m_missing << QString::fromLatin1(file);
        else
            m_ids << id;
    }
}

NotoCjkFonts::~NotoCjkFonts() {
    for (int id : m_ids) QFontDatabase::removeApplicationFont(id);
}

QString NotoCjkFonts::Missing() const {
    return QStringLiteral("missing %1 (apt-get install fonts-noto-cjk, or tools/install-deps.sh)")
        .arg(m_missing.join(QStringLiteral(", ")));
}

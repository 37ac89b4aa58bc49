#include "platform/app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::app {
namespace {

// The texts of Qt's own windows that Qt's Chinese catalogue lacks (newer Qt versions moved them
// to contexts the catalogue does not know yet); asked only after the catalogue found nothing.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        static const struct {
            const char* context;
            const char* source;
            const char16_t* text;
        } texts[] = {
            {"QAbstractFileIconProvider", "Folder", u"文件夹"},
            {"QAbstractFileIconProvider", "File", u"文件"},
            {"QAbstractFileIconProvider", "%1 File", u"%1 文件"},
            {"QAbstractFileIconProvider", "Drive", u"驱动器"},
            {"QAbstractFileIconProvider", "File Folder", u"文件夹"},
            {"QAbstractFileIconProvider", "Alias", u"别名"},
            {"QAbstractFileIconProvider", "Shortcut", u"快捷方式"},
        };
        for (const auto& text : texts)
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf16(text.text);
        return QString();
    }
};

}  // namespace

bool LoadQtTranslations() {
    static QTranslator* installed = nullptr;
    if (installed) return true;
    // Installed first, so that the catalogue (installed after it) is asked before it.
    static bool fallback = [] {
        QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
        return true;
    }();
    (void)fallback;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace platform::app

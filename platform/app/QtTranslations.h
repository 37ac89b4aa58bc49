#pragma once
// Qt's own windows (file, print and colour dialogs, standard buttons, the edit boxes' context
// menus) speak the program's language: Qt's zh_CN translations are installed into the
// application once at start-up.
//
//     QApplication application(argc, argv);
//     platform::app::LoadQtTranslations();
//
// Returns false when Qt's translation file is missing (package qt6-translations-l10n); Qt's
// windows then stay English and nothing else changes. A few texts the catalogue lacks (the
// file dialog's "Folder", say) are given in Chinese all the same.

namespace platform::app {

bool LoadQtTranslations();

}  // namespace platform::app

#pragma once
// The controls and steps the list page-setup dialogs share: the margin and paper groups, the
// confirm buttons, the font style choice, and loading and storing a print setting (a struct with
// Load/Save on a database and `orientation`, `paperWidth`, `paperLength`) with engine errors
// shown as the engine's message.

#include <QString>
#include <functional>
#include <utility>

#include "core/system/LogFont.h"
#include "platform/db/Database.h"

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace ui {

// "纸边距": the left, top, right and bottom margin edits with the ids from firstEditId on, each
// made by newEdit in the group.
QGroupBox* NewMarginBox(QWidget* parent, int firstEditId,
                        const std::function<QLineEdit*(QWidget*)>& newEdit);
// "纸张": the editable paper box (set into paperBox) and the portrait and landscape radios.
QGroupBox* NewPaperBox(QWidget* parent, int paperBoxId, int portraitId, int landscapeId,
                       QComboBox*& paperBox);
// "&S.确认" and "&X.取消", right-aligned.
QHBoxLayout* NewConfirmButtons(QWidget* dialog);
// The font style dialog on the font and colour; they change only when it is confirmed.
void ChooseFontStyle(QWidget* parent, LogFont& font, int& colour);
void ShowEngineError(const platform::db::DbException& error);

// Loads the stored setting (an engine error is shown, the setting stays as it was), turns the
// paper back as listed, fills the paper box with the known sizes and answers the paper text.
template <class Info>
QString LoadPageSetup(Info& info, platform::db::Database* database, QComboBox* paperBox);
QString FillPaperBox(QComboBox* paperBox, int width, int length);

// Stores the setting; false (after the engine's message) when the engine refused it, the stored
// settings then stay as they were. Without a database there is nothing to store.
template <class Info>
bool SavePageSetup(const Info& info, platform::db::Database* database) {
    if (!database) return true;
    try {
        info.Save(*database);
    } catch (const platform::db::DbException& error) {
        ShowEngineError(error);
        return false;
    }
    return true;
}

template <class Info>
QString LoadPageSetup(Info& info, platform::db::Database* database, QComboBox* paperBox) {
    if (database) {
        try {
            info.Load(*database);
        } catch (const platform::db::DbException& error) {
            ShowEngineError(error);
        }
    }
    // The dialog shows the paper as listed.
    if (info.orientation == 1) std::swap(info.paperWidth, info.paperLength);
    return FillPaperBox(paperBox, info.paperWidth, info.paperLength);
}

}  // namespace ui

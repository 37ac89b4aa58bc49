#pragma once
// CWordComboBox: a combo box that remembers words typed into it and offers them again. Its words
// are rows of SysCsTab in a database the dialog hands in: Cs 9007, CsN the word group, CsNa the
// word list key in decimal (callers pass the combo box's control id), CsVal the word. A right
// click offers menu 320: "保存词语" keeps the typed word unless an entry already begins with it,
// "删除词条" removes the entry equal to it.

#include <memory>

#include "ui/dialogs/ExtendedComboBox.h"

class QMenu;

namespace platform::db {
class Database;
}

class CWordComboBox : public ui::ExtendedComboBox {
    Q_OBJECT

public:
    static constexpr int kWordGroup = 9007;
    static constexpr int kContextMenuId = 320;

    explicit CWordComboBox(QWidget* parent = nullptr);

    // Fills the list with the stored words in the order the query gives them. The refused
    // characters are kept for the caller; words go into the SQL with their quotes doubled, so
    // any word is stored as typed.
    void LoadWords(int group, int listKey, platform::db::Database* database,
                   const QString& refusedCharacters);

    // Menu 320 as a right click shows it; each action carries its command id as data.
    std::unique_ptr<QMenu> CreateContextMenu();
    // 43023 save word, 43024 delete word; false for other ids.
    bool OnCommand(int id);

    void SaveWord();
    void DeleteWord();

    const QString& GetRefusedCharacters() const { return m_refused; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs a statement; an engine error is shown as the engine's message. False on error.
    bool Execute(const QString& sql);

    QString m_refused;
    int m_group = 0;
    int m_listKey = 0;
    platform::db::Database* m_database = nullptr;
};

/*
 * Keeps the words of an editable combo box in step with rows of SysCsTab. LoadWords stores the
 * group, key and database that later statements use, so it has to run first; without a database
 * nothing is saved or deleted. A right click builds the menu, and the chosen action's id goes
 * through OnCommand to SaveWord or DeleteWord. Both send their SQL through Execute and touch the
 * list only when it succeeds, so a refused statement leaves the list as it was.
 */
#include "ui/dialogs/CWordComboBox.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "ui/dialogs/Messages.h"
#include "ui/frames/CommandIds.h"

using platform::db::QuoteText;

// Words join the list only by "保存词语": the extended box inserts nothing typed.
CWordComboBox::CWordComboBox(QWidget* parent) : ui::ExtendedComboBox(parent) {
    // The edit part hands right clicks to the combo box, whose menu is the word menu.
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
}

// The database is borrowed, not owned: it must outlive every later save or delete.
void CWordComboBox::LoadWords(int group, int listKey, platform::db::Database* database,
                              const QString& refusedCharacters) {
    m_group = group;
    m_listKey = listKey;
    m_database = database;
    m_refused = refusedCharacters;
    clear();
    if (!m_database) return;
    const QString sql =
        QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where Cs=9007 And CsN=%1 And CsNa='%2'")
            .arg(m_group)
            .arg(m_listKey);
    try {
        for (platform::db::Recordset rows(*m_database, sql); !rows.IsEOF(); rows.MoveNext()) {
            // The selected expression has no alias, so its column is read as Expr1000; giving it
            // an alias in the query means changing this name too.
            addItem(rows.GetText(QStringLiteral("Expr1000")));
        }
    } catch (const platform::db::DbException& error) {
        ui::Warn(platform::db::EngineErrorText(error));
    }
    // The first item added to an empty combo box becomes current; -1 undoes that, so the field
    // starts blank. After an engine error the words already read stay listed.
    setCurrentIndex(-1);
}

std::unique_ptr<QMenu> CWordComboBox::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>(QStringLiteral("具有存词功能的组合框"), this);
    menu->setObjectName(QString::number(kContextMenuId));
    menu->addAction(QStringLiteral("保存词语"))->setData(ui::ID_SAVE_WORD);
    menu->addAction(QStringLiteral("删除词条"))->setData(ui::ID_DELETE_WORD);
    return menu;
}

void CWordComboBox::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    // exec returns null when the menu is dismissed, and then no command runs.
    if (QAction* chosen = menu->exec(event->globalPos())) OnCommand(chosen->data().toInt());
}

bool CWordComboBox::OnCommand(int id) {
    if (id == ui::ID_SAVE_WORD) {
        SaveWord();
    } else if (id == ui::ID_DELETE_WORD) {
        DeleteWord();
    } else {
        return false;
    }
    return true;
}

bool CWordComboBox::Execute(const QString& sql) {
    if (!m_database) return false;
    try {
        m_database->Execute(sql, platform::db::Database::FailOnError);
        return true;
    } catch (const platform::db::DbException& error) {
        ui::Warn(platform::db::EngineErrorText(error));
        return false;
    }
}

void CWordComboBox::SaveWord() {
    const QString word = currentText();
    if (word.isEmpty()) return;  // an empty word would begin every entry; nothing to keep
    // With "Abc" listed, "ab" is not saved, but "abcd" is.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(word, Qt::CaseInsensitive)) return;
    }
    // The word is filled in last, so a "%1" inside it is not taken for a placeholder.
    const QString sql =
        QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9007,%1,'%2','%3')")
            .arg(m_group)
            .arg(m_listKey)
            .arg(QuoteText(word));
    if (!Execute(sql)) return;
    addItem(word);
    setCurrentIndex(count() - 1);
}

void CWordComboBox::DeleteWord() {
    const QString word = currentText();
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(word, Qt::CaseInsensitive) != 0) continue;
        const QString sql =
            QStringLiteral(
                "Delete From SysCsTab Where Cs=9007 And CsN=%1 And CsNa='%2' And CsVal='%3'")
                .arg(m_group)
                .arg(m_listKey)
                .arg(QuoteText(word));
        if (Execute(sql)) removeItem(i);
        return;
    }
}

#pragma once
// Runs an action once, when a connection begins a statement whose SQL text contains a given
// text: tests put another program's work exactly between a check and the write it guards, the
// way a second program on the same year file could.
//
//   auto other = Database::Open(db.Name());
//   StatementHook hook(db, "CerDir Set MK", [&] { other->Execute("Delete From CerDir"); });
//   ReviewVoucher(...);            // the deletion is tried before the review's first write
//   EXPECT_TRUE(hook.Ran());
//
// An engine error of the action (the file locked by the connection under test) is caught and
// noted: it cannot be thrown through SQLite.

#include <sqlite3.h>

#include <QString>
#include <functional>

#include "platform/db/Database.h"

class StatementHook {
public:
    StatementHook(platform::db::Database& database, const QString& text,
                  std::function<void()> action)
        : database_(database), text_(text), action_(std::move(action)) {
        sqlite3_trace_v2(database_.Handle(), SQLITE_TRACE_STMT, &StatementHook::Trace, this);
    }
    ~StatementHook() { sqlite3_trace_v2(database_.Handle(), 0, nullptr, nullptr); }
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

    bool Ran() const { return ran_; }
    // The engine refused the action (for instance because the file was locked).
    bool ActionRefused() const { return refused_; }

private:
    static int Trace(unsigned, void* self, void*, void* sql) {
        auto* hook = static_cast<StatementHook*>(self);
        if (hook->ran_ || !QString::fromUtf8(static_cast<const char*>(sql))
                               .contains(hook->text_, Qt::CaseInsensitive))
            return 0;
        hook->ran_ = true;
        try {
            hook->action_();
        } catch (const platform::db::DbException&) {
            hook->refused_ = true;
        }
        return 0;
    }

    platform::db::Database& database_;
    QString text_;
    std::function<void()> action_;
    bool ran_ = false;
    bool refused_ = false;
};

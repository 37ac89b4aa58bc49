#pragma once
// Commands. Every menu item, toolbar button and context-menu entry is a QAction carrying the
// system's numeric command id (CreateCommandAction). Choosing one asks the main frame to route
// the id along a chain of command targets: the active view, its document, its child frame, the
// main frame and the application, in that order; the first target whose command map has a
// handler for the id runs it. Before a menu shows, the same chain is asked for the state of each
// item (the update handlers): the first target that knows the id decides whether it is enabled
// and checked; an id that no target knows is disabled.
//
// A target lists its commands in its command map, usually in its constructor:
//
//   Commands().On(43101, [this] { ToggleModuleBar(); },
//                 [this](CommandState& state) { state.SetCheck(IsModuleBarVisible()); });
//
// A command without an update handler is enabled wherever its handler is reached. An entry with
// an update handler alone decides the state and leaves the command itself to a later target.

#include <QString>
#include <functional>
#include <map>

namespace platform::app {

class CommandState {
public:
    explicit CommandState(int id) : m_id(id) {}

    int Id() const { return m_id; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }
    bool IsEnabled() const { return m_enabled; }
    bool IsChecked() const { return m_checked; }

private:
    int m_id;
    bool m_enabled = true;
    bool m_checked = false;
};

class CommandMap {
public:
    using Handler = std::function<void()>;
    using Updater = std::function<void(CommandState&)>;

    // Adds or replaces the entry of the id; either function may be empty.
    void On(int id, Handler handler, Updater updater = {});
    void Remove(int id) { m_entries.erase(id); }
    bool Knows(int id) const { return m_entries.count(id) != 0; }

    // Runs the handler; false when the map has none for the id.
    bool Run(int id) const;
    // Sets the state; false when the map has no entry for the id.
    bool Update(CommandState& state) const;

private:
    struct Entry {
        Handler handler;
        Updater updater;
    };
    std::map<int, Entry> m_entries;
};

class CommandTarget {
public:
    CommandTarget() = default;
    virtual ~CommandTarget();
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;

    // Runs the command when this target handles it; false passes it on along the route.
    virtual bool OnCommand(int id) { return m_commands.Run(id); }
    // Sets the state when this target knows the command; false asks the next target.
    virtual bool OnUpdateCommand(CommandState& state) { return m_commands.Update(state); }

    CommandMap& Commands() { return m_commands; }
    const CommandMap& Commands() const { return m_commands; }

private:
    CommandMap m_commands;
};

}  // namespace platform::app

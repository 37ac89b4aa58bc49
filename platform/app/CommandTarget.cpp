#include "platform/app/CommandTarget.h"

namespace platform::app {

void CommandMap::On(int id, Handler handler, Updater updater) {
    m_entries[id] = Entry{std::move(handler), std::move(updater)};
}

bool CommandMap::Run(int id) const {
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || !found->second.handler) return false;
    // A copy: the handler may replace or remove its own entry while it runs.
    const Handler handler = found->second.handler;
    handler();
    return true;
}

bool CommandMap::Update(CommandState& state) const {
    const auto found = m_entries.find(state.Id());
    if (found == m_entries.end()) return false;
    if (found->second.updater) found->second.updater(state);
    return true;
}

CommandTarget::~CommandTarget() = default;

}  // namespace platform::app

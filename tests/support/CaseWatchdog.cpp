#include "tests/support/CaseWatchdog.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;

seconds SecondsFromEnvironment(const char* name, seconds otherwise) {
    const char* text = std::getenv(name);
    return text && *text ? seconds(std::max(0, std::atoi(text))) : otherwise;
}

nanoseconds FromTimeval(const timeval& time) {
    return seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
}

// The processes one process started that are still there (dead ones not yet waited for
// included), whichever of its threads started them.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "children");
        for (pid_t child; file >> child;) children.push_back(child);
    }
    return children;
}

// A process below this one and the process that is its parent now.
struct Descendant {
    pid_t pid;
    pid_t parent;
};

// Every process below this one, its children first. This process is their subreaper: one whose
// parent ends is handed to it and stays below it.
std::vector<Descendant> Descendants() {
    std::vector<Descendant> found;
    std::set<pid_t> seen{getpid()};
    std::vector<pid_t> parents{getpid()};
    while (!parents.empty()) {
        const pid_t parent = parents.back();
        parents.pop_back();
        for (const pid_t child : ChildrenOf(parent)) {
            if (!seen.insert(child).second) continue;
            found.push_back({child, parent});
            parents.push_back(child);
        }
    }
    return found;
}

// What the stat line of a living process says of it: its state, what it has used with the
// children it has waited for, and when it started (which tells it from a later process given its
// id).
struct ProcessState {
    char state = 0;  // 0: gone meanwhile
    nanoseconds used{0};
    unsigned long long started = 0;
};

// From the fields after the command's closing parenthesis: the state is the 1st, utime, stime,
// cutime and cstime the 12th to the 15th, the start time the 20th.
ProcessState StateOf(pid_t pid) {
    ProcessState found;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return found;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return found;
    std::istringstream fields(line.substr(close + 1));
    std::vector<std::string> values;
    for (std::string field; values.size() < 20 && fields >> field;) values.push_back(field);
    if (values.size() < 20) return found;
    long long ticks = 0;
    for (size_t i = 11; i < 15; ++i) ticks += std::atoll(values[i].c_str());
    static const long perSecond = sysconf(_SC_CLK_TCK);
    found.state = values[0].empty() ? '?' : values[0][0];
    found.used = nanoseconds(ticks * (1'000'000'000LL / perSecond));
    found.started = std::strtoull(values[19].c_str(), nullptr, 10);
    return found;
}

std::string Seconds(seconds value) {
    return std::to_string(value.count()) + " s";
}

// How many times a stopped case's processes are looked for and ended: those its children started
// while they were being ended are found at the next look.
constexpr int kLooksForChildren = 100;

std::atomic<int> g_held{0};

void Hold(int) {
    g_held.fetch_add(1);
    for (;;) pause();
}

// Holds every thread of the program but the calling one in a signal handler, so that none starts
// another process; a thread that blocks the signal is waited for a while and then passed over.
void HoldOtherThreads() {
    struct sigaction action {};
    action.sa_handler = Hold;
    sigemptyset(&action.sa_mask);
    sigaction(SIGRTMIN, &action, nullptr);
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    int sent = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        const pid_t thread = static_cast<pid_t>(std::atoi(task.path().filename().c_str()));
        if (thread == self || thread <= 0) continue;
        if (syscall(SYS_tgkill, getpid(), thread, SIGRTMIN) == 0) ++sent;
    }
    constexpr int kWaits = 2000;
    for (int tries = 0; tries < kWaits && g_held.load() < sent; ++tries) usleep(1000);
}

}  // namespace

CaseWatchdog::CaseWatchdog(Limits limits) : limits_(limits) {
    // A process whose parent ends is handed to this one rather than to init: it stays among the
    // case's processes, counted, and ended with a stopped case.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::lock_guard lock(mutex_);
    thread_ = std::thread([this] { Watch(); });
    pthread_getcpuclockid(thread_.native_handle(), &ownClock_);
}

CaseWatchdog::~CaseWatchdog() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

std::optional<CaseWatchdog::Limits> CaseWatchdog::LimitsFromEnvironment() {
    const seconds processor = SecondsFromEnvironment("KAVO_CASE_TIMEOUT", seconds(0));
    if (processor <= seconds(0)) return std::nullopt;
    return Limits{SecondsFromEnvironment("KAVO_CASE_IDLE", seconds(60)), processor,
                  SecondsFromEnvironment("KAVO_CASE_WALL", processor * 15)};
}

std::chrono::nanoseconds CaseWatchdog::ProcessorTimeUsed() {
    timespec self{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
    rusage waited{};
    getrusage(RUSAGE_CHILDREN, &waited);
    nanoseconds used = seconds(self.tv_sec) + nanoseconds(self.tv_nsec) +
                       FromTimeval(waited.ru_utime) + FromTimeval(waited.ru_stime);
    for (const Descendant& descendant : Descendants()) used += StateOf(descendant.pid).used;
    return used;
}

std::chrono::nanoseconds CaseWatchdog::UsedByTheCase() const {
    // Its own time first: what it uses looking at the rest then counts for the case, a
    // sample's worth at most, never against it.
    timespec own{};
    clock_gettime(ownClock_, &own);
    return ProcessorTimeUsed() - seconds(own.tv_sec) - nanoseconds(own.tv_nsec);
}

void CaseWatchdog::ReapOrphans() {
    const pid_t self = getpid();
    std::map<pid_t, unsigned long long> below;
    for (const Descendant& descendant : Descendants()) {
        const ProcessState state = StateOf(descendant.pid);
        if (state.state == 0) continue;
        if (descendant.parent != self) {
            below[descendant.pid] = state.started;
            continue;
        }
        // A child of this process that was seen below another: an orphan handed over, which
        // nobody else waits for. One that has ended is waited for here, its time then among the
        // children's this process waited for.
        const auto seen = below_.find(descendant.pid);
        if (state.state == 'Z' && seen != below_.end() && seen->second == state.started)
            waitpid(descendant.pid, nullptr, WNOHANG);
        else if (seen != below_.end() && seen->second == state.started)
            below.insert(*seen);
    }
    below_ = std::move(below);
}

void CaseWatchdog::OnTestStart(const ::testing::TestInfo& test) {
    const nanoseconds used = UsedByTheCase();
    {
        std::lock_guard lock(mutex_);
        running_ = std::string(test.test_suite_name()) + '.' + test.name();
        ++generation_;
        started_ = std::chrono::steady_clock::now();
        startedUsed_ = used;
    }
    changed_.notify_one();
}

void CaseWatchdog::OnTestEnd(const ::testing::TestInfo&) {
    {
        std::lock_guard lock(mutex_);
        running_.clear();
        ++generation_;
    }
    changed_.notify_one();
}

void CaseWatchdog::Watch() {
    using Clock = std::chrono::steady_clock;
    // Often enough that a short spell is seen near its end, seldom enough to cost nothing.
    const auto every = std::clamp<Clock::duration>(Clock::duration(limits_.idle) / 8,
                                                   std::chrono::milliseconds(50), seconds(1));
    // Less than this in a spell is no processor time: what a hung window's timers use.
    const nanoseconds trickle = nanoseconds(limits_.idle) / 100;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (running_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const std::string watched = running_;
        const unsigned generation = generation_;
        const Clock::time_point started = started_;
        nanoseconds spellUsed = startedUsed_;
        Clock::time_point spell = started;
        while (!changed_.wait_for(lock, every,
                                  [&] { return stopping_ || generation_ != generation; })) {
            lock.unlock();
            ReapOrphans();
            const Clock::time_point now = Clock::now();
            const nanoseconds used = UsedByTheCase();
            lock.lock();
            if (stopping_ || generation_ != generation) break;
            if (used - startedUsed_ > limits_.processor)
                Stop(watched, "used processor time past " + Seconds(limits_.processor));
            if (now - started > limits_.wall)
                Stop(watched, "ran past " + Seconds(limits_.wall) + " of wall time");
            // A descendant that left without being waited for takes its time along: the spell
            // goes on from what is left.
            if (used < spellUsed) spellUsed = used;
            if (used - spellUsed >= trickle) {
                spell = now;
                spellUsed = used;
            } else if (now - spell >= limits_.idle) {
                Stop(watched, "used no processor time for " + Seconds(limits_.idle) +
                                  ": it waits for something that does not come");
            }
        }
    }
}

void CaseWatchdog::Stop(const std::string& testCase, const std::string& why) {
    std::fprintf(stderr, "[  TIMEOUT ] %s %s\n", testCase.c_str(), why.c_str());
    std::fflush(nullptr);
    // The programs the case started go with it rather than spin on in a machine the next suites
    // share; those this process started are waited for, so that none outlives the program. The
    // case's threads are held first: a case that starts child after child would otherwise start
    // one more between the look at its children and the end.
    HoldOtherThreads();
    for (int look = 0; look < kLooksForChildren; ++look) {
        const std::vector<Descendant> descendants = Descendants();
        if (descendants.empty()) break;
        const std::vector<pid_t> children = ChildrenOf(getpid());
        for (const Descendant& descendant : descendants) kill(descendant.pid, SIGKILL);
        for (const pid_t child : children) waitpid(child, nullptr, 0);
    }
    std::_Exit(124);
}

// Cases for the check of the case watchdog (PlantedWatchdog.cmake, which runs each with short
// limits): the hung ones must be stopped, each for its own reason, and the slow ones must not.
// A case that starts children (or a child that starts its own) writes their process ids into
// child.pid in KAVO_TEST_TMP, so that the check can see they ended with the case, and count them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double ProcessorSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

// Uses `seconds` of processor time, however long the machine takes to give it.
void Burn(double seconds) {
    const double until = ProcessorSeconds() + seconds;
    while (ProcessorSeconds() < until) {
    }
}

// A child that runs `body` and ends with status 0; its id is added to those kept for the check.
pid_t StartChild(void (*body)()) {
    const pid_t child = fork();
    if (child == 0) {
        // Holding the program's output open, a child left behind would hold up the check that
        // reads it, where the check is to find the child and say so.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        body();
        _exit(0);
    }
    const char* folder = std::getenv("KAVO_TEST_TMP");
    std::ofstream(std::string(folder ? folder : ".") + "/child.pid", std::ios::app)
        << child << '\n';
    return child;
}

int WaitFor(pid_t child) {
    int status = -1;
    while (waitpid(child, &status, 0) < 0) {
    }
    return status;
}

void SleepForever() {
    for (;;) pause();
}

void SpinForever() {
    for (;;) Burn(1);
}

}  // namespace

TEST(PlantedHang, WaitsForNothing) {
    SleepForever();
}

TEST(PlantedHang, WaitsForAChildThatHangs) {
    WaitFor(StartChild(SleepForever));
}

TEST(PlantedHang, Spins) {
    SpinForever();
}

TEST(PlantedHang, WaitsForAChildThatSpins) {
    WaitFor(StartChild(SpinForever));
}

// Each child works a quarter of a second and ends, waited for before the next starts: the case
// itself uses next to nothing but the starts.
TEST(PlantedHang, WaitsForChildrenOneAfterAnother) {
    for (;;) WaitFor(StartChild([] { Burn(0.25); }));
}

// Its child starts a grandchild that spins, and ends: the grandchild, handed over to the program
// when its parent ended, is still the case's, which is stopped for what it uses.
TEST(PlantedHang, LeavesASpinningGrandchild) {
    WaitFor(StartChild([] { StartChild(SpinForever); }));
    SleepForever();
}

// Works a little, then rests, without end.
TEST(PlantedHang, NeverEnds) {
    for (;;) {
        Burn(0.02);
        usleep(100000);
    }
}

// Rests for much of the time, each rest shorter than the spell the watchdog allows, for several
// spells in all.
TEST(PlantedSlow, WorksInBursts) {
    for (int round = 0; round < 12; ++round) {
        usleep(300000);
        Burn(0.02);
    }
}

// The pipe on which a child tells the case the grandchild it started.
int grandchildPipe[2] = {-1, -1};

// Its child starts a grandchild that works for two spells, and ends, some time after the start:
// the grandchild, handed over to the program, is waited for there once it has ended (the case
// waits until it is gone), its time then among the children's the program waited for.
TEST(PlantedSlow, WaitsForAGrandchildThatWorksToBeWaitedFor) {
    ASSERT_EQ(pipe(grandchildPipe), 0);
    const int status = WaitFor(StartChild([] {
        const pid_t grandchild = StartChild([] { Burn(2); });
        (void)!write(grandchildPipe[1], &grandchild, sizeof grandchild);
        // Long enough for the watchdog to see the grandchild below it, many times over.
        Burn(0.5);
    }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    pid_t grandchild = 0;
    ASSERT_EQ(read(grandchildPipe[0], &grandchild, sizeof grandchild), ssize_t(sizeof grandchild));
    while (kill(grandchild, 0) == 0) usleep(10000);
}

// Waits, using nothing itself, for a child that works for two spells.
TEST(PlantedSlow, WaitsForAChildThatWorks) {
    const int status = WaitFor(StartChild([] { Burn(2); }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

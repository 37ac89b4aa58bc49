/*
 * Starts a thread for each piece after the first, runs piece 0 itself, and makes up the unstarted
 * pieces once the threads are joined.
 */
#include "ledger/fetch/SideBySide.h"

#include <system_error>
#include <thread>
#include <vector>

namespace {

// Waits for the threads however the caller's piece ends.
struct Joined {
    std::vector<std::thread>& threads;
    ~Joined() {
        for (std::thread& thread : threads)
            if (thread.joinable()) thread.join();
    }
};

}  // namespace

void RunSideBySide(int count, const std::function<void(int)>& piece) {
    std::vector<int> left;
    {
        std::vector<std::thread> threads;
        // Declared after the vector and so destroyed before it: destroying a thread still joinable
        // would end the program.
        Joined joined{threads};
        for (int at = 1; at < count; ++at) {
            try {
                threads.emplace_back(piece, at);
            } catch (const std::system_error&) {
                left.push_back(at);
            }
        }
        if (count > 0) piece(0);
    }
    for (int at : left) piece(at);
}

/*
 * Finds the headers each source includes by asking clang-scan-deps or a compiler for make rules
 * and parsing them. ScanIncludes makes up to two passes over the jobs, first without the system's
 * headers and then, for those that failed, with them. Each pass goes to ScanAll, one run for all
 * jobs, or to ScanEach, one run a job on a few threads. A job is known throughout by its index,
 * which is its place in `jobs` and `results` and, through Target, the name of its rule.
 */
#include "tests/checks/IncludeScan.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/checks/TreeFiles.h"

namespace treecheck {

namespace {

// Nothing is special to the shell inside single quotes but the quote itself, so that one is
// closed, escaped and opened again: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (const char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Both would otherwise end or change the JSON string, as with the quotes in -DNAME="x".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Runs a shell command; returns what it wrote on its standard output, and its exit status.
std::string Run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[65536];
    // The output is read to its end before pclose, since a command with a full pipe would wait for
    // a reader.
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, read);
    // This is the wait status, not the bare exit code; it is 0 only when the command ended
    // normally with 0, which is all that callers should test.
    status = pclose(pipe);
    return output;
}

// Passed with -MT, so a rule can be matched to its job without comparing paths.
std::string Target(size_t job) {
    return "job" + std::to_string(job);
}

// The arguments that ask for a job's dependencies, after the program's name.
std::vector<std::string> Arguments(const ScanJob& job, size_t index, bool system) {
    std::vector<std::string> arguments = {"-x", "c++"};
    // Without the standard folders their headers are not found, and -MG lists a missing header as
    // a dependency where it would otherwise be an error.
    if (!system) {
        arguments.push_back("-nostdinc");
        arguments.push_back("-nostdinc++");
    }
    arguments.insert(arguments.end(), job.flags.begin(), job.flags.end());
    if (system) arguments.insert(arguments.end(), job.systemFlags.begin(), job.systemFlags.end());
    // -MT comes last because the target has to follow it.
    for (const char* flag : {"-M", "-MG", "-MT"}) arguments.push_back(flag);
    arguments.push_back(Target(index));
    arguments.push_back(job.file);
    return arguments;
}

unsigned Threads() {
    // hardware_concurrency may return 0 when the count is unknown; the lower bound makes that one
    // thread.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// clang-scan-deps: one run over a compilation database of the jobs.
void ScanAll(const std::string& scanner, const std::string& work, const std::vector<ScanJob>& jobs,
             const std::vector<size_t>& which, bool system, std::vector<ScanResult>& results) {
    const std::string database = work + "/tree-check-scan.json";
    {
        // The stream lives in a block of its own so that it is closed, and the database complete,
        // before the scanner starts.
        std::ofstream out(database, std::ios::binary | std::ios::trunc);
        out << "[";
        for (size_t n = 0; n < which.size(); ++n) {
            const ScanJob& job = jobs[which[n]];
            out << (n ? ",\n" : "\n") << "{\"directory\":" << JsonText(work)
                << ",\"file\":" << JsonText(job.file) << ",\"arguments\":[\"clang++\"";
            for (const std::string& argument : Arguments(job, which[n], system))
                out << "," << JsonText(argument);
            out << "]}";
        }
        out << "\n]\n";
    }
    const std::string errors = work + "/tree-check-scan.errors";
    int status = 0;
    const std::string output =
        Run(Quoted(scanner) + " -compilation-database=" + Quoted(database) +
                " -mode=preprocess -j " + std::to_string(Threads()) + " 2>" + Quoted(errors),
            status);
    std::map<std::string, size_t> byTarget;
    // Holds the jobs still without an answer: each rule takes its job out, and what is left after
    // the loop has failed.
    for (const size_t index : which) byTarget[Target(index)] = index;
    for (auto& [target, headers] : MakeRules(output)) {
        const auto found = byTarget.find(target);
        if (found == byTarget.end()) continue;
        ScanResult& result = results[found->second];
        // A job in the second pass still carries its error from the first.
        result.error.clear();
        result.headers = std::move(headers);
        byTarget.erase(found);
    }
    // What the scanner said of each source it could not read, under its name.
    std::map<std::string, std::string> said;
    std::stringstream in(ReadFile(errors));
    std::string line;
    std::string current;
    const std::string header = "Error while scanning dependencies for ";
    while (std::getline(in, line)) {
        // Lines after such a heading belong to the source it names until the next heading; lines
        // before the first are dropped. Each source's text stops growing once it has reached 2000
        // characters.
        if (StartsWith(line, header)) {
            current = line.substr(header.size());
            if (!current.empty() && current.back() == ':') current.pop_back();
        } else if (!current.empty() && said[current].size() < 2000) {
            said[current] += line + "\n";
        }
    }
    for (const auto& [target, index] : byTarget) {
        const std::string text = said[jobs[index].file];
        results[index].error = text.empty() ? "clang-scan-deps gave no dependencies" : text;
    }
}

// A compiler: one run a job, a few at a time.
void ScanEach(const std::string& compiler, const std::vector<ScanJob>& jobs,
              const std::vector<size_t>& which, bool system, std::vector<ScanResult>& results) {
    // Each next++ hands out a different n, so no two threads share a job or write the same result,
    // and `results` needs no lock as long as its size stays fixed.
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t n; (n = next++) < which.size();) {
            const size_t index = which[n];
            std::string command = Quoted(compiler);
            for (const std::string& argument : Arguments(jobs[index], index, system)) {
                command += ' ';
                command += Quoted(argument);
            }
            int status = 0;
            const std::string output = Run(command + " 2>&1", status);
            ScanResult& result = results[index];
            const auto rules = MakeRules(output);
            // Errors come in the same text as the rule, so success needs all three: status 0, a
            // single rule, and this job's target. Otherwise the whole text is kept as the error.
            if (status == 0 && rules.size() == 1 && rules[0].first == Target(index)) {
                result.error.clear();
                result.headers = rules[0].second;
            } else {
                result.error = output.empty() ? "the compiler gave no dependencies" : output;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < Threads(); ++t) threads.emplace_back(work);
    // The threads use locals of this function by reference, so they must end before it returns.
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

// "job0: a.cpp \" followed by " b.h" on the next line gives job0 with b.h. `target` is true until
// a word ending in ":" is met on the line; words before that are dropped, so ordinary text mostly
// leaves no rule.
std::vector<std::pair<std::string, std::vector<std::string>>> MakeRules(const std::string& text) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rules;
    std::string word;
    bool target = true;
    const auto end = [&] {
        if (word.empty()) return;
        if (target && word.back() == ':') {
            word.pop_back();
            rules.push_back({word, {}});
            target = false;
        } else if (!rules.empty() && !target) {
            rules.back().second.push_back(word);
        }
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Ends the word but leaves `target` as it is, so the next line goes on with the same rule;
        // a plain newline starts a new one.
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            end();
            ++i;
        } else if (c == '\\' && i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '#')) {
            word += text[++i];
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
            word += '$';
            ++i;
        } else if (c == '\n') {
            end();
            target = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            end();
        } else {
            word += c;
        }
    }
    // The last word may have no newline after it.
    end();
    // The first dependency of each rule is the source itself.
    for (auto& rule : rules)
        if (!rule.second.empty()) rule.second.erase(rule.second.begin());
    return rules;
}

std::vector<ScanResult> ScanIncludes(const std::string& scanner, const std::string& work,
                                     const std::vector<ScanJob>& jobs) {
    // Sized once, so results[n] always answers jobs[n].
    std::vector<ScanResult> results(jobs.size());
    const bool all = BaseName(scanner).find("scan-deps") != std::string::npos;
    std::vector<size_t> which;
    for (size_t n = 0; n < jobs.size(); ++n) which.push_back(n);
    // The second pass replaces the error of each job it takes, so a job that fails twice reports
    // what went wrong with the system's headers present.
    for (const bool system : {false, true}) {
        if (which.empty()) break;
        if (all)
            ScanAll(scanner, work, jobs, which, system, results);
        else
            ScanEach(scanner, jobs, which, system, results);
        std::vector<size_t> failed;
        for (const size_t index : which)
            if (!results[index].error.empty()) failed.push_back(index);
        which = failed;
    }
    return results;
}

}  // namespace treecheck

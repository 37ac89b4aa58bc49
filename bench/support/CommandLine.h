#pragma once
// A benchmark's command line read by name, whatever the order: options with a value ("--runs 3"),
// flags without one, and the words besides them (a number of lines, say).
//
//   const bench::CommandLine line(argc, argv, {"--no-later"});  // the flags
//   const int runs = std::max(1, line.Number("--runs", 5));
//   const std::string other = line.Text("--other");
//   const bool later = !line.Has("--no-later");
//   const int lines = line.Words().empty() ? 1000000 : std::atoi(line.Words()[0].c_str());

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

class CommandLine {
public:
    CommandLine(int argc, char** argv, std::initializer_list<std::string_view> flags = {}) {
        for (int i = 1; i < argc; ++i) {
            const std::string word = argv[i];
            if (word.rfind("--", 0) != 0) {
                words_.push_back(word);
            } else if (std::find(flags.begin(), flags.end(), word) != flags.end() ||
                       i + 1 == argc) {
                options_.emplace_back(word, std::string());
            } else {
                options_.emplace_back(word, argv[++i]);
            }
        }
    }

    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // The value of the option's last occurrence; the fallback without one.
    std::string Text(std::string_view name, const std::string& fallback = std::string()) const {
        const std::string* value = Find(name);
        return value ? *value : fallback;
    }
    int Number(std::string_view name, int fallback) const {
        const std::string* value = Find(name);
        return value ? std::atoi(value->c_str()) : fallback;
    }
    // The words that are neither an option nor its value, in order.
    const std::vector<std::string>& Words() const { return words_; }

private:
    const std::string* Find(std::string_view name) const {
        for (auto it = options_.rbegin(); it != options_.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }

    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> words_;
};

}  // namespace bench

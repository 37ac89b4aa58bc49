#pragma once
// The CMake files of a checkout as the layering check reads them: each command with its
// arguments as CMake would pass them (comments gone, quoted and bracket arguments whole, variables
// set with set() and list() expanded, lists split at ";", foreach() bodies run once per item,
// include() and add_subdirectory() followed), whatever the case of the command's name or the
// lines it spans. Conditions are not evaluated: what any branch does counts, and a function's or
// macro's body counts where it is defined.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace treecheck {

struct CMakeCall {
    // The file the call stands in, relative to the checkout.
    std::string file;
    // Lower case ("target_link_libraries").
    std::string name;
    std::vector<std::string> args;
};

class CMakeScript {
public:
    using Variables = std::map<std::string, std::string>;

    CMakeScript(std::string root, std::function<void(const CMakeCall&)> onCall);
    // Runs a file (relative to the checkout) with the variables given, and then the files it
    // includes and the folders it adds; a file is run once. The variables it sets are kept.
    void Run(const std::string& file, Variables& variables);
    bool HasRun(const std::string& file) const;
    // The commands of a text as written, nothing expanded or run.
    static std::vector<CMakeCall> Calls(const std::string& text);

private:
    struct Arg {
        std::string text;
        bool quoted = false;   // "..." : one argument, ";" kept
        bool bracket = false;  // [[...]] : as written, nothing expanded
    };
    struct Command {
        std::string name;
        std::vector<Arg> args;
    };
    static std::vector<Command> Parse(const std::string& text);
    void Execute(const std::string& file, const std::vector<Command>& commands, size_t begin,
                 size_t end, Variables& variables, int depth);
    std::vector<std::string> Expanded(const std::vector<Arg>& args,
                                      const Variables& variables) const;

    std::string root_;
    std::function<void(const CMakeCall&)> onCall_;
    std::vector<std::string> run_;
};

// The value of every ${name} in `text`, innermost first; unknown names give nothing.
std::string ExpandVariables(const std::string& text, const CMakeScript::Variables& variables);
// "a;b;;c" → {"a", "b", "c"}.
std::vector<std::string> SplitList(const std::string& list);

}  // namespace treecheck

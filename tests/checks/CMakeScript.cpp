/*
 * Reads CMake text into commands and walks them in order, keeping the variables up to date and
 * handing every command it does not act on itself to onCall_. Run loads a file, Parse splits its
 * text into commands whose arguments are still unexpanded, and Execute expands each command's
 * arguments with the variables as they stand at that point, so a set() counts only for what runs
 * after it. include() and add_subdirectory() lead back into Run, and the run_ list it shares
 * across the whole walk stops a file from running twice. Calls uses Parse alone and needs no
 * variables.
 */
#include "tests/checks/CMakeScript.h"

#include <algorithm>
#include <cctype>

#include "tests/checks/TreeFiles.h"

namespace treecheck {

namespace {

// The length of "[==[" at `at` (its "=" count plus 2); 0 when no bracket opens there.
size_t BracketOpen(const std::string& text, size_t at) {
    if (at >= text.size() || text[at] != '[') return 0;
    // For "[==[" at 0 the run of "=" ends at i = 3, which gives 3 - 0 + 1 = 4; "[[" gives 2. The
    // shortest opening is 2 long, so 0 is free to mean none.
    size_t i = at + 1;
    while (i < text.size() && text[i] == '=') ++i;
    return i < text.size() && text[i] == '[' ? i - at + 1 : 0;
}

// Reads the bracket text opened at `at` (of `open` characters); `at` moves past its close.
std::string BracketText(const std::string& text, size_t& at, size_t open) {
    // A close is as long as its opening: with open = 4, "====" becomes "]==]". A "]]" inside such
    // a text is therefore part of the contents.
    std::string close(open, '=');
    close.front() = ']';
    close.back() = ']';
    const size_t end = text.find(close, at + open);
    // Without a close the text runs to the end of the file, and `at` lands there too, so the
    // caller's loops stop.
    const size_t stop = end == std::string::npos ? text.size() : end;
    std::string inner = text.substr(at + open, stop - at - open);
    at = end == std::string::npos ? text.size() : end + close.size();
    return inner;
}

// Expects `at` on the "#". A bracket comment ends at its bracket, since more arguments may follow
// it on the same line; a line comment stops on the newline, which the caller then passes over as a
// blank.
void SkipComment(const std::string& text, size_t& at) {
    const size_t open = BracketOpen(text, at + 1);
    if (open) {
        ++at;
        BracketText(text, at, open);
        return;
    }
    while (at < text.size() && text[at] != '\n') ++at;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The index of the command closing the block opened at `at` ("foreach" … "endforeach").
size_t BlockEnd(const std::vector<std::string>& names, size_t at, const std::string& open,
                const std::string& close) {
    // The first name looked at is the opening itself, so depth starts at 1 from there; an inner
    // block raises it to 2 and its close brings it back to 1. Only the outer close reaches 0. A
    // block that is never closed gives names.size(), which the caller cuts down to its own end.
    int depth = 0;
    for (size_t i = at; i < names.size(); ++i) {
        if (names[i] == open) ++depth;
        if (names[i] == close && --depth == 0) return i;
    }
    return names.size();
}

// The items a foreach() runs its body for: those listed, or those of the lists named after
// "IN LISTS"; one empty item for a range, whose numbers name no library.
std::vector<std::string> LoopItems(const std::vector<std::string>& args,
                                   const CMakeScript::Variables& variables) {
    // args[0] is the loop variable, so `args` must not be empty; Execute checks this before it
    // calls.
    std::vector<std::string> items(args.begin() + 1, args.end());
    if (!items.empty() && items[0] == "IN") {
        std::vector<std::string> listed;
        bool lists = false;
        // LISTS and ITEMS switch how the words after them are read, and may both occur: with A =
        // "a;b", "IN LISTS A ITEMS c" gives a, b, c. A list with no value adds nothing.
        for (size_t k = 1; k < items.size(); ++k) {
            if (items[k] == "LISTS" || items[k] == "ITEMS") {
                lists = items[k] == "LISTS";
            } else if (!lists) {
                listed.push_back(items[k]);
            } else if (variables.count(items[k])) {
                for (const std::string& item : SplitList(variables.at(items[k])))
                    listed.push_back(item);
            }
        }
        items = listed;
    }
    // With no items the body still runs once, with the variable empty, so the commands in it are
    // reported even when the list is unknown here.
    if (items.empty() || items[0] == "RANGE") items = {std::string()};
    return items;
}

}  // namespace

// With B = "x", "${A_${B}}" has its first "}" at 7 and the last "${" before it at 4, so B is
// replaced first; the next round finds "${A_x}" and looks that name up.
std::string ExpandVariables(const std::string& text, const CMakeScript::Variables& variables) {
    // Each round replaces one reference and then searches the whole result again, so references
    // inside a value are expanded too. A value that refers to itself would go on forever without
    // the limit on rounds.
    std::string result = text;
    // Innermost first: the last "${" before the first "}" after it.
    for (int guard = 0; guard < 1000; ++guard) {
        const size_t close = result.find('}');
        if (close == std::string::npos) break;
        size_t open = result.rfind("${", close);
        size_t skip = 2;
        // "${" does not match inside "$ENV{", so the two are searched for separately and the later
        // one, being the inner one, is taken. `skip` is the length of the opening, 2 or 5.
        const size_t env = result.rfind("$ENV{", close);
        if (env != std::string::npos && (open == std::string::npos || env > open)) {
            open = env;
            skip = 5;
        }
        if (open == std::string::npos) break;
        const std::string name = result.substr(open + skip, close - open - skip);
        // Environment variables are not looked up: they count as unknown and leave nothing behind.
        const auto found = skip == 2 ? variables.find(name) : variables.end();
        result.replace(open, close - open + 1,
                       found == variables.end() ? std::string() : found->second);
    }
    return result;
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::string item;
    // The added ";" makes the last item end like the others, so it needs no step of its own after
    // the loop.
    for (const char c : list + ";") {
        if (c != ';') {
            item += c;
        } else if (!item.empty()) {
            items.push_back(item);
            item.clear();
        }
    }
    return items;
}

CMakeScript::CMakeScript(std::string root, std::function<void(const CMakeCall&)> onCall)
    : root_(std::move(root)), onCall_(std::move(onCall)) {}

bool CMakeScript::HasRun(const std::string& file) const {
    return std::find(run_.begin(), run_.end(), file) != run_.end();
}

// The file of each call stays empty, as the text comes without a path. Unquoted arguments are
// still split at ";", while "${X}" stays as it is written.
std::vector<CMakeCall> CMakeScript::Calls(const std::string& text) {
    std::vector<CMakeCall> calls;
    for (const Command& command : Parse(text)) {
        CMakeCall call{std::string(), command.name, {}};
        for (const Arg& arg : command.args)
            for (const std::string& item :
                 arg.quoted || arg.bracket ? std::vector{arg.text} : SplitList(arg.text))
                call.args.push_back(item);
        calls.push_back(call);
    }
    return calls;
}

// A scanner that never fails: characters that start no command are passed over, and a command cut
// off by the end of the text is kept with the arguments read so far. `quoted` and `bracket` are
// recorded because Expanded treats the three kinds of argument differently.
std::vector<CMakeScript::Command> CMakeScript::Parse(const std::string& text) {
    std::vector<Command> commands;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '#') {
            SkipComment(text, at);
            continue;
        }
        if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '_')) {
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            ++at;
        Command command{Lower(text.substr(start, at - start)), {}};
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        // A word without "(" is no command. `at` is already past it, so the scan goes on from
        // there.
        if (at >= text.size() || text[at] != '(') continue;
        ++at;
        int depth = 1;
        while (at < text.size() && depth > 0) {
            const char d = text[at];
            if (std::isspace(static_cast<unsigned char>(d))) {
                ++at;
            } else if (d == '#') {
                SkipComment(text, at);
            } else if (d == '(' || d == ')') {
                // Inner parentheses only count towards finding the command's end and are not kept
                // as arguments: if((A) AND B) gives A, AND, B.
                depth += d == '(' ? 1 : -1;
                ++at;
            } else if (d == '"') {
                Arg arg;
                arg.quoted = true;
                for (++at; at < text.size() && text[at] != '"'; ++at) {
                    // The character after a backslash is taken as it is, so an escaped quote does
                    // not end the argument. "\;" keeps its backslash in the text.
                    if (text[at] == '\\' && at + 1 < text.size()) {
                        ++at;
                        if (text[at] == '\n') continue;  // a line continued
                        if (text[at] == ';') arg.text += '\\';
                    }
                    arg.text += text[at];
                }
                ++at;
                command.args.push_back(arg);
            } else if (const size_t open = BracketOpen(text, at)) {
                Arg arg;
                arg.bracket = true;
                arg.text = BracketText(text, at, open);
                command.args.push_back(arg);
            } else {
                Arg arg;
                // At least one character is taken here, because the branches above have dealt with
                // every character that stops this loop; otherwise the outer loop would stand
                // still.
                while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) &&
                       text[at] != '(' && text[at] != ')' && text[at] != '"' && text[at] != '#') {
                    if (text[at] == '\\' && at + 1 < text.size()) ++at;
                    arg.text += text[at++];
                }
                command.args.push_back(arg);
            }
        }
        commands.push_back(command);
    }
    return commands;
}

// With X = "a;b", ${X} gives two arguments and "${X}" gives one. With X empty, the first gives no
// argument at all and the second an empty one, so the positions of later arguments depend on the
// quotes.
std::vector<std::string> CMakeScript::Expanded(const std::vector<Arg>& args,
                                               const Variables& variables) const {
    std::vector<std::string> expanded;
    for (const Arg& arg : args) {
        if (arg.bracket) {
            expanded.push_back(arg.text);
        } else if (arg.quoted) {
            expanded.push_back(ExpandVariables(arg.text, variables));
        } else {
            for (const std::string& item : SplitList(ExpandVariables(arg.text, variables)))
                expanded.push_back(item);
        }
    }
    return expanded;
}

void CMakeScript::Run(const std::string& file, Variables& variables) {
    if (HasRun(file) || !IsFile(root_ + "/" + file)) return;
    // Noted before anything is executed, so a file that includes itself, directly or through
    // others, finds itself here and stops. The path is compared as text, so callers must pass the
    // same spelling for the same file.
    run_.push_back(file);
    const std::vector<Command> commands = Parse(ReadFile(root_ + "/" + file));
    variables["CMAKE_SOURCE_DIR"] = root_;
    const std::string folder = FolderOf(file);
    variables["CMAKE_CURRENT_LIST_DIR"] = root_ + (folder.empty() ? "" : "/" + folder);
    variables["CMAKE_CURRENT_LIST_FILE"] = root_ + "/" + file;
    // An included .cmake file keeps the source folder of the CMakeLists.txt that included it; only
    // the list folder and list file follow it.
    if (BaseName(file) == "CMakeLists.txt")
        variables["CMAKE_CURRENT_SOURCE_DIR"] = variables["CMAKE_CURRENT_LIST_DIR"];
    Execute(file, commands, 0, commands.size(), variables, 0);
}

// Works on commands [begin, end) so that a foreach() body can be run by a call on its part of the
// same vector. `depth` counts nested loops within one file; Run starts each file at 0.
void CMakeScript::Execute(const std::string& file, const std::vector<Command>& commands,
                          size_t begin, size_t end, Variables& variables, int depth) {
    if (depth > 20) return;
    std::vector<std::string> names;
    for (const Command& command : commands) names.push_back(command.name);
    // A path as a command names it, relative to the checkout: absolute, or relative to `folder`.
    const auto inTree = [this](const std::string& path, const std::string& folder) {
        // The slash at the end of both sides keeps a sibling out: "/src/app2/" does not start with
        // "/src/app/". Absolute paths are common here because CMAKE_SOURCE_DIR and the folder
        // variables hold root_ in front.
        const std::string base = NormalPath(root_) + "/";
        if (StartsWith(path, "/") && StartsWith(NormalPath(path) + "/", base))
            return NormalPath(NormalPath(path).substr(base.size() - 1));
        return NormalPath(folder + "/" + path);
    };
    for (size_t i = begin; i < end; ++i) {
        const Command& command = commands[i];
        const std::vector<std::string> args = Expanded(command.args, variables);
        const std::string& name = command.name;
        if (name == "foreach" && !args.empty()) {
            // The search runs over all commands of the file, so its result is held to `end`, lest
            // a loop without a close inside a body run past that body.
            const size_t close = std::min(BlockEnd(names, i, "foreach", "endforeach"), end);
            // The items are worked out once, before the first round, so a body that changes the
            // list does not change the rounds.
            for (const std::string& item : LoopItems(args, variables)) {
                variables[args[0]] = item;
                Execute(file, commands, i + 1, close, variables, depth + 1);
            }
            // Leaves i on the endforeach, which the loop's ++i then steps over, so neither it nor
            // the body is handled a second time.
            i = close;
        } else if (name == "set" && !args.empty()) {
            std::vector<std::string> values(args.begin() + 1, args.end());
            // Everything from CACHE on is type and description: set(X a b CACHE STRING "doc")
            // stores "a;b". Without CACHE the erased range is empty.
            const auto cache = std::find(values.begin(), values.end(), "CACHE");
            values.erase(cache, values.end());
            // The value is stored in the current variables even so, as function bodies are read in
            // place and have no scope of their own here.
            if (!values.empty() && values.back() == "PARENT_SCOPE") values.pop_back();
            std::string joined;
            for (const std::string& value : values) joined += (joined.empty() ? "" : ";") + value;
            variables[args[0]] = joined;
        } else if (name == "unset" && !args.empty()) {
            variables.erase(args[0]);
        } else if (name == "list" && args.size() >= 2 &&
                   (args[0] == "APPEND" || args[0] == "PREPEND" || args[0] == "INSERT")) {
            std::string& list = variables[args[1]];
            // For INSERT, args[2] is the index and the items start at 3. They go to the end
            // whatever the index.
            for (size_t k = args[0] == "INSERT" ? 3 : 2; k < args.size(); ++k)
                list = args[0] == "PREPEND" ? args[k] + (list.empty() ? "" : ";") + list
                                            : list + (list.empty() ? "" : ";") + args[k];
        } else if (name == "include" && !args.empty()) {
            std::string path = inTree(args[0], FolderOf(file));
            // A name that is no file from here is taken as a module in the checkout's cmake
            // folder: include(Foo) tries cmake/Foo.cmake. If that is missing too, Run returns
            // without doing anything.
            if (!IsFile(root_ + "/" + path)) path = NormalPath("cmake/" + args[0] + ".cmake");
            // An include shares its caller's variables, so what it sets stays; only the two that
            // Run points at the included file are put back, or later paths in this file would be
            // built from the wrong folder.
            const Variables saved = variables;
            Run(path, variables);
            for (const char* kept : {"CMAKE_CURRENT_LIST_DIR", "CMAKE_CURRENT_LIST_FILE"})
                variables[kept] = saved.count(kept) ? saved.at(kept) : std::string();
        } else if (name == "add_subdirectory" && !args.empty()) {
            // A copy, because an added folder sees its parent's variables while what it sets must
            // not reach the parent.
            Variables scope = variables;
            Run(inTree(args[0], FolderOf(file)) + "/CMakeLists.txt", scope);
        } else {
            // Block commands such as if() and function() land here as well, and so do list()
            // operations other than the three above.
            onCall_({file, name, args});
        }
    }
}

}  // namespace treecheck

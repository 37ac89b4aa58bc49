#include "tests/checks/LayeringCheck.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>

#include "tests/checks/CMakeScript.h"
#include "tests/checks/CppTokens.h"
#include "tests/checks/TreeFiles.h"

namespace treecheck {

namespace {

// The Qt classes of the widgets, GUI and printing modules a model may not include, in lower case
// without their "Q".
const std::string kGuiClasses =
    " widget dialog label lineedit pushbutton combobox checkbox radiobutton groupbox spinbox"
    " doublespinbox tabwidget tabbar treeview treewidget tableview tablewidget listview"
    " listwidget headerview textedit plaintextedit layout boxlayout hboxlayout vboxlayout"
    " gridlayout formlayout action menu menubar toolbar toolbutton statusbar mainwindow mdiarea"
    " mdisubwindow application guiapplication messagebox painter font fontmetrics color pixmap"
    " image icon printer printerinfo printdialog brush pen palette screen window validator"
    " keyevent mouseevent clipboard scrollarea scrollbar splitter frame abstractitemview"
    " styleditemdelegate style ";

bool IsGuiHeader(const std::string& path) {
    for (const char* module : {"QtWidgets", "QtGui", "QtPrintSupport"})
        if (path == module || StartsWith(path, std::string(module) + "/")) return true;
    std::string name = BaseName(path);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (EndsWith(name, ".h")) name.resize(name.size() - 2);
    if (name.size() < 2 || name[0] != 'q') return false;
    name[0] = ' ';
    name += ' ';
    return kGuiClasses.find(name) != std::string::npos;
}

bool IsLowerLayer(const std::string& folder) {
    return folder == "platform/io" || folder == "platform/db" || folder == "core";
}

// "$<$<CONFIG:Debug>:books>" → "books", "$<LINK_ONLY:Qt6::Test>" → "Qt6::Test".
std::string WithoutGeneratorExpressions(std::string item) {
    for (size_t open; (open = item.rfind("$<")) != std::string::npos;) {
        const size_t close = item.find('>', open);
        if (close == std::string::npos) break;
        const std::string inner = item.substr(open + 2, close - open - 2);
        const size_t colon = inner.find(':');
        item.replace(open, close - open + 1,
                     colon == std::string::npos ? std::string() : inner.substr(colon + 1));
    }
    return item;
}

// The target a link item names: a library file's path or "-l" flag counts as the library.
std::string LinkedName(const std::string& written) {
    std::string item = WithoutGeneratorExpressions(written);
    if (StartsWith(item, "-l")) return item.substr(2);
    if (item.find('/') == std::string::npos && !EndsWith(item, ".a") && !EndsWith(item, ".so"))
        return item;
    std::string name = BaseName(item);
    if (StartsWith(name, "lib")) name = name.substr(3);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

const std::set<std::string> kLinkKeywords = {
    "PRIVATE", "PUBLIC",    "INTERFACE", "LINK_PRIVATE", "LINK_PUBLIC", "LINK_INTERFACE_LIBRARIES",
    "debug",   "optimized", "general"};

struct Target {
    std::string folder;
    // The CMake file that defines it (or, for one defined nowhere, first links it).
    std::string list;
    bool model = false;
    // Built by kavo_folder_library or kavo_model_library from the files of its folders.
    bool folderLibrary = false;
};

struct Link {
    std::string target;
    std::string linked;
    std::string list;
};

class Layering {
public:
    explicit Layering(std::string root) : root_(std::move(root)) {}

    std::vector<std::string> Run() {
        if (!ReadOrder()) return offences_;
        ReadModels();
        ReadLists();
        if (libraryIn_.empty()) {
            offences_.push_back(
                "no folder library found: are the CMake files where this check "
                "looks?");
            return offences_;
        }
        ReadSources();
        CheckLinks();
        // Once each, in the order found (a loop may have written a link twice).
        std::vector<std::string> once;
        for (const std::string& offence : offences_)
            if (std::find(once.begin(), once.end(), offence) == once.end()) once.push_back(offence);
        return once;
    }

private:
    bool ReadOrder() {
        for (const CMakeCall& call : CMakeScript::Calls(ReadFile(root_ + "/CMakeLists.txt"))) {
            if (call.name == "foreach" && !call.args.empty() && call.args[0] == "dir") {
                order_.assign(call.args.begin() + 1, call.args.end());
                return true;
            }
        }
        offences_.push_back("no subsystem list (foreach(dir ...)) in CMakeLists.txt");
        return false;
    }

    void ReadModels() {
        CMakeScript::Variables variables;
        CMakeScript script(root_, [](const CMakeCall&) {});
        script.Run("cmake/ModelFolders.cmake", variables);
        models_ = SplitList(variables["KAVO_MODELS"]);
        modules_ = SplitList(variables["KAVO_MODULES"]);
        for (const std::string& model : models_)
            modelFolders_[model] = SplitList(variables["KAVO_MODEL_FOLDERS_" + model]);
        exclude_ = variables["KAVO_MODEL_EXCLUDE"];
    }

    int Rank(const std::string& folder) const {
        const auto found = std::find(order_.begin(), order_.end(), folder);
        return found == order_.end() ? -1 : int(found - order_.begin());
    }
    bool IsModule(const std::string& folder) const {
        return std::find(modules_.begin(), modules_.end(), folder) != modules_.end();
    }

    // The folder of the order a path belongs to (the longest that holds it); empty for none.
    std::string OwnerOf(const std::string& path) const {
        std::string best;
        for (const std::string& folder : order_)
            if (StartsWith(path, folder + "/") && folder.size() > best.size()) best = folder;
        return best;
    }

    // The module whose model holds a path; empty for a path outside every model.
    std::string ModelOf(const std::string& path) const {
        if (!exclude_.empty() && std::regex_search(path, std::regex(exclude_))) return "";
        for (const std::string& module : models_)
            for (const std::string& sub : modelFolders_.at(module))
                if (StartsWith(path, module + "/" + sub + "/")) return module;
        return "";
    }

    Target& Define(const std::string& name, const CMakeCall& call) {
        Target& target = targets_[name];
        if (target.list.empty()) {
            target.folder = OwnerOf(call.file);
            target.list = call.file;
        }
        return target;
    }

    // The arguments after `keyword` up to the next of the `stops`.
    static std::vector<std::string> After(const std::vector<std::string>& args,
                                          const std::string& keyword,
                                          const std::set<std::string>& stops) {
        std::vector<std::string> values;
        bool reading = false;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == keyword)
                reading = true;
            else if (stops.count(args[i]))
                reading = false;
            else if (reading)
                values.push_back(args[i]);
        }
        return values;
    }

    void Links(const std::string& target, const std::vector<std::string>& items,
               const std::string& list) {
        for (const std::string& written : items)
            for (const std::string& item : SplitList(written))
                if (!kLinkKeywords.count(item)) links_.push_back({target, LinkedName(item), list});
    }

    void OnCall(const CMakeCall& call) {
        const std::string folder = OwnerOf(call.file);
        if (folder.empty() || call.args.empty()) return;
        const std::vector<std::string>& args = call.args;
        const std::string& name = call.name;
        if (name == "kavo_folder_library") {
            Target& target = Define(args[0], call);
            target.folderLibrary = true;
            libraryIn_[folder] = args[0];
            std::vector<std::string> libs = After(args, "LIBS", {"GUI", "MODEL", "EXCLUDE"});
            if (std::find(args.begin() + 1, args.end(), "MODEL") != args.end())
                libs.insert(libs.begin(), args[0] + "_model");
            Links(args[0], libs, call.file);
        } else if (name == "kavo_model_library") {
            Target& target = Define(args[0] + "_model", call);
            target.folderLibrary = true;
            target.model = true;
            Links(args[0] + "_model", After(args, "LIBS", {}), call.file);
        } else if (name == "kavo_folder_tests" || name == "kavo_test_library") {
            const std::string target = name == "kavo_folder_tests" ? args[0] + "_tests" : args[0];
            Define(target, call);
            Links(target, After(args, "LIBS", {"GUI", "EXCLUDE", "TIMEOUT", "LONG", "SOURCES"}),
                  call.file);
        } else if (name == "add_library" || name == "add_executable") {
            if (args.size() >= 3 && args[1] == "ALIAS")
                aliases_[args[0]] = args[2];
            else
                Define(args[0], call);
        } else if (name == "target_link_libraries") {
            if (!targets_.count(args[0])) Define(args[0], call);
            Links(args[0], std::vector<std::string>(args.begin() + 1, args.end()), call.file);
        } else if (name == "link_libraries") {
            // Every target of the folder links them: judged as its library's links.
            const std::string target = "link_libraries of " + folder;
            Define(target, call);
            Links(target, args, call.file);
        }
    }

    void ReadLists() {
        CMakeScript script(root_, [this](const CMakeCall& call) { OnCall(call); });
        CMakeScript::Variables base;
        for (const std::string& folder : order_) {
            CMakeScript::Variables variables = base;
            script.Run(folder + "/CMakeLists.txt", variables);
        }
        // Lists no other list reaches are read all the same: a link written is a link.
        for (const std::string& folder : order_) {
            for (const std::string& list :
                 FilesBelow(root_, folder, {"CMakeLists.txt", ".cmake"})) {
                CMakeScript::Variables variables = base;
                if (OwnerOf(list) == folder) script.Run(list, variables);
            }
        }
        for (auto& [name, target] : targets_) {
            const std::string prefix = "link_libraries of ";
            if (StartsWith(name, prefix)) target.folder = name.substr(prefix.size());
        }
    }

    // Where an include leads, relative to the checkout: a quoted path from the including file's
    // folder when it starts with "." or the file is there, else from the checkout (the one
    // include folder of the build).
    std::string Resolved(const std::string& file, const IncludedHeader& header) const {
        if (!header.angled) {
            const std::string beside = NormalPath(FolderOf(file) + "/" + header.path);
            if (StartsWith(header.path, "./") || StartsWith(header.path, "../") ||
                IsFile(root_ + "/" + beside))
                return beside;
        }
        return NormalPath(header.path);
    }

    void ReadSources() {
        for (const std::string& folder : order_) {
            const int rank = Rank(folder);
            for (const std::string& file : FilesBelow(root_, folder, SourceEndings())) {
                if (OwnerOf(file) != folder) continue;  // a nested folder is checked as itself
                const std::string model = ModelOf(file);
                const std::string library = model.empty() ? libraryIn_[folder] : model + "_model";
                sourcesOf_.insert(library);
                const std::vector<IncludedHeader> headers =
                    IncludedHeaders(CppTokens(ReadFile(root_ + "/" + file)));
                for (const IncludedHeader& header : headers)
                    CheckInclude(file, folder, rank, model, library, header);
            }
        }
    }

    void CheckInclude(const std::string& file, const std::string& folder, int rank,
                      const std::string& model, const std::string& library,
                      const IncludedHeader& header) {
        const std::string written = header.angled ? "<" + header.path + ">" : header.path;
        const std::string path = Resolved(file, header);
        const std::string owner = OwnerOf(path);
        if (owner.empty()) {
            if (!model.empty() && IsGuiHeader(header.path))
                offences_.push_back(file + ": includes " + written + " (a model uses no widgets)");
            return;
        }
        const std::string headerModel = ModelOf(path);
        if (!headerModel.empty())
            usedBy_[library].insert(headerModel + "_model");
        else if (libraryIn_.count(owner))
            usedBy_[library].insert(libraryIn_[owner]);
        if (Rank(owner) > rank) {
            offences_.push_back(file + ": includes " + written + " (" + owner + " comes after " +
                                folder + ")");
        } else if (KeptApart(folder, owner)) {
            offences_.push_back(file + ": includes " + written + " (" + folder +
                                " knows nothing of " + owner + ")");
        } else if (!model.empty() && !IsLowerLayer(owner)) {
            if (headerModel.empty() || Rank(headerModel) > Rank(model))
                offences_.push_back(file + ": includes " + written +
                                    " (a model takes only platform, core and models)");
        } else if (IsModule(folder) && owner != folder && IsModule(owner) && headerModel.empty()) {
            offences_.push_back(file + ": includes " + written + " (a window of " + owner +
                                ": modules share models)");
        }
    }

    // Folders that know nothing of each other whatever the order says: the message boxes, frames
    // and the last resort behind the event handlers work for any kind of exception (an engine
    // error says what it is through platform/io/DescribedError.h).
    static bool KeptApart(const std::string& folder, const std::string& other) {
        return folder == "platform/app" && other == "platform/db";
    }

    void CheckLinks() {
        for (const Link& link : links_) {
            const Target& target = targets_[link.target];
            std::string linked = link.linked;
            for (int guard = 0; aliases_.count(linked) && guard < 10; ++guard)
                linked = aliases_[linked];
            const std::string what = link.list + ": " + link.target + " links " + linked;
            if (target.model &&
                std::regex_match(linked, std::regex("Qt[56]?::(Widgets|Gui|PrintSupport)")))
                offences_.push_back(what + " (a model uses no widgets)");
            if (!targets_.count(linked)) continue;  // Qt, SQLite and other libraries
            const Target& other = targets_[linked];
            if (target.folderLibrary && sourcesOf_.count(link.target) &&
                !usedBy_[link.target].count(linked))
                offences_.push_back(what + " and includes none of its headers");
            if (Rank(other.folder) > Rank(target.folder)) {
                offences_.push_back(what + " (" + other.folder + " comes after " + target.folder +
                                    ")");
            } else if (KeptApart(target.folder, other.folder)) {
                offences_.push_back(what + " (" + target.folder + " knows nothing of " +
                                    other.folder + ")");
            } else if (target.model) {
                if (!IsLowerLayer(other.folder) && !other.model)
                    offences_.push_back(what + " (a model takes only platform, core and models)");
            } else if (IsModule(target.folder) && other.folder != target.folder &&
                       IsModule(other.folder) && !other.model) {
                offences_.push_back(what + " (the windows of " + other.folder +
                                    ": modules share models)");
            }
        }
    }

    const std::string root_;
    std::vector<std::string> order_;
    std::vector<std::string> models_;
    std::vector<std::string> modules_;
    std::map<std::string, std::vector<std::string>> modelFolders_;
    std::string exclude_;
    std::map<std::string, Target> targets_;
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::string> libraryIn_;
    std::vector<Link> links_;
    std::set<std::string> sourcesOf_;
    std::map<std::string, std::set<std::string>> usedBy_;
    std::vector<std::string> offences_;
};

}  // namespace

std::vector<std::string> LayeringOffences(const std::string& root) {
    return Layering(root).Run();
}

}  // namespace treecheck

/*
 * Checks the includes and links of the source folders against the folder order and module lists of
 * a configured build, and returns each offence as a line of text. A run reads the build into a
 * model, indexes its targets by name and by file, has the scanner list what each source opens
 * under its targets' flags, and then judges includes and links. The steps share the object's maps
 * and must keep their order: the include check also notes which target uses which, and the link
 * check needs that to find links nothing uses. Offences pile up in one list, and repeats are
 * dropped at the end.
 */
#include "tests/checks/LayeringCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "tests/checks/BuildModel.h"
#include "tests/checks/IncludeScan.h"
#include "tests/checks/TreeFiles.h"

namespace treecheck {

namespace {

namespace fs = std::filesystem;

// The names are compared whole, so the argument has to be a folder of the order as OwnerOf gives
// it, not a path below one.
bool IsLowerLayer(const std::string& folder) {
    return folder == "platform/io" || folder == "platform/db" || folder == "core";
}

// Folders that know nothing of each other whatever the order says: the message boxes, frames
// and the last resort behind the event handlers work for any kind of exception (an engine
// error says what it is through platform/io/DescribedError.h).
bool KeptApart(const std::string& folder, const std::string& other) {
    // This refuses one direction. Both callers compare ranks first, so the opposite use is judged
    // by the order alone.
    return folder == "platform/app" && other == "platform/db";
}

// Why a model or a lower layer (`who`) may not use a module of Qt but Qt Core.
std::string QtRefusal(const std::string& who, const std::string& module) {
    // The set only picks the wording: "QtGui" gives "uses no widgets", while a module outside it
    // such as "QtNetwork" gives "uses Qt Core alone". Whether the use is refused was settled by
    // the caller.
    static const std::set<std::string> gui = {"QtGui", "QtWidgets",    "QtPrintSupport", "QtOpenGL",
                                              "QtSvg", "QtSvgWidgets", "QtOpenGLWidgets"};
    return who + (gui.count(module) ? " uses no widgets" : " uses Qt Core alone");
}

// The target a link item names: a library file's path or "-l" flag counts as the library.
std::string LinkedName(const std::string& item) {
    // "-lfoo" gives "foo", and "/b/core/libcore_model.a" gives "core_model", which can then be
    // looked up among the targets. A plain target name or "Qt6::Gui" comes back unchanged.
    if (StartsWith(item, "-l")) return item.substr(2);
    if (item.find('/') == std::string::npos && !EndsWith(item, ".a") && !EndsWith(item, ".so"))
        return item;
    std::string name = BaseName(item);
    if (StartsWith(name, "lib")) name = name.substr(3);
    // Cutting at the first dot also drops a version after the ending: "libfoo.so.1.2" gives "foo".
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// A header a source includes: a file of the checkout, or a header of one of Qt's modules.
struct Header {
    std::string path;      // relative to the checkout, or "QtGui/QTextDocument"
    std::string qtModule;  // "QtGui" for Qt's
    // The path alone decides, so a Header made with an empty module finds the entry of the same
    // path. Includes and QtModuleIn rely on that.
    bool operator<(const Header& other) const { return path < other.path; }
};

// One run of the check. The prefix tests add a "/" to root and build themselves, so both are
// expected without one at the end.
class Layering {
public:
    Layering(std::string root, std::string build, std::string scanner)
        : root_(std::move(root)), build_(std::move(build)), scanner_(std::move(scanner)) {}

    std::vector<std::string> Run() {
        model_ = ReadBuild(root_, build_);
        // Without a readable model nothing below can be judged, so its error is the whole answer.
        if (!model_.error.empty()) return {model_.error};
        if (model_.targets.empty()) return {"the build of " + build_ + " holds no targets"};
        for (const BuildTarget& target : model_.targets) {
            // The indexes hold pointers into model_.targets, so that vector must not change from
            // here on.
            targets_[target.name] = &target;
            for (const std::string& file : target.files) targetsOf_[file].push_back(&target);
            // The parent of the QtCore include folder is where the other modules' header folders
            // are looked for: "/q/include/QtCore" gives "/q/include". If no target has such a
            // folder, qtRoot_ stays empty and no header is taken for Qt's.
            for (const std::string& include : target.includes)
                if (BaseName(include) == "QtCore") qtRoot_ = FolderOf(include);
        }
        // ScanSources fills files_ and headers_ for CheckIncludes, which fills usedBy_ for
        // CheckLinks. Run earlier, CheckLinks would find every judged link between targets unused.
        CheckLists();
        ScanSources();
        CheckIncludes();
        CheckLinks();
        // The same text can arise twice, for instance when a file fails to scan for two of its
        // targets. The first one stays, so the order of finding is kept.
        std::vector<std::string> once;
        for (const std::string& offence : offences_)
            if (std::find(once.begin(), once.end(), offence) == once.end()) once.push_back(offence);
        return once;
    }

private:
    // The place in the build order, counted from 0. A folder outside the order gives -1 and so
    // never counts as coming after another.
    int Rank(const std::string& folder) const {
        const auto found = std::find(model_.order.begin(), model_.order.end(), folder);
        return found == model_.order.end() ? -1 : int(found - model_.order.begin());
    }
    bool IsModule(const std::string& folder) const {
        return std::find(model_.modules.begin(), model_.modules.end(), folder) !=
               model_.modules.end();
    }

    // The folder of the order a path belongs to (the longest that holds it); empty for none.
    std::string OwnerOf(const std::string& path) const {
        std::string best;
        // With both "platform" and "platform/io" in the order, "platform/io/File.h" belongs to the
        // second. The added "/" keeps "core" from claiming "core2/A.h", and it means that a caller
        // asking about a folder itself must pass it with a "/" at its end.
        for (const std::string& folder : model_.order)
            if (StartsWith(path, folder + "/") && folder.size() > best.size()) best = folder;
        return best;
    }

    // A target is a model by its name: for a listed module "stock" it is "stock_model".
    bool IsModel(const BuildTarget& target) const {
        for (const std::string& module : model_.models)
            if (target.name == module + "_model") return true;
        return false;
    }

    // The module whose model builds a file: the target that lists it says, and for a file no
    // target lists, the folders of cmake/ModelFolders.cmake.
    std::string ModelOf(const std::string& path) const {
        const auto listed = targetsOf_.find(path);
        if (listed != targetsOf_.end()) {
            // The 6 is the length of "_model": "stock_model" has 11 characters, and the first 5
            // are the module.
            for (const BuildTarget* target : listed->second)
                if (IsModel(*target)) return target->name.substr(0, target->name.size() - 6);
            // The file is listed, but by no model, and the build's word stands: the folder lists
            // below are not asked.
            return "";
        }
        // The path gets a leading "/", so that a pattern starting with "/" can match its first
        // folder too.
        if (!model_.modelExclude.empty() &&
            std::regex_search("/" + path, std::regex(model_.modelExclude)))
            return "";
        for (const auto& [module, folders] : model_.modelFolders)
            for (const std::string& sub : folders)
                if (StartsWith(path, module + "/" + sub + "/")) return module;
        return "";
    }

    // The targets that build a file; for one no target lists (a file just added), the target
    // that would: its module's model, or a target defined in its folder or the nearest above.
    std::vector<const BuildTarget*> TargetsOf(const std::string& path) const {
        const auto listed = targetsOf_.find(path);
        if (listed != targetsOf_.end()) return listed->second;
        const std::string model = ModelOf(path);
        // The model's target may be missing from this build, in which case the folders decide as
        // for any other file.
        if (!model.empty() && targets_.count(model + "_model"))
            return {targets_.at(model + "_model")};
        // For "core/a/B.cpp" this tries "core/a" and then "core". The end is tested after the
        // folder has been tried, so the owning folder itself still counts.
        for (std::string folder = FolderOf(path);; folder = FolderOf(folder)) {
            const BuildTarget* best = nullptr;
            for (const BuildTarget& target : model_.targets) {
                if (target.folder != folder || IsModel(target)) continue;
                // A library is preferred to a program defined in the same folder, and among equals
                // the first in the model stays.
                if (!best || (target.IsLibrary() && !best->IsLibrary())) best = &target;
            }
            if (best) return {best};
            if (folder.empty() || folder == OwnerOf(path)) break;
        }
        return {};
    }

    void CheckLists() {
        // FilesBelow is given endings, so the base name is compared again to leave out a file that
        // merely ends in "CMakeLists.txt". A list below two nested folders of the order is found
        // twice, and Run drops the repeat.
        for (const std::string& folder : model_.order)
            for (const std::string& list : FilesBelow(root_, folder, {"CMakeLists.txt"}))
                if (BaseName(list) == "CMakeLists.txt" && !model_.listsRead.count(list))
                    offences_.push_back(list +
                                        ": no configure reads this list (add its folder or remove "
                                        "it): what it says is not what the build does");
    }

    void ScanSources() {
        // jobFiles runs beside jobs, entry for entry, because a job holds the full path while the
        // offences and maps use the path relative to the checkout.
        std::vector<ScanJob> jobs;
        std::vector<std::string> jobFiles;
        for (const std::string& folder : model_.order) {
            for (const std::string& file : FilesBelow(root_, folder, SourceEndings())) {
                if (OwnerOf(file) != folder) continue;  // a nested folder is read as itself
                files_.push_back(file);
                std::set<std::vector<std::string>> seen;
                std::vector<const BuildTarget*> targets = TargetsOf(file);
                // A file no target would build is still scanned, through a null target: as C++20,
                // with the checkout as its one include folder.
                if (targets.empty()) targets.push_back(nullptr);
                for (const BuildTarget* target : targets) {
                    ScanJob job;
                    job.file = root_ + "/" + file;
                    const std::string standard =
                        target && !target->standard.empty() ? target->standard : "20";
                    job.flags.push_back("-std=c++" + standard);
                    if (!target) job.flags.push_back("-I" + root_);
                    if (target) {
                        for (const std::string& include : target->includes) {
                            // The "/" on both sides lets the checkout folder itself count as its
                            // own, and keeps "/src/app2" from passing for a folder below
                            // "/src/app".
                            const bool own = StartsWith(include + "/", root_ + "/") ||
                                             StartsWith(include + "/", build_ + "/");
                            (own ? job.flags : job.systemFlags).push_back("-I" + include);
                        }
                        for (const std::string& define : target->defines)
                            job.flags.push_back("-D" + define);
                    }
                    // Two targets that compile a file with equal flags need one scan. The system
                    // folders take no part in this comparison.
                    if (!seen.insert(job.flags).second) continue;
                    jobs.push_back(job);
                    jobFiles.push_back(file);
                }
            }
        }
        // Results are matched to jobs by index, so there has to be one for each job, in the same
        // order.
        const std::vector<ScanResult> results = ScanIncludes(scanner_, build_, jobs);
        for (size_t n = 0; n < jobs.size(); ++n) {
            const std::string& file = jobFiles[n];
            if (!results[n].error.empty()) {
                // One failed scan is an offence of its own. What the file's other scans found
                // still counts.
                offences_.push_back(file + ": the preprocessor cannot read what it includes: " +
                                    FirstLine(results[n].error));
                continue;
            }
            for (const std::string& written : results[n].headers) {
                const Header header = Classified(file, written);
                // The headers of all scans of a file are united. A header with an empty path lies
                // outside both the checkout and Qt and is dropped here, as is the file itself.
                if (!header.path.empty() && header.path != file) headers_[file].insert(header);
            }
        }
    }

    static std::string FirstLine(const std::string& text) {
        std::string line = text.substr(0, text.find('\n'));
        // Keeps a long compiler message from flooding the report: past 300 characters the rest
        // becomes "...".
        return line.size() > 300 ? line.substr(0, 300) + "..." : line;
    }

    // Which module of Qt a header not found belongs to, by the name written: "QTextDocument",
    // "qtextdocument.h" and "QtGui/QTextDocument" are QtGui's. Empty for none.
    std::string QtModuleOf(const std::string& written) {
        if (qtRoot_.empty()) return "";
        const auto known = qtModules_.find(written);
        if (known != qtModules_.end()) return known->second;
        // The entry is made before the search, so a name found in no module is remembered as empty
        // and the folders are not walked again for it.
        std::string& module = qtModules_[written];
        const size_t slash = written.find('/');
        if (slash != std::string::npos) {
            const std::string named = written.substr(0, slash);
            if (StartsWith(named, "Qt") && IsFile(qtRoot_ + "/" + written)) module = named;
            return module;
        }
        std::error_code error;
        // A folder that cannot be read ends the search with an empty module instead of an
        // exception, because the error code forms are used.
        for (fs::directory_iterator it(qtRoot_, error), end; !error && it != end;
             it.increment(error)) {
            const std::string folder = it->path().filename().string();
            if (StartsWith(folder, "Qt") && IsFile(qtRoot_ + "/" + folder + "/" + written)) {
                module = folder;
                break;
            }
        }
        return module;
    }

    Header Classified(const std::string& file, const std::string& written) {
        // The including file is part of the key, since a name such as "../core/A.h" leads
        // elsewhere from another folder.
        const auto known = classified_.find({file, written});
        if (known != classified_.end()) return known->second;
        Header header;
        if (StartsWith(written, root_ + "/")) {
            header.path = NormalPath(written.substr(root_.size() + 1));
        } else if (!qtRoot_.empty() && StartsWith(written, qtRoot_ + "/")) {
            // With Qt's headers in "/q/include", "/q/include/QtGui/qfont.h" becomes the path
            // "QtGui/qfont.h" and the module "QtGui".
            header.path = written.substr(qtRoot_.size() + 1);
            header.qtModule = header.path.substr(0, header.path.find('/'));
        } else if (!written.empty() && written[0] != '/') {
            header.qtModule = QtModuleOf(written);
            if (!header.qtModule.empty()) {
                header.path = written.find('/') == std::string::npos
                                  ? header.qtModule + "/" + written
                                  : written;
            } else {
                // A header of the checkout no folder holds (yet): judged by where its path leads.
                const bool relative = StartsWith(written, "./") || StartsWith(written, "../");
                const std::string path =
                    NormalPath(relative ? FolderOf(file) + "/" + written : written);
                if (!OwnerOf(path).empty()) header.path = path;
            }
        }
        classified_[{file, written}] = header;
        return header;
    }

    // Why `file` may not include `header`; empty when it may.
    std::string Offence(const std::string& file, const Header& header) const {
        // The tests run from the most general rule down, and the first that fails gives the reason
        // reported.
        const std::string folder = OwnerOf(file);
        const std::string model = ModelOf(file);
        if (!header.qtModule.empty()) {
            // Other Qt modules are closed to models and lower layers. The rest of the tree may
            // include any of them.
            if (header.qtModule == "QtCore" || (model.empty() && !IsLowerLayer(folder))) return "";
            return QtRefusal(model.empty() ? folder : "a model", header.qtModule);
        }
        const std::string owner = OwnerOf(header.path);
        // A header of the checkout that lies in no folder of the order is free to all.
        if (owner.empty()) return "";
        const std::string headerModel = ModelOf(header.path);
        if (Rank(owner) > Rank(folder)) return owner + " comes after " + folder;
        if (KeptApart(folder, owner)) return folder + " knows nothing of " + owner;
        // A model may take any header of a lower layer. Above those, the header has to belong to a
        // model itself, of the same module or an earlier one.
        if (!model.empty() && !IsLowerLayer(owner)) {
            if (headerModel.empty() || Rank(headerModel) > Rank(model))
                return "a model takes only platform, core and models";
            return "";
        }
        // Both files lie in modules here, and the order has already been checked, so what remains
        // is an earlier module's header that no model builds.
        if (model.empty() && IsModule(folder) && owner != folder && IsModule(owner) &&
            headerModel.empty())
            return "a window of " + owner + ": modules share models";
        return "";
    }

    bool Includes(const std::string& file, const std::string& path) const {
        const auto found = headers_.find(file);
        return found != headers_.end() && found->second.count(Header{path, ""});
    }

    void CheckIncludes() {
        for (const std::string& file : files_) {
            const auto own = headers_.find(file);
            if (own == headers_.end()) continue;
            // Offences are collected for the whole file first, because deciding where one is
            // reported needs to know which other headers are refused.
            std::map<std::string, std::string> wrong;
            for (const Header& header : own->second) {
                const std::string why = Offence(file, header);
                if (!why.empty()) wrong[header.path] = why;
                // What a library's sources include names the libraries they use.
                if (header.qtModule.empty())
                    for (const BuildTarget* user : TargetsOf(file))
                        for (const BuildTarget* used : TargetsOf(header.path))
                            usedBy_[user->name].insert(used->name);
            }
            for (const auto& [path, why] : wrong) {
                // Reported where it is written: not here when a header this file includes
                // brings it in and is reported itself, or may not bring it in either.
                bool elsewhere = false;
                // Say core/A.cpp includes core/A.h, which includes ui/B.h. The scan lists both
                // headers for A.cpp, and ui/B.h is wrong for both files. Since A.h may not include
                // it either, it is reported for A.h and left out for A.cpp.
                for (const Header& through : own->second) {
                    if (through.path == path || !through.qtModule.empty() ||
                        !Includes(through.path, path))
                        continue;
                    if (wrong.count(through.path) ||
                        !Offence(through.path, Header{path, QtModuleIn(through.path, path)})
                             .empty()) {
                        elsewhere = true;
                        break;
                    }
                }
                if (!elsewhere) offences_.push_back(file + ": includes " + path + " (" + why + ")");
            }
        }
    }

    // Offence judges a Qt header by its module, which a Header built from a bare path lacks, so it
    // is fetched from the scan of the header in between.
    std::string QtModuleIn(const std::string& file, const std::string& path) const {
        const auto found = headers_.find(file);
        if (found == headers_.end()) return "";
        const auto header = found->second.find(Header{path, ""});
        return header == found->second.end() ? "" : header->qtModule;
    }

    // Judges one link. The widget and unused tests do not end the judgement, so a link can give
    // several offences, but the chain at the end gives at most one.
    void CheckLink(const std::string& name, const std::string& folder, bool model, bool judgedUse,
                   const std::string& place, const std::string& item) {
        const std::string linked = LinkedName(item);
        const std::string what = place + ": " + name + " links " + linked;
        if ((model || IsLowerLayer(folder)) &&
            std::regex_match(linked, std::regex("Qt[56]?::(Widgets|Gui|PrintSupport)")))
            offences_.push_back(what + " (" + (model ? "a model" : folder) + " uses no widgets)");
        const auto found = targets_.find(linked);
        if (found == targets_.end()) return;  // Qt, SQLite and other libraries
        const BuildTarget& other = *found->second;
        // A target whose sources use no other target has no entry yet. Asking makes an empty one,
        // which rightly counts as using nothing.
        if (judgedUse && !usedBy_[name].count(linked))
            offences_.push_back(what + " and includes none of its headers");
        if (Rank(other.folder) > Rank(folder)) {
            offences_.push_back(what + " (" + other.folder + " comes after " + folder + ")");
        } else if (KeptApart(folder, other.folder)) {
            offences_.push_back(what + " (" + folder + " knows nothing of " + other.folder + ")");
        } else if (model) {
            if (!IsLowerLayer(other.folder) && !IsModel(other))
                offences_.push_back(what + " (a model takes only platform, core and models)");
        } else if (IsModule(folder) && other.folder != folder && IsModule(other.folder) &&
                   !IsModel(other)) {
            offences_.push_back(what + " (the windows of " + other.folder +
                                ": modules share models)");
        }
    }

    void CheckLinks() {
        for (const BuildTarget& target : model_.targets) {
            // OwnerOf looks for paths below a folder, so the added "/" lets a target defined in
            // "core" itself belong to "core".
            const std::string folder = OwnerOf(target.folder + "/");
            if (folder.empty()) continue;
            const bool model = IsModel(target);
            // A library of the subsystems names what it uses; programs and test helpers link
            // what the programs they serve need.
            const bool judgedUse =
                target.IsLibrary() && Rank(folder) < Rank("app") && !target.files.empty();
            for (const std::string& item : target.links) {
                // linkedAt is asked by the reduced library name, as the check itself does. Without
                // an entry, the offence points at where the target is defined.
                const auto at = target.linkedAt.find(LinkedName(item));
                const std::string place =
                    at != target.linkedAt.end() ? at->second : target.definedAt;
                CheckLink(target.name, folder, model, judgedUse, place, item);
            }
            if (model || IsLowerLayer(folder)) {
                // A module's headers can reach a target through another library without being
                // linked by name. The include folders it is compiled with show that.
                for (const std::string& include : target.includes) {
                    const std::string module = BaseName(include);
                    if (FolderOf(include) == qtRoot_ && module != "QtCore" &&
                        StartsWith(module, "Qt"))
                        offences_.push_back(target.definedAt + ": " + target.name +
                                            " is compiled with the headers of " + module + " (" +
                                            QtRefusal(model ? "a model" : folder, module) + ")");
                }
            }
        }
        // Links given to a whole folder have no single target behind them, so neither the model
        // rules nor the test for unused links applies.
        for (const auto& [where, items] : model_.folderLinks) {
            const std::string folder = OwnerOf(where + "/");
            if (folder.empty()) continue;
            for (const std::string& item : items)
                CheckLink("link_libraries of " + where, folder, false, false,
                          (where.empty() ? "" : where + "/") + "CMakeLists.txt", item);
        }
    }

    const std::string root_;
    const std::string build_;
    const std::string scanner_;
    BuildModel model_;
    // Points into model_.targets, as targetsOf_ does.
    std::map<std::string, const BuildTarget*> targets_;
    std::map<std::string, std::vector<const BuildTarget*>> targetsOf_;
    std::string qtRoot_;
    std::vector<std::string> files_;
    // By source file. A file whose scan failed or found nothing of interest has no entry, which
    // CheckIncludes passes over.
    std::map<std::string, std::set<Header>> headers_;
    std::map<std::pair<std::string, std::string>, Header> classified_;
    std::map<std::string, std::string> qtModules_;  // by the name written
    // By the name of a target, the names of the targets whose headers its sources include,
    // directly or through others.
    std::map<std::string, std::set<std::string>> usedBy_;
    std::vector<std::string> offences_;
};

}  // namespace

// Each call works on a fresh object, so nothing is remembered between calls. A build that cannot
// be read comes back as a single line in the same list as offences would.
std::vector<std::string> LayeringOffences(const std::string& root, const std::string& build,
                                          const std::string& scanner) {
    return Layering(root, build, scanner).Run();
}

}  // namespace treecheck

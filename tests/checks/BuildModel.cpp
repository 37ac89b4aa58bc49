/*
 * Reads two sources left by a CMake configure, the tab-separated facts file and the JSON reply of
 * CMake's file API, and merges them into one model. The facts come first, because each target read
 * from the reply picks up its link list from them. The reply is followed from its index to the
 * codemodel, then to one JSON file per target. Each step returns false on failure, which stops the
 * steps after it, and the first message recorded is what the caller gets.
 */
#include "tests/checks/BuildModel.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/checks/Json.h"
#include "tests/checks/TreeFiles.h"

namespace treecheck {

namespace {

namespace fs = std::filesystem;

// The client name of the query ConfiguredCopy.cmake places.
const char* const kClient = "client-treecheck";

// An empty field between two tabs is kept, but nothing is added after a trailing tab, and an empty
// line gives no fields. So "links", tab, "app", tab, "core" gives three fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// Serves one read: the model, the link lists and the error pile up in its members and are not
// reset.
class Reader {
public:
    Reader(std::string root, std::string build)
        : root_(std::move(root)),
          build_(std::move(build)),
          reply_(build_ + "/.cmake/api/v1/reply") {}

    // On failure the half-filled model is dropped and a fresh one carries only the error, so
    // partial data can't be taken for a whole build.
    BuildModel Read() {
        if (ReadFacts() && ReadReply()) return model_;
        BuildModel failed;
        failed.error = error_;
        return failed;
    }

private:
    // Keeps the first message, the one nearest the cause. Returning false lets callers fail in a
    // single return statement.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return false;
    }

    bool Json(const std::string& file, JsonValue& value) {
        std::string error;
        value = ParseJson(ReadFile(reply_ + "/" + file), error);
        return error.empty() || Fail(reply_ + "/" + file + ": " + error);
    }

    // A path as the file API gives it, relative to the checkout; "" for one outside it.
    std::string Inside(const std::string& path) const {
        if (path.empty()) return "";
        if (path[0] != '/') return NormalPath(path);
        // The slash after the root matters: with root /src/app, /src/app2/a.cpp must not count as
        // inside, while /src/app/ui/a.cpp becomes ui/a.cpp.
        if (StartsWith(path, root_ + "/")) return NormalPath(path.substr(root_.size() + 1));
        return "";
    }

    bool ReadFacts() {
        const std::string text = ReadFile(build_ + "/tree-facts.txt");
        if (text.empty())
            return Fail(build_ + "/tree-facts.txt is missing: configure with TargetFacts.cmake");
        std::stringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> fields = Fields(line);
            if (fields.empty()) continue;
            const std::string kind = fields[0];
            fields.erase(fields.begin());
            if (kind == "order") {
                model_.order = fields;
            } else if (kind == "models") {
                model_.models = fields;
            } else if (kind == "modules") {
                model_.modules = fields;
            } else if (kind == "exclude") {
                model_.modelExclude = fields.empty() ? "" : fields[0];
            } else if (kind == "folders" && !fields.empty()) {
                // The first field after the kind is the key and the rest its list; a second line
                // with the same key replaces the first.
                model_.modelFolders[fields[0]].assign(fields.begin() + 1, fields.end());
            } else if (kind == "links" && !fields.empty()) {
                links_[fields[0]].assign(fields.begin() + 1, fields.end());
            } else if (kind == "dirlinks" && !fields.empty()) {
                model_.folderLinks[fields[0]].assign(fields.begin() + 1, fields.end());
            }
        }
        if (model_.order.empty()) return Fail(build_ + "/tree-facts.txt names no folders");
        return true;
    }

    bool ReadReply() {
        std::error_code error;
        std::string index;
        // The error_code overloads don't throw: a missing reply folder just ends the loop, and the
        // empty index name below is reported instead.
        for (fs::directory_iterator it(reply_, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            // Several index files may lie here; CMake names them so that the greatest name is the
            // latest reply.
            if (StartsWith(name, "index-") && name > index) index = name;
        }
        if (index.empty())
            return Fail("no answer of CMake's file API in " + reply_ +
                        ": configure with the query in " + build_ + "/.cmake/api/v1/query/" +
                        kClient);
        JsonValue indexJson;
        if (!Json(index, indexJson)) return false;
        const JsonValue& answers = indexJson["reply"][kClient];
        const std::string codemodel = answers["codemodel-v2"]["jsonFile"].Text();
        const std::string cmakeFiles = answers["cmakeFiles-v1"]["jsonFile"].Text();
        if (codemodel.empty() || cmakeFiles.empty())
            return Fail(reply_ + "/" + index + " holds no codemodel-v2 and cmakeFiles-v1 for " +
                        kClient);
        JsonValue files;
        if (!Json(cmakeFiles, files)) return false;
        for (const JsonValue& input : files["inputs"].items) {
            const std::string path = Inside(input["path"].Text());
            if (!path.empty() && !input["isGenerated"].boolean) model_.listsRead.insert(path);
        }
        JsonValue model;
        if (!Json(codemodel, model)) return false;
        const JsonValue& configurations = model["configurations"];
        if (configurations.items.empty()) return Fail(reply_ + "/" + codemodel + ": no targets");
        // Dependencies name their targets by id alone and may point to one later in the list, so
        // the names are gathered before the first target is read.
        std::map<std::string, std::string> names;  // id → name
        for (const JsonValue& target : configurations.items[0]["targets"].items)
            names[target["id"].Text()] = target["name"].Text();
        for (const JsonValue& target : configurations.items[0]["targets"].items)
            if (!ReadTarget(target["jsonFile"].Text(), names)) return false;
        return true;
    }

    // "file:line" of the innermost call of a backtrace in the checkout's folders, outside cmake/.
    static std::string Place(const JsonValue& graph, int node, const std::string& root) {
        // Walks from the innermost call out to its callers. A target made at
        // cmake/Helpers.cmake:12, called from books/CMakeLists.txt:3, gives the latter. If no call
        // qualifies, the innermost place is returned; the guard ends a walk whose parents form a
        // loop.
        std::string fallback;
        for (int guard = 0; node >= 0 && guard < 100; ++guard) {
            const JsonValue& at = graph["nodes"].items.at(size_t(node));
            const int fileIndex = at["file"].Index();
            std::string file =
                fileIndex >= 0 ? graph["files"].items.at(size_t(fileIndex)).Text() : "";
            // Once the root is cut off, a path still starting with a slash lies outside the
            // checkout.
            if (StartsWith(file, root + "/")) file.erase(0, root.size() + 1);
            std::string place = file;
            if (at.Has("line")) place.append(1, ':').append(std::to_string(at["line"].Index()));
            if (fallback.empty()) fallback = place;
            if (!file.empty() && file[0] != '/' && !StartsWith(file, "cmake/")) return place;
            node = at.Has("parent") ? at["parent"].Index() : -1;
        }
        return fallback;
    }

    bool ReadTarget(const std::string& file, const std::map<std::string, std::string>& names) {
        JsonValue json;
        if (!Json(file, json)) return false;
        BuildTarget target;
        target.name = json["name"].Text();
        target.type = json["type"].Text();
        // Skipped but not a failure: returning false would end the whole read.
        if (target.type == "UTILITY") return true;
        target.folder = Inside(json["paths"]["source"].Text());
        const JsonValue& graph = json["backtraceGraph"];
        if (json.Has("backtrace"))
            target.definedAt = Place(graph, json["backtrace"].Index(), root_);
        for (const JsonValue& source : json["sources"].items) {
            const std::string path = Inside(source["path"].Text());
            if (!path.empty() && !source["isGenerated"].boolean) target.files.push_back(path);
        }
        for (const JsonValue& group : json["compileGroups"].items) {
            if (group["language"].Text() != "CXX") continue;
            for (const JsonValue& include : group["includes"].items) {
                const std::string path = include["path"].Text();
                // Groups of one target often repeat the same folders; each is kept once, in the
                // order first met, and the definitions below likewise.
                if (std::find(target.includes.begin(), target.includes.end(), path) ==
                    target.includes.end())
                    target.includes.push_back(path);
            }
            for (const JsonValue& define : group["defines"].items) {
                const std::string text = define["define"].Text();
                if (std::find(target.defines.begin(), target.defines.end(), text) ==
                    target.defines.end())
                    target.defines.push_back(text);
            }
            if (target.standard.empty())
                target.standard = group["languageStandard"]["standard"].Text();
        }
        for (const JsonValue& dependency : json["dependencies"].items) {
            const auto name = names.find(dependency["id"].Text());
            // A dependency without a backtrace has no place to report, so it gets no entry.
            if (name != names.end() && dependency.Has("backtrace"))
                target.linkedAt[name->second] =
                    Place(graph, dependency["backtrace"].Index(), root_);
        }
        // A target the facts have no links line for gets an empty list here.
        target.links = links_[target.name];
        model_.targets.push_back(std::move(target));
        return true;
    }

    const std::string root_;
    const std::string build_;
    // Must stay declared after build_: members are initialised in declaration order, and this one
    // is built from build_.
    const std::string reply_;
    std::map<std::string, std::vector<std::string>> links_;
    BuildModel model_;
    std::string error_;
};

}  // namespace

BuildModel ReadBuild(const std::string& root, const std::string& build) {
    return Reader(root, build).Read();
}

}  // namespace treecheck

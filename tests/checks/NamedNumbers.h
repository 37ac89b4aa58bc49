#pragma once
// The names a C++ source gives numbers, in every way the language has: constants and variables
// of integer type (declared or defined out of line, with "=", braces or parentheses, one or many
// in a declaration, at namespace, class or block scope), members of enums (plain or scoped, with
// or without a number, counting on from the one before), macros, variable templates, and types
// standing for a number (std::integral_constant, an alias of one or a class derived from one).
// Their values are worked out over all the files read, so that a name given "ID_BASE + 1" is
// known once ID_BASE is, a type named by `using`, `typedef` or an enum counts as the integer type
// it is, a macro taking arguments is expanded where it is used (also where it declares names), and
// an instance of a variable template ("kOffset<43200>") is worked out with its arguments.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tests/checks/CppTokens.h"

namespace treecheck {

struct NamedNumber {
    std::string file;
    // As declared ("ID_SAVE", "CFrame::kSaveCommand").
    std::string name;
    // The declared type is an integer type (or auto holding one); false when it is a type this
    // reading does not know (a class, an enum of a library). Enum members and macros: true.
    bool integerType = true;
    // Declared const, constexpr or constinit (enum members and macros always are).
    bool constant = true;
    // Given as another name only ("= ui::ID_LIST_NEW"): the same number under a second name.
    bool alias = false;
    // Its value is written in a way that must be readable as an integer: an initializer with "="
    // or braces of an integer type, an enum member's number, a macro's body.
    bool mustRead = false;
    std::optional<long long> value;
    // Where its name stands in its file.
    size_t offset = 0;
    // A type standing for its number ("using X = std::integral_constant<int, 5>"): "X::value",
    // "X{}" and a constant of type X give it.
    bool isType = false;
    // A variable template: its number may depend on its arguments.
    bool isTemplate = false;
    // A macro taking arguments: its number may depend on them.
    bool takesArguments = false;

    // The name after the last "::".
    std::string ShortName() const;
};

class NamedNumbers {
public:
    // Keeps one file to read; everything is read by Resolve, once all files are in.
    void Add(const std::string& file, const std::string& source);
    // Reads the declarations of every file and works out every value that can be known.
    void Resolve();
    // In the order of the files as added, each file's in the order of its text.
    std::vector<const NamedNumber*> All() const;

private:
    struct Source {
        std::string file;
        std::vector<CppToken> tokens;
        // The tokens outside directives, macros taking arguments expanded.
        std::vector<CppToken> code;
    };
    // Where a number's value is written: tokens[begin, end) of one source's code or tokens; for
    // an enum member without a value, the member before it (none for the first: 0); for a
    // constant of a type standing for a number, that type.
    struct Written {
        const std::vector<CppToken>* tokens = nullptr;
        size_t begin = 0;
        size_t end = 0;
        bool countsOn = false;
        std::optional<size_t> previous;
        std::string ofType;
        // A template's or macro's parameters, each with its default (an empty range for none).
        std::vector<std::string> parameters;
        std::vector<std::pair<size_t, size_t>> defaults;
    };
    struct FunctionMacro {
        std::vector<std::string> parameters;
        bool variadic = false;
        std::vector<CppToken> body;
    };

    void ReadFunctionMacros(const Source& source);
    std::vector<CppToken> Expanded(const std::vector<CppToken>& tokens, size_t begin, size_t end,
                                   std::set<std::string>& active, int depth) const;
    void ExpandMacros(Source& source) const;
    void ReadTypes(const std::vector<CppToken>& code);
    void ReadConstantTypes(const Source& source);
    void ReadEnums(const Source& source);
    void ReadConstants(const Source& source);
    void ReadMacros(const Source& source);
    size_t ReadDeclaration(const Source& source, size_t at);
    size_t ReadDeclarators(const Source& source, size_t name, size_t nameEnd,
                           const NamedNumber& kind, const Written& shape, bool fixed);
    bool IsIntegerType(const std::string& type) const;
    std::optional<long long> Agreed(const std::string& name,
                                    const std::function<bool(const NamedNumber&)>& counts) const;
    std::optional<long long> ValueOf(const std::string& name) const;
    std::optional<long long> TypeValueOf(const std::string& name) const;
    bool IsTemplateName(const std::string& name) const;
    std::optional<long long> InstanceOf(const std::string& name,
                                        const std::vector<long long>& arguments, int depth) const;
    std::optional<long long> Evaluate(size_t number, const std::map<std::string, long long>& bound,
                                      int depth) const;
    std::optional<long long> EvaluateRange(const Written& written, size_t begin, size_t end,
                                           const std::map<std::string, long long>& bound,
                                           int depth) const;
    static Written WrittenIn(const std::vector<CppToken>& tokens, size_t begin, size_t end);
    void Keep(NamedNumber number, Written written);

    std::vector<Source> sources_;
    std::map<std::string, FunctionMacro> functionMacros_;
    std::vector<NamedNumber> numbers_;
    std::vector<Written> written_;
    // The indexes of numbers_ by file, and by place in each file's text.
    std::vector<size_t> order_;
    std::set<std::string> typeNames_;
    // The names of the types standing for a number.
    std::set<std::string> constantTypes_;
    // The numbers by the name after their last "::".
    std::unordered_map<std::string, std::vector<size_t>> byName_;
    // While set, a name is known only when every declaration of it is.
    bool strict_ = true;
};

}  // namespace treecheck

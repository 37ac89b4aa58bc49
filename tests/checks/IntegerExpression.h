#pragma once
// The value of a constant integer expression as C++ computes it, read from tokens: literals in
// every base, with digit separators and suffixes; the arithmetic, bit, shift, comparison, logical
// and conditional operators; parentheses and braces; casts to integer types (C style, functional,
// static_cast); std::integral_constant ("std::integral_constant<int, 43201>::value", "{}" or "()");
// and names, instances of variable templates ("kOffset<43200>") and types standing for a number
// ("X::value", "X{}"), whose values the caller knows. So "43200 + 1", "43'201", "0xA8C1",
// "0124301", "static_cast<int>(ID_BASE) + 1" all read as 43201.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/checks/CppTokens.h"

namespace treecheck {

// The value of an integer literal; nothing for a floating literal or what is no number.
std::optional<long long> IntegerLiteral(const std::string& text);

struct IntegerNames {
    // The value of a name as written ("ID_BASE", "ui::ID_LIST_NEW"); nothing when unknown.
    std::function<std::optional<long long>(const std::string& name)> value;
    // Whether a name as written is an integer type (a cast to it keeps the value).
    std::function<bool(const std::string& name)> isIntegerType;
    // Whether a name as written is a variable template, and the value of its instance with the
    // arguments given; may be left empty.
    std::function<bool(const std::string& name)> isTemplate;
    std::function<std::optional<long long>(const std::string& name,
                                           const std::vector<long long>& arguments)>
        instance;
    // The number a type stands for ("X" of "using X = std::integral_constant<int, 5>"); nothing
    // for any other name. May be left empty.
    std::function<std::optional<long long>(const std::string& name)> typeValue;
};

// The value of tokens[begin, end) as one expression; nothing when any part cannot be read.
std::optional<long long> IntegerValue(const std::vector<CppToken>& tokens, size_t begin, size_t end,
                                      const IntegerNames& names);

// The name tokens[begin, end) consist of, qualified ("a::b") and within any parentheses or
// braces; empty when they are anything else.
std::string LoneName(const std::vector<CppToken>& tokens, size_t begin, size_t end);

// The index after a qualified name starting at `at` ("::a::b<...>::c"); `at` when there is none.
// Template arguments are skipped only when `templates` is set.
size_t QualifiedNameEnd(const std::vector<CppToken>& tokens, size_t at, size_t end, bool templates);
// The text of tokens[begin, end) without blanks ("std::uint16_t").
std::string Joined(const std::vector<CppToken>& tokens, size_t begin, size_t end);

// The arguments of the template argument list opened by "<" at `open`, each as a range of
// tokens; `after` receives the index after its ">". Nothing when the list is not closed.
std::optional<std::vector<std::pair<size_t, size_t>>> TemplateArguments(
    const std::vector<CppToken>& tokens, size_t open, size_t end, size_t& after);

}  // namespace treecheck

#pragma once
// The JSON that CMake's file API answers in, read into a tree of values: enough of the format for
// those replies (objects, arrays, texts with their escapes, numbers, true, false, null).

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace treecheck {

class JsonValue {
public:
    enum Kind { kNull, kBool, kNumber, kText, kArray, kObject };

    Kind kind = kNull;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // The member of that name; a null value when there is none (or this is no object).
    const JsonValue& operator[](const std::string& name) const;
    // The text, or "" for any other kind.
    const std::string& Text() const;
    // The number as an index; -1 for any other kind.
    int Index() const;
    bool Has(const std::string& name) const { return members.count(name) != 0; }
};

// The value a whole text holds; sets `error` (and returns null) when the text is no JSON.
JsonValue ParseJson(const std::string& text, std::string& error);

}  // namespace treecheck

/*
 * Parses JSON text into a tree of JsonValue and gives lenient access to that tree. ParseJson runs
 * a JsonReader, whose Value calls itself for nested objects and arrays while all methods advance
 * one shared offset. The first failure is recorded and moves the offset to the end of the text, so
 * the open loops and recursions run out without checks of their own. The accessors answer a
 * missing member or a value of the wrong kind with a default, so lookups can be chained without
 * testing each step.
 */
#include "tests/checks/Json.h"

#include <cstdlib>

namespace treecheck {

namespace {

// One shared object that lives until the program ends, so operator[] can return a reference even
// when there is no such member.
const JsonValue& Null() {
    static const JsonValue null;
    return null;
}

class JsonReader {
public:
    explicit JsonReader(const std::string& text) : text_(text) {}

    // Only blanks may follow the value. After a failure the caller gets a default value, not the
    // part read so far, and `error` is overwritten in either case.
    JsonValue Whole(std::string& error) {
        JsonValue value = Value();
        Blanks();
        if (error_.empty() && at_ != text_.size()) Fail("text after the value");
        error = error_;
        return error_.empty() ? value : JsonValue();
    }

private:
    void Fail(const std::string& what) {
        // Later failures are mostly consequences of the first, so its message is kept. The offset
        // is written before at_ moves.
        if (error_.empty()) error_ = what + " at offset " + std::to_string(at_);
        at_ = text_.size();
    }

    void Blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // Skips blanks even when the character does not match, which does no harm between tokens.
    bool Take(char c) {
        Blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Compares without looking at what follows; in "truex" the "x" is left for the caller, which
    // finds no separator there and fails.
    bool Word(const char* word) {
        const std::string expected(word);
        if (text_.compare(at_, expected.size(), expected) != 0) return false;
        at_ += expected.size();
        return true;
    }

    JsonValue Value() {
        Blanks();
        JsonValue value;
        if (at_ >= text_.size()) {
            Fail("end of text");
        } else if (text_[at_] == '{') {
            value.kind = JsonValue::kObject;
            ++at_;
            if (Take('}')) return value;
            do {
                // Text expects at_ to be on the quote and skips no blanks itself.
                Blanks();
                const std::string name = Text();
                if (!Take(':')) Fail("':' expected");
                // When a name occurs twice, the later value replaces the earlier one.
                value.members[name] = Value();
            } while (Take(','));
            if (!Take('}')) Fail("'}' expected");
        } else if (text_[at_] == '[') {
            value.kind = JsonValue::kArray;
            ++at_;
            if (Take(']')) return value;
            // Another value must follow each comma, so "[1,]" fails with "no value"; the member
            // loop refuses a trailing comma in the same way, by expecting a quote.
            do value.items.push_back(Value());
            while (Take(','));
            if (!Take(']')) Fail("']' expected");
        } else if (text_[at_] == '"') {
            value.kind = JsonValue::kText;
            value.text = Text();
        } else if (Word("true") || Word("false")) {
            value.kind = JsonValue::kBool;
            // Both words end in "e", and the letter before it tells them apart: "u" in true, "s"
            // in false.
            value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
        } else if (Word("null")) {
        } else {
            const char* start = text_.c_str() + at_;
            char* end = nullptr;
            value.kind = JsonValue::kNumber;
            // The number ends where strtod stops; when it consumes nothing, the text here is no
            // value of any kind.
            value.number = std::strtod(start, &end);
            if (end == start) Fail("no value");
            at_ += size_t(end - start);
        }
        return value;
    }

    // The first byte carries the length mark and the top bits, and each further byte holds six
    // bits: 0xE9 becomes 0xC3 0xA9.
    void Utf8(unsigned code, std::string& out) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    unsigned Hex4() {
        if (at_ + 4 > text_.size()) {
            Fail("short \\u escape");
            return 0;
        }
        const unsigned code = unsigned(std::strtoul(text_.substr(at_, 4).c_str(), nullptr, 16));
        at_ += 4;
        return code;
    }

    // Returns the content without quotes and with escapes resolved. Bytes outside escapes are
    // copied as they are, so UTF-8 in the input passes through.
    std::string Text() {
        std::string out;
        if (at_ >= text_.size() || text_[at_] != '"') {
            Fail("'\"' expected");
            return out;
        }
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            const char c = text_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) break;
            const char escaped = text_[at_++];
            switch (escaped) {
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = Hex4();
                    // A pair of surrogates stands for one character beyond the first plane.
                    if (code >= 0xD800 && code < 0xDC00 && text_.compare(at_, 2, "\\u") == 0) {
                        at_ += 2;
                        code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
                    }
                    Utf8(code, out);
                    break;
                }
                default:
                    // An escaped quote, backslash or slash stands for itself.
                    out += escaped;
            }
        }
        if (at_ >= text_.size()) Fail("unterminated text");
        ++at_;
        return out;
    }

    const std::string& text_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
    const auto found = members.find(name);
    return found == members.end() ? Null() : found->second;
}

const std::string& JsonValue::Text() const {
    static const std::string empty;
    return kind == kText ? text : empty;
}

// The fraction is cut off, so 2.0 gives 2. As -1 also marks what is no number, it suits values
// that are never negative.
int JsonValue::Index() const {
    return kind == kNumber ? int(number) : -1;
}

JsonValue ParseJson(const std::string& text, std::string& error) {
    return JsonReader(text).Whole(error);
}

}  // namespace treecheck

#pragma once
// The bracket and quote rules that a function call's argument text follows, in one place: "(" and
// "[" raise the bracket depth, ")" and "]" lower it (either closer for either opener), a double
// quote toggles the inside-quotes state, and brackets and commas inside quotes do not count.
// Commas at depth 0 separate arguments. The scanner finds the end of a call token with the same
// walk that splits its arguments, so a call's text is read once.

#include <QStringView>
#include <QVarLengthArray>

class CCaculate;

namespace caculate {

class ArgumentList {
public:
    ArgumentList() = default;
    // Splits a whole argument text; closers that take the depth below 0 do not end it.
    explicit ArgumentList(QStringView arguments);

    // Splits the arguments of a call whose opening bracket is just before `from`, up to the
    // closing bracket that matches it. Returns that bracket's offset in `text`, or -1 when the
    // text ends first; the list then views the text between the brackets.
    qsizetype ScanCall(QStringView text, qsizetype from);

    // The text between the brackets.
    QStringView Text() const { return text_; }
    // 0 for a blank argument text, else the number of arguments.
    int Count() const { return blank_ ? 0 : int(ranges_.size()); }
    QStringView At(int index) const {
        return text_.mid(ranges_[index].start, ranges_[index].end - ranges_[index].start);
    }
    qsizetype Start(int index) const { return ranges_[index].start; }
    // The offset of the comma that ends the argument, or the text length.
    qsizetype End(int index) const { return ranges_[index].end; }

private:
    // Walks `text` from `from`, recording separators relative to `from`; with endAtCloser, stops
    // at the closer that takes the depth below 0 and returns its offset. Returns -1 at the end.
    qsizetype Split(QStringView text, qsizetype from, bool endAtCloser);

    struct Range {
        qsizetype start;
        qsizetype end;
    };
    QStringView text_;
    QVarLengthArray<Range, 8> ranges_;
    bool blank_ = true;
};

// TRUE when min <= count <= max; else the calculator's error becomes too few or too many
// arguments.
bool CheckArgumentCount(CCaculate& calculator, int count, int min, int max);

}  // namespace caculate

#pragma once
// The argument text of a function call split into its arguments in one pass: commas separate
// arguments at bracket depth 0 ("(" "[" open, ")" "]" close) outside double quotes, and brackets
// inside double quotes do not count.

#include <QStringView>
#include <QVarLengthArray>

class CCaculate;

namespace caculate {

class ArgumentList {
public:
    explicit ArgumentList(QStringView arguments);

    // 0 for a blank argument text, else the number of arguments.
    int Count() const { return blank_ ? 0 : int(ranges_.size()); }
    QStringView At(int index) const {
        return text_.mid(ranges_[index].start, ranges_[index].end - ranges_[index].start);
    }
    qsizetype Start(int index) const { return ranges_[index].start; }
    // The offset of the comma that ends the argument, or the text length.
    qsizetype End(int index) const { return ranges_[index].end; }

private:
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

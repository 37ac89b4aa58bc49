/*
 * Splits argument text at its top-level commas and answers the calculator's questions about
 * argument counts and positions. Both public ways into ArgumentList run the same Split walk, which
 * stores offsets and a view, not copies, so the text must outlive the list. The static CCaculate
 * helpers build a fresh list on each call.
 */
#include "core/formula/CaculateArguments.h"

#include <array>

#include "core/formula/Caculate.h"
#include "core/formula/CaculateValue.h"

namespace caculate {
namespace {

// The characters the walk acts on; every other character is passed over with one look-up.
constexpr std::array<bool, 128> MakeMatters() {
    std::array<bool, 128> matters{};
    for (const char c : {'"', '(', '[', ')', ']', ','}) matters[std::size_t(c)] = true;
    return matters;
}

constexpr std::array<bool, 128> kMatters = MakeMatters();

bool Matters(char16_t c) {
    // The bound comes first because Chinese characters lie beyond the 128 entries.
    return c < 128 && kMatters[c];
}

}  // namespace

ArgumentList::ArgumentList(QStringView arguments) {
    Split(arguments, 0, false);
}

qsizetype ArgumentList::ScanCall(QStringView text, qsizetype from) {
    return Split(text, from, true);
}

// For "f(1,2)+3" scanned from 2, the ranges are 0 to 1 and 2 to 3, the text is "1,2" and the
// result is 5. A quote left open hides the closer, so the result is -1.
qsizetype ArgumentList::Split(QStringView text, qsizetype from, bool endAtCloser) {
    ranges_.clear();
    int depth = 0;
    bool quoted = false;
    qsizetype start = from;
    qsizetype end = text.size();
    qsizetype closer = -1;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!Matters(c)) continue;
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            // The depth drops in both modes. Without endAtCloser it may stay below 0, and later
            // commas then do not separate: "a),b" is one argument.
            if (--depth < 0 && endAtCloser) {
                end = closer = i;
                break;
            }
        } else if (c == ',' && depth == 0) {
            ranges_.append({start - from, i - from});
            start = i + 1;
        }
    }
    ranges_.append({start - from, end - from});
    text_ = text.mid(from, end - from);
    // A text with a comma is never blank.
    blank_ = ranges_.size() == 1 && IsBlank(text_);
    return endAtCloser ? closer : -1;
}

bool CheckArgumentCount(CCaculate& calculator, int count, int min, int max) {
    if (count < min) {
        calculator.SetError(CCaculate::kErrTooFewArguments);
        return false;
    }
    if (count > max) {
        calculator.SetError(CCaculate::kErrTooManyArguments);
        return false;
    }
    return true;
}

}  // namespace caculate

int CCaculate::CountArguments(QStringView arguments) {
    return caculate::ArgumentList(arguments).Count();
}

QString CCaculate::GetArgument(QStringView arguments, int index, int& start, int& end) {
    const caculate::ArgumentList list(arguments);
    // A blank text counts 0 arguments, so even index 0 has none.
    if (index < 0 || index >= list.Count()) {
        start = end = -1;
        return QString();
    }
    start = int(list.Start(index));
    end = int(list.End(index));
    return list.At(index).toString();
}

QString CCaculate::GetArgument(QStringView arguments, int index) {
    int start = 0;
    int end = 0;
    return GetArgument(arguments, index, start, end);
}

bool CCaculate::CheckArgCount(QStringView arguments, int n) {
    return CheckArgCountRange(arguments, n, n);
}

bool CCaculate::CheckArgCountRange(QStringView arguments, int min, int max) {
    return caculate::CheckArgumentCount(*this, CountArguments(arguments), min, max);
}

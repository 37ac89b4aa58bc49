/*
 * Holds the functions every formula can call, from iif and rate tables to text cutting and
 * mathematics. FindBuiltin turns a name into a function pointer; the function receives the calling
 * calculator, the split but unevaluated arguments and the value to fill. Each one wraps these in a
 * Call, looks at the argument count before fetching an argument, and evaluates what it needs in a
 * borrowed nested calculator. On failure it returns false with the error code already set on the
 * calling calculator.
 */
#include "core/formula/CaculateBuiltins.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "core/formula/Caculate.h"
#include "core/formula/CaculateArguments.h"
#include "core/text/CapitalAmount.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextHelpers.h"
#include "platform/io/Clock.h"
#include "platform/io/Gbk.h"

namespace caculate {

// One call of a built-in: its split arguments and a nested calculator for evaluating them,
// lent on first use and given back when the call ends.
class Call {
public:
    Call(CCaculate& calculator, const ArgumentList& arguments, Value& out)
        : calc(calculator), args(arguments), result(out) {}

    // Returns false so that a function can leave with "return call.Fail(...)" and a check can end
    // in "|| Fail(...)".
    bool Fail(int code) {
        calc.SetError(code);
        return false;
    }
    bool CheckCount(int min, int max) { return CheckArgumentCount(calc, args.Count(), min, max); }
    // An empty formula evaluates successfully, so an argument that must be present has to be
    // checked before it is evaluated.
    bool RequireNotBlank(int index) {
        return !IsBlank(args.At(index)) || Fail(CCaculate::kErrTooFewArguments);
    }

    // Evaluates an argument in this call's nested calculator.
    bool Evaluate(int index, Value& value) {
        // Borrowed only when the first argument is evaluated, so a call that fails its count check
        // takes no calculator. Later arguments of the same call share it.
        if (!nested_) nested_.emplace(calc.CreateNested());
        return calc.NestedEvaluate(**nested_, args.At(index), value);
    }
    // Evaluates an argument in a nested calculator of its own.
    bool EvaluateAlone(int index, Value& value) {
        // The lease ends on return, after NestedEvaluate has copied any error out. The next
        // argument may get the same object back, but reset and with the context copied in again.
        const CCaculate::Nested nested = calc.CreateNested();
        return calc.NestedEvaluate(*nested, args.At(index), value);
    }
    // An argument that must be a number.
    bool EvaluateNumber(int index, Value& value) {
        // A text fails with kErrType here and is not converted; val is the function that converts.
        return Evaluate(index, value) && (!value.IsText() || Fail(CCaculate::kErrType));
    }
    bool EvaluateNumber(int index, double& number) {
        Value value;
        if (!EvaluateNumber(index, value)) return false;
        number = value.Number();
        return true;
    }

    bool Succeed(QString text, int type) {
        result.SetText(std::move(text), type);
        return true;
    }

    // References, not copies: a Call is a local of one built-in and must not outlive that
    // function's parameters.
    CCaculate& calc;
    const ArgumentList& args;
    Value& result;

private:
    std::optional<CCaculate::Nested> nested_;
};

namespace {

// A double truncated toward zero, clamped to the int range (NaN reads as 0).
int TruncateToInt(double x) {
    // Converting a double outside the int range is undefined in C++, so NaN and both ends are
    // handled before the cast. -2.7 gives -2.
    if (std::isnan(x)) return 0;
    if (x >= double(INT_MAX)) return INT_MAX;
    if (x <= double(INT_MIN)) return INT_MIN;
    return int(x);
}

// The characters lying wholly within bytes [start, start + count) of the text's GBK form.
QString GbkSlice(const QString& text, long long start, long long count) {
    if (count <= 0) return QString();
    // Only the start moves, the count stays as it was. Right relies on this: asking for 5 bytes of
    // "abc" starts at -2, becomes 0 to 5 and gives the whole text.
    if (start < 0) start = 0;
    const long long end = start + count;
    qsizetype first = -1;
    qsizetype last = text.size();
    long long offset = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int width = text[i].unicode() < 0x80 ? 1 : 2;
        // Taken at the first character that begins at or after the start, so a wide character
        // straddling the start is passed over.
        if (first < 0 && offset >= start) first = i;
        if (offset + width > end) {
            last = i;
            break;
        }
        offset += width;
    }
    // Empty when the start lies past the text, or when the first candidate does not fit: one byte
    // of "中" leaves first and last both 0.
    if (first < 0 || first >= last) return QString();
    return text.mid(first, last - first);
}

// The six characters that C's isspace accepts in the default locale.
bool IsCSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// ---- Conditions and rate tables ---------------------------------------------------------------

bool Iif(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    if (!call.CheckCount(3, 3) || !call.RequireNotBlank(0)) return false;
    double condition = 0;
    if (!call.EvaluateNumber(0, condition)) return false;
    // A condition within the tolerance of zero counts as false. Only the chosen branch is checked
    // for blank and evaluated, so iif(0,1/0,5) gives 5 and the division never runs.
    const int chosen = std::fabs(condition) > kAmountTolerance ? 1 : 2;
    return call.RequireNotBlank(chosen) && call.Evaluate(chosen, result);
}

// x, thresholds t1..tm, values r1..rm. caseif sums x's part in every band weighted by the band's
// rate (progressive tax); caseone takes the rate of x's band.
bool RateTable(CCaculate& calculator, const ArgumentList& arguments, Value& result,
               bool progressive) {
    Call call(calculator, arguments, result);
    const int n = call.args.Count();
    if (n == 0) return call.Succeed(QStringLiteral("0"), kNumber);
    // x plus as many rates as thresholds makes an odd count, so an even one means that a threshold
    // or a rate is absent.
    if (n % 2 == 0) return call.Fail(CCaculate::kErrTooFewArguments);
    Value x;
    if (!call.EvaluateNumber(0, x)) return false;
    // With no bands the answer is x itself in both modes.
    if (n == 1) return call.Succeed(x.ToString(), kNumber);

    const int m = (n - 1) / 2;
    // Thresholds fill the first half and rates the second; five arguments give m = 2. All are
    // evaluated before a band is picked, so an error in an unused band still fails the call.
    std::vector<double> numbers(std::size_t(2 * m));
    for (int i = 0; i < 2 * m; ++i)
        if (!call.EvaluateNumber(i + 1, numbers[std::size_t(i)])) return false;
    const double* t = numbers.data();
    const double* r = numbers.data() + m;
    const double value = x.Number();
    double answer = 0;
    // The walk stops at the first band whose upper threshold x does not exceed, so the thresholds
    // must ascend. For x = 5000, thresholds 0 and 3000 and rates 0.03 and 0.1, caseif adds 3000 *
    // 0.03 = 90 and 2000 * 0.1 = 200 and gives 290, while caseone gives 0.1.
    for (int i = 0; i < m; ++i) {
        // A value equal to a threshold stays in the band below it: 3000 is still in the first
        // band. The last band has no upper limit, and the i + 1 < m test also keeps t[i + 1] from
        // reading into the rates.
        const bool beyond = i + 1 < m && value > t[i + 1];
        if (!progressive) {
            if (!beyond) {
                answer = r[i];
                break;
            }
        } else if (beyond) {
            answer += (t[i + 1] - t[i]) * r[i];
        } else {
            answer += (value - t[i]) * r[i];
            break;
        }
    }
    return call.Succeed(SixDecimalText(answer), kNumber);
}

bool CaseIf(CCaculate& c, const ArgumentList& a, Value& r) {
    return RateTable(c, a, r, true);
}
bool CaseOne(CCaculate& c, const ArgumentList& a, Value& r) {
    return RateTable(c, a, r, false);
}

// ---- Texts ------------------------------------------------------------------------------------

bool StrRepl(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    if (!call.CheckCount(3, 3) || !call.RequireNotBlank(1)) return false;
    Value text, search, replacement;
    // Each argument gets a freshly reset calculator, so nothing one evaluation leaves behind
    // reaches the next.
    if (!call.EvaluateAlone(0, text) || !call.EvaluateAlone(1, search) ||
        !call.EvaluateAlone(2, replacement))
        return false;
    const QString subject = text.ToString();
    const QString find = search.ToString();
    const QString put = replacement.ToString();
    // Refuse before building a result that would not fit.
    if (!find.isEmpty() && put.size() > find.size()) {
        qsizetype length = subject.size();
        for (qsizetype at = subject.indexOf(find); at >= 0;
             at = subject.indexOf(find, at + find.size())) {
            // Matches do not overlap, as the search resumes behind each one: "aaaa" with "aa"
            // replaced by "bbb" counts 4 + 1 + 1 = 6.
            length += put.size() - find.size();
            if (length > CCaculate::kMaxTextLength) return call.Fail(CCaculate::kErrType);
        }
    }
    return call.Succeed(ReplaceAll(subject, find, put), kText);
}

// The code left-padded to a width: formatcode(12,5) gives "00012". A width that is not a number,
// a pad that is not one byte and a code longer than the width are type mismatches.
bool FormatCode(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    if (!call.CheckCount(2, 3) || !call.RequireNotBlank(1)) return false;
    const bool hasPad = call.args.Count() == 3;
    if (hasPad && !call.RequireNotBlank(2)) return false;
    // The preset pad stands when only two arguments are given.
    Value code, width, pad{QStringLiteral("0"), kText};
    if (!call.Evaluate(0, code) || !call.EvaluateNumber(1, width)) return false;
    if (hasPad && !call.Evaluate(2, pad)) return false;
    const QString padText = pad.ToString();
    // One byte per pad character makes n - length characters fill the width exactly, and it also
    // ensures that padText[0] exists.
    if (platform::io::GbkLength(padText) != 1) return call.Fail(CCaculate::kErrType);
    const int n = TextToInt(width.ToString());
    const QString codeText = code.ToString();
    const int length = platform::io::GbkLength(codeText);
    // The first test also rejects a negative width, since a length is at least 0, so the repeat
    // count below is never negative.
    if (n < length || n > CCaculate::kMaxTextLength) return call.Fail(CCaculate::kErrType);
    return call.Succeed(QString(n - length, padText[0]) + codeText, kText);
}

bool Len(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    Value value;
    if (!call.CheckCount(1, 1) || !call.Evaluate(0, value)) return false;
    // Counts GBK bytes, not characters: "中a" gives 3.
    const int length = platform::io::GbkLength(value.CanonicalText());
    result.SetNumber(length, QString::number(length));
    return true;
}

bool Val(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    Value value;
    if (!call.CheckCount(1, 1) || !call.Evaluate(0, value)) return false;
    // Reads a number from a text value too, where EvaluateNumber would refuse it.
    result.SetNumber(value.Number());
    return true;
}

// str, left and right cut by GBK bytes; a double-byte character cut by a limit is left out.
enum class Cut { Middle, Left, Right };

bool CutText(CCaculate& calculator, const ArgumentList& arguments, Value& result, Cut cut) {
    Call call(calculator, arguments, result);
    Value text;
    // Only str takes a third argument. left and right take a byte count, str a start offset
    // counted from 0 and a byte count: str("abcdef",2,3) gives "cde".
    if (!call.CheckCount(1, cut == Cut::Middle ? 3 : 2) || !call.Evaluate(0, text)) return false;
    const QString whole = text.CanonicalText();
    const int n = call.args.Count();
    if (n == 1) return call.Succeed(whole, kText);
    Value first, second;
    if (!call.EvaluateNumber(1, first)) return false;
    if (n == 3 && !call.EvaluateNumber(2, second)) return false;
    const long long total = platform::io::GbkLength(whole);
    const long long a = ReadInt(first.Text());
    switch (cut) {
        case Cut::Left:
            return call.Succeed(GbkSlice(whole, 0, a), kText);
        case Cut::Right:
            // The last a bytes begin at total - a: for "abcdef" and 2 that is offset 4, giving
            // "ef". If the cut falls inside a wide character the result is one byte shorter than
            // asked.
            return call.Succeed(GbkSlice(whole, total - a, a), kText);
        case Cut::Middle:
            break;
    }
    // Without a count the whole length is used, which reaches the end from any start.
    const long long count = n == 3 ? ReadInt(second.Text()) : total;
    return call.Succeed(GbkSlice(whole, a, count), kText);
}

bool Str(CCaculate& c, const ArgumentList& a, Value& r) {
    return CutText(c, a, r, Cut::Middle);
}
bool Left(CCaculate& c, const ArgumentList& a, Value& r) {
    return CutText(c, a, r, Cut::Left);
}
bool Right(CCaculate& c, const ArgumentList& a, Value& r) {
    return CutText(c, a, r, Cut::Right);
}

enum class Trim { Both, Leading, Trailing };

bool TrimValue(CCaculate& calculator, const ArgumentList& arguments, Value& result, Trim trim) {
    Call call(calculator, arguments, result);
    Value value;
    if (!call.CheckCount(1, 1) || !call.Evaluate(0, value)) return false;
    const QString text = value.CanonicalText();
    // trim hands over its own set of four characters; triml and trimr below go by IsCSpace, which
    // also takes vertical tab and form feed.
    if (trim == Trim::Both)
        return call.Succeed(TrimCharSet(text, QStringLiteral(" \n\t\r")), kText);
    // Only one of the two ends moves. A text of nothing but spaces stops when they meet and gives
    // the empty text.
    qsizetype start = 0;
    qsizetype end = text.size();
    if (trim == Trim::Leading)
        while (start < end && IsCSpace(text[start])) ++start;
    else
        while (end > start && IsCSpace(text[end - 1])) --end;
    return call.Succeed(text.mid(start, end - start), kText);
}

bool TrimBoth(CCaculate& c, const ArgumentList& a, Value& r) {
    return TrimValue(c, a, r, Trim::Both);
}
bool TrimL(CCaculate& c, const ArgumentList& a, Value& r) {
    return TrimValue(c, a, r, Trim::Leading);
}
bool TrimR(CCaculate& c, const ArgumentList& a, Value& r) {
    return TrimValue(c, a, r, Trim::Trailing);
}

// ---- Numbers ----------------------------------------------------------------------------------

bool Round(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    if (!call.CheckCount(1, 3)) return false;
    const int n = call.args.Count();
    double x = 0, low = 0, high = 0;
    if (!call.EvaluateNumber(0, x)) return false;
    if (n >= 2 && !call.EvaluateNumber(1, low)) return false;
    // round(x) passes 0 and 0, round(x,2) passes 2 and 2; only a third argument makes the two
    // differ.
    high = low;
    if (n == 3 && !call.EvaluateNumber(2, high)) return false;
    return call.Succeed(NumberText(x, TruncateToInt(low), TruncateToInt(high)), kNumber);
}

// date(): today as yyyymmdd; date(0) the year, date(1) the month, date(k) the day.
bool Date(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    if (!call.CheckCount(0, 1)) return false;
    // Read once, so year, month and day belong to the same day even around midnight.
    const QDate today = platform::io::Today();
    if (call.args.Count() == 0)
        return call.Succeed(
            QString::number(today.year() * 10000 + today.month() * 100 + today.day()), kText);
    double k = 0;
    if (!call.EvaluateNumber(0, k)) return false;
    const int part = TruncateToInt(k);
    // The selector is truncated first, so 0.9 still means the year; a negative one such as -1
    // gives the day.
    const int answer = part == 0 ? today.year() : part == 1 ? today.month() : today.day();
    return call.Succeed(QString::number(answer), kNumber);
}

bool Money(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    double amount = 0;
    if (!call.CheckCount(1, 1) || !call.EvaluateNumber(0, amount)) return false;
    return call.Succeed(ChineseCapitalAmount(amount), kText);
}

// num(): the integer part in Chinese digits; beyond the integer range it has no digits to show.
bool Num(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    double x = 0;
    if (!call.CheckCount(1, 1) || !call.EvaluateNumber(0, x)) return false;
    // Truncating before the range test lets 2147483647.5 through as 2147483647, and -3.9 becomes
    // -3.
    const double whole = std::trunc(x);
    // Written as a negated "inside the range" so that NaN, which fails every comparison, is
    // refused as well and never reaches the cast.
    if (!(whole >= double(INT_MIN) && whole <= double(INT_MAX)))
        return call.Fail(CCaculate::kErrDomain);
    return call.Succeed(IntToChineseDigits(int(whole)), kText);
}

// ---- Mathematical functions of one number, written with six decimals --------------------------

using MathFunction = double (*)(double);

double Abs(double x) {
    return std::fabs(x);
}
// The positive part: 3 gives 3 and -3 gives 0.
double AbsZ(double x) {
    return (x + std::fabs(x)) / 2;
}
// The size of the negative part: -3 gives 3 and 3 gives 0.
double AbsF(double x) {
    return (std::fabs(x) - x) / 2;
}
double Sign(double x) {
    return SignOfAmount(x);
}
double Sqrt(double x) {
    return std::sqrt(x);
}
double Exp(double x) {
    return std::exp(x);
}
double Ln(double x) {
    return std::log(x);
}
double Log10(double x) {
    return std::log10(x);
}
// Angles are in radians, as in the C library, for the inverse functions as well.
double Sin(double x) {
    return std::sin(x);
}
double Cos(double x) {
    return std::cos(x);
}
double Tan(double x) {
    return std::tan(x);
}
double Cot(double x) {
    return 1 / std::tan(x);
}
double ArcSin(double x) {
    return std::asin(x);
}
double ArcCos(double x) {
    return std::acos(x);
}
double ArcTan(double x) {
    return std::atan(x);
}

// Square root and logarithms refuse arguments below this.
constexpr double kDomainFloor = -0.000001;

// Function and domain flag are template parameters, so each instance is a plain function that fits
// the table's pointer type. With the flag on, sqrt(-1) fails with kErrDomain before the function
// is called.
template <MathFunction function, bool kNonNegative>
bool Math(CCaculate& calculator, const ArgumentList& arguments, Value& result) {
    Call call(calculator, arguments, result);
    double x = 0;
    if (!call.CheckCount(1, 1) || !call.EvaluateNumber(0, x)) return false;
    if (kNonNegative && x < kDomainFloor) return call.Fail(CCaculate::kErrDomain);
    return call.Succeed(SixDecimalText(function(x)), kNumber);
}

struct Entry {
    const char* name;
    BuiltinFunction function;
};

// The order here is free, as MakeLetterIndex sorts a copy. Each name must be distinct and begin
// with a lower-case letter, or the letter index comes out wrong. "ln" is the natural logarithm and
// "log" the one to base ten.
constexpr Entry kBuiltins[] = {
    {"iif", Iif},
    {"caseif", CaseIf},
    {"caseone", CaseOne},
    {"strrepl", StrRepl},
    {"formatcode", FormatCode},
    {"round", Round},
    {"len", Len},
    {"val", Val},
    {"str", Str},
    {"left", Left},
    {"right", Right},
    {"trim", TrimBoth},
    {"triml", TrimL},
    {"trimr", TrimR},
    {"date", Date},
    {"money", Money},
    {"num", Num},
    {"abs", Math<Abs, false>},
    {"absz", Math<AbsZ, false>},
    {"absf", Math<AbsF, false>},
    {"sign", Math<Sign, false>},
    {"sqrt", Math<Sqrt, true>},
    {"exp", Math<Exp, false>},
    {"ln", Math<Ln, true>},
    {"log", Math<Log10, true>},
    {"sin", Math<Sin, false>},
    {"cos", Math<Cos, false>},
    {"tg", Math<Tan, false>},
    {"ctg", Math<Cot, false>},
    {"arcsin", Math<ArcSin, false>},
    {"arccos", Math<ArcCos, false>},
    {"arctg", Math<ArcTan, false>},
};

// The built-ins by first letter: where each letter's entries start in kBuiltins sorted by name.
struct LetterIndex {
    Entry sorted[std::size(kBuiltins)];
    // One more than the letters, so that the entries of "z" also end at start[letter + 1].
    int start[27];
};

// Runs at compile time. The sort compares first letters only, so the order within one letter is
// not defined and a look-up must go through all of them.
constexpr LetterIndex MakeLetterIndex() {
    LetterIndex index{};
    for (std::size_t i = 0; i < std::size(kBuiltins); ++i) index.sorted[i] = kBuiltins[i];
    std::sort(std::begin(index.sorted), std::end(index.sorted),
              [](const Entry& a, const Entry& b) { return a.name[0] < b.name[0]; });
    int at = 0;
    for (int letter = 0; letter < 26; ++letter) {
        // The six names in "a" give start[0] = 0 and start[1] = 6. No name begins with "b", so
        // start[2] is 6 too and that range is empty.
        index.start[letter] = at;
        while (at < int(std::size(kBuiltins)) && index.sorted[at].name[0] == 'a' + letter) ++at;
    }
    index.start[26] = at;
    return index;
}

constexpr LetterIndex kByLetter = MakeLetterIndex();

}  // namespace

// Every call looks its name up here first, also the calls a derived calculator serves.
BuiltinFunction FindBuiltin(QStringView name) {
    // An empty name becomes 0 and falls out with capitals, digits and Chinese characters in the
    // next test, which also keeps the letter index within 0 to 25. The comparison is exact and
    // case-sensitive; null means that the name is not built in.
    const char16_t first = name.isEmpty() ? 0 : name.front().unicode();
    if (first < 'a' || first > 'z') return nullptr;
    const int letter = first - 'a';
    for (int i = kByLetter.start[letter]; i < kByLetter.start[letter + 1]; ++i)
        if (name == QLatin1StringView(kByLetter.sorted[i].name))
            return kByLetter.sorted[i].function;
    return nullptr;
}

}  // namespace caculate

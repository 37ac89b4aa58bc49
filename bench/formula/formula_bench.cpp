// Formulas per second of the evaluator, by class of formula, on one core: constant arithmetic,
// report cell formulas over variables, sums of fetched account values, text work and functions of
// a derived calculator nested in each other. Every class is evaluated by one calculator, as a
// report recalculation does; each figure is the median of five runs, and every run must give the
// same results as the first. Rates are printed by wall time and by the thread's processor time:
// on a machine shared with other work the processor-time figure is the evaluator's own speed.
//
// The variables and the fetch function answer through the hooks a derived calculator overrides
// (GetVariableValue, CallFunction), from tables filled before timing, so that the figures show the
// evaluator and the hooks' protocol, not a database.
//
// Run: build/bench/formula/formula_bench [class name ...], e.g. formula_bench report "fetch sums".

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "core/formula/Caculate.h"

namespace {

constexpr int kFormulasPerClass = 100000;
constexpr int kRuns = 5;

// A small deterministic generator, so that every run evaluates the same formulas.
class Numbers {
public:
    int Next(int limit) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state_ >> 33) % uint64_t(limit));
    }
    QString Amount() { return QString::number(Next(100000)) + "." + QString::number(Next(100)); }

private:
    uint64_t state_ = 20240305;
};

// The account values a report fetches, by account code and month, and the report's variables.
struct ReportData {
    QHash<QString, QString> variables;
    QHash<QString, QString> balances;
};

// A derived calculator as a report module writes one: variables from its table, fetch("code",
// month) from the balances, twice() and half() of a number; arguments are evaluated through nested
// calculators as the protocol says.
class ReportCalculator : public CCaculate {
public:
    explicit ReportCalculator(std::shared_ptr<const ReportData> data) : data_(std::move(data)) {}

    std::unique_ptr<CCaculate> CreateObject() const override {
        return std::make_unique<ReportCalculator>(data_);
    }
    void CopyContextTo(CCaculate& nested) override {
        static_cast<ReportCalculator&>(nested).data_ = data_;
    }

    bool GetVariableValue(const QString& name, QString& value, int& type) override {
        const auto found = data_->variables.constFind(name);
        if (found == data_->variables.constEnd())
            return CCaculate::GetVariableValue(name, value, type);
        value = *found;
        type = kNumber;
        return true;
    }

    bool CallFunction(const QString& name, const QString& arguments, QString& value,
                      int& type) override {
        if (name == QLatin1String("fetch")) {
            if (!CheckArgCount(arguments, 2)) return false;
            int start = 0, end = 0;
            QString code;
            double month = 0;
            auto nested = CreateNested();
            if (!NestedCalculate(*nested, GetArgument(arguments, 0, start, end), code, type) ||
                !NestedCalculateNumber(*nested, GetArgument(arguments, 1, start, end), month))
                return false;
            value = data_->balances.value(code + QLatin1Char('/') + QString::number(int(month)));
            type = kNumber;
            return true;
        }
        if (name == QLatin1String("twice") || name == QLatin1String("half")) {
            if (!CheckArgCount(arguments, 1)) return false;
            double x = 0;
            auto nested = CreateNested();
            if (!NestedCalculateNumber(*nested, arguments, x)) return false;
            value = QString::number(name == QLatin1String("twice") ? 2 * x : x / 2, 'f', 2);
            type = kNumber;
            return true;
        }
        return CCaculate::CallFunction(name, arguments, value, type);
    }

private:
    std::shared_ptr<const ReportData> data_;
};

const char* kCodes[] = {"1001", "1002", "1131", "1211", "1243", "2121", "2171", "5101", "5501"};

std::shared_ptr<ReportData> MakeData(Numbers& n) {
    auto data = std::make_shared<ReportData>();
    for (const char* name : {"a", "b", "c", "d", "rate", "qty", "price"})
        data->variables.insert(QLatin1String(name), n.Amount());
    data->variables.insert(QStringLiteral("rate"), QStringLiteral("0.13"));
    data->variables.insert(QStringLiteral("code"), QStringLiteral("1001"));
    for (const char* code : kCodes)
        for (int month = 1; month <= 12; ++month)
            data->balances.insert(QLatin1String(code) + '/' + QString::number(month), n.Amount());
    return data;
}

struct FormulaClass {
    const char* name;
    QStringList formulas;
};

std::vector<FormulaClass> MakeClasses(Numbers& n) {
    std::vector<FormulaClass> classes = {
        {"constants", {}}, {"report", {}}, {"fetch sums", {}}, {"texts", {}}, {"nested", {}}};
    for (int i = 0; i < kFormulasPerClass; ++i) {
        const QString a = n.Amount(), b = n.Amount(), c = QString::number(n.Next(50) + 1);
        const QString month = QString::number(n.Next(12) + 1);
        const QString code = kCodes[n.Next(int(std::size(kCodes)))];
        QStringList& constants = classes[0].formulas;
        switch (i % 4) {
            case 0:
                constants << a + "+" + b + "*" + c + "-(" + a + "/" + c + ")";
                break;
            case 1:
                constants << "(" + a + ">" + b + ") && (" + c + "<=25)";
                break;
            case 2:
                constants << "round(" + a + "*" + c + "/7,2)";
                break;
            case 3:
                constants << "caseif(" + a + ",0,1000,20000,0.03,0.1,0.2)";
                break;
        }
        QStringList& report = classes[1].formulas;
        switch (i % 4) {
            case 0:
                report << "iif(#a>0,#a*1.17,0)+round(#b/3,2)";
                break;
            case 1:
                report << "round(#qty*#price*(1+#rate),2)";
                break;
            case 2:
                report << "iif(#c-#d>" + c + ",#c-#d,0)";
                break;
            case 3:
                report << "(#a+#b-#c)/" + c;
                break;
        }
        QStringList& sums = classes[2].formulas;
        switch (i % 2) {
            case 0:
                sums << "fetch(\"" + code + "\"," + month + ")+fetch(\"1002\"," + month +
                            ")+fetch(\"1131\"," + month + ")-fetch(\"2121\"," + month + ")";
                break;
            case 1:
                sums << "round(fetch(\"5101\"," + month + ")-fetch(\"5501\"," + month + "),2)";
                break;
        }
        QStringList& texts = classes[3].formulas;
        switch (i % 4) {
            case 0:
                texts << "left(#code,2)+\"-\"+formatcode(" + c + ",4)";
                break;
            case 1:
                texts << "\"科目\"+" + c + "+\"：\"+trim(\" " + a + " \")";
                break;
            case 2:
                texts << "iif(len(#code)=4,\"一级\",\"明细\")";
                break;
            case 3:
                texts << "strrepl(\"" + code + "-01\",\"-\",\".\")";
                break;
        }
        QStringList& nested = classes[4].formulas;
        switch (i % 2) {
            case 0:
                nested << "twice(round(#a/" + c + ",2))+half(#b)";
                break;
            case 1:
                nested << "round(twice(iif(#a>#b,#a,#b))*1.13,2)";
                break;
        }
    }
    return classes;
}

}  // namespace

// With arguments, only the classes named.
int main(int argc, char** argv) {
    Numbers n;
    const std::shared_ptr<const ReportData> data = MakeData(n);
    const std::vector<FormulaClass> classes = MakeClasses(n);
    std::printf("formulas per second, median of %d runs of %d formulas, one calculator, one core\n",
                kRuns, kFormulasPerClass);
    std::printf("%-12s %12s %12s   %s\n", "class", "wall", "processor", "example");
    int status = 0;
    for (const FormulaClass& formulaClass : classes) {
        if (argc > 1 && std::find_if(argv + 1, argv + argc, [&](const char* name) {
                            return QLatin1String(name) == QLatin1String(formulaClass.name);
                        }) == argv + argc)
            continue;
        ReportCalculator calculator(data);
        QStringList first;
        std::vector<double> wallRates, processorRates;
        int failures = 0;
        bool same = true;
        for (int run = 0; run < kRuns; ++run) {
            QStringList results;
            results.reserve(formulaClass.formulas.size());
            QString result;
            int type = 0;
            const auto start = std::chrono::steady_clock::now();
            const double processorStart = bench::ThreadSeconds();
            for (const QString& formula : formulaClass.formulas) {
                if (!calculator.Calculate(result, type, formula)) ++failures;
                results << result;
            }
            const double processor = bench::ThreadSeconds() - processorStart;
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            wallRates.push_back(formulaClass.formulas.size() / elapsed.count());
            processorRates.push_back(formulaClass.formulas.size() / processor);
            if (run == 0)
                first = results;
            else
                same = same && results == first;
        }
        std::printf("%-12s %12.0f %12.0f   %s = %s%s%s\n", formulaClass.name,
                    bench::Median(wallRates), bench::Median(processorRates),
                    qPrintable(formulaClass.formulas.front()), qPrintable(first.front()),
                    failures ? "  FAILURES" : "", same ? "" : "  RESULTS DIFFER");
        if (failures || !same) status = 1;
    }
    return status;
}

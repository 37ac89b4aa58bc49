// Evaluates 100,000 typical formulas (arithmetic, comparisons, iif, round, text joins, caseif) with
// one calculator, as a report recalculation does, and prints the formulas per second.

#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "core/formula/Caculate.h"

namespace {

constexpr int kFormulas = 100000;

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

QStringList MakeFormulas() {
    Numbers n;
    QStringList formulas;
    formulas.reserve(kFormulas);
    for (int i = 0; formulas.size() < kFormulas; ++i) {
        const QString a = n.Amount(), b = n.Amount(), c = QString::number(n.Next(50) + 1);
        switch (i % 8) {
            case 0:
                formulas << a + "+" + b + "*" + c + "-(" + a + "/" + c + ")";
                break;
            case 1:
                formulas << "(" + a + ">" + b + ") && (" + c + "<=25)";
                break;
            case 2:
                formulas << "iif(" + a + ">" + b + "," + a + "-" + b + ",0)";
                break;
            case 3:
                formulas << "round(" + a + "*" + c + "/7,2)";
                break;
            case 4:
                formulas << "\"科目\"+" + c + "+\"-\"+" + a;
                break;
            case 5:
                formulas << "caseif(" + a + ",0,1000,20000,0.03,0.1,0.2)";
                break;
            case 6:
                formulas << "caseone(" + b + ",0,1000,20000,0.03,0.1,0.2)*" + a;
                break;
            case 7:
                formulas << "round(iif(" + c + ">10," + a + "," + b + ")*1.13,2)";
                break;
        }
    }
    return formulas;
}

}  // namespace

int main() {
    const QStringList formulas = MakeFormulas();
    CCaculate calculator;
    QString result;
    int type = 0;
    int failures = 0;
    qsizetype characters = 0;

    const auto start = std::chrono::steady_clock::now();
    for (const QString& formula : formulas) {
        if (!calculator.Calculate(result, type, formula)) ++failures;
        characters += result.size();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    std::printf("%d formulas in %.3f s: %.0f formulas per second (%d failed, %lld result chars)\n",
                kFormulas, elapsed.count(), kFormulas / elapsed.count(), failures,
                static_cast<long long>(characters));
    return failures == 0 ? 0 : 1;
}

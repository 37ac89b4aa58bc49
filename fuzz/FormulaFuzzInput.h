#pragma once
// One fuzz input evaluated the ways a formula reaches the evaluator: as GBK text read from a file
// and with every byte as a character of its own (NUL and all), each with and without the comment
// switch. Shared by the fuzz target and the regression test that replays the corpus.

#include <QString>
#include <algorithm>
#include <cstddef>

#include "core/formula/Caculate.h"
#include "platform/io/Gbk.h"

namespace fuzz {

// TRUE when every evaluation gave a number or a text, or failed with one of the base's codes.
inline bool FormulaOutcomesValid(const char* data, std::size_t size) {
    const int length = int(std::min<std::size_t>(size, 1 << 20));
    const QString formulas[] = {platform::io::FromGbk(data, length),
                                QString::fromLatin1(data, length)};
    for (const QString& formula : formulas) {
        for (int comments = 0; comments < 2; ++comments) {
            CCaculate calculator;
            calculator.m_bComments = comments;
            QString result;
            int type = 0;
            const bool ok = calculator.Calculate(result, type, formula);
            int code = 0, position = 0;
            QString message;
            calculator.GetErrorMessage(code, message, position);
            if (ok ? type != CCaculate::kNumber && type != CCaculate::kText
                   : code > -1 || code < -15 || message.isEmpty() || position < 0 ||
                         position > formula.size())
                return false;
        }
        // The argument splitter sees the same text as an argument list.
        int start = 0, end = 0;
        const int count = CCaculate::CountArguments(formula);
        for (int i = 0; i < std::min(count, 4); ++i) {
            CCaculate::GetArgument(formula, i, start, end);
            if (start < 0 || end < start || end > formula.size()) return false;
        }
    }
    return true;
}

}  // namespace fuzz

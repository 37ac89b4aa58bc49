#include "forms/document/TotalRowFormulas.h"

#include <algorithm>
#include <memory>

#include "core/formula/RelationCalculator.h"
#include "core/formula/RunStartsAgain.h"
#include "forms/document/QvDoc.h"

namespace {

// The positions of the computed columns among the shown ones; none when no computed column shows
// its total, so that nothing of an evaluation would be drawn.
std::vector<int> ComputedTotalPositions(const CQvDoc& doc) {
    std::vector<int> computed;
    bool shown = false;
    for (int p = 0; p < doc.m_nShownColumns; ++p) {
        const int column = doc.m_shownColumns[p];
        if (doc.m_columnKinds[column] != 2) continue;
        computed.push_back(p);
        shown = shown || doc.m_totalKinds[column] == 2;
    }
    if (!shown) computed.clear();
    return computed;
}

}  // namespace

QString CTotalRowFormulas::Evaluate(CQvDoc& doc, const std::vector<CTextArray>& totals) {
    if (m_failed || ComputedTotalPositions(doc).empty()) return QString();
    std::vector<CTextArray> rows;
    for (const CTextArray& row : totals)
        if (!m_computed.contains(row.Texts()) &&
            std::none_of(rows.begin(), rows.end(),
                         [&](const CTextArray& taken) { return taken.IsEqual(row); }))
            rows.push_back(row);
    if (rows.empty()) return QString();
    const QString told = GoOnWithRun([&] {
        const std::unique_ptr<CRelationCalculator> calculator = CreateRelationCalculator();
        if (!calculator) return true;
        for (int p : ComputedTotalPositions(doc)) {
            QString formula = doc.m_formulas[doc.m_shownColumns[p]];
            if (!StripFormulaComments(*calculator, formula)) return true;
        }
        CIntArray positions;
        CTextArray formulas;
        if (!doc.PrepareFormulas(*calculator, positions, formulas)) return true;
        // The total rows evaluate the same formulas: their fetches share what they read.
        calculator->BeginFetchRun();
        calculator->EndFetchRunOnFailure([&] {
            for (CTextArray& row : rows) {
                const QStringList from = row.Texts();
                doc.EvaluateRowFormulas(*calculator, positions, formulas, row);
                m_computed.insert(from, row);
            }
        });
        calculator->EndFetchRun();
        return true;
    });
    if (told.isEmpty()) return QString();
    // What the failed run computed is not whole: no computed total shows a value of it.
    Forget(true);
    return told;
}

void CTotalRowFormulas::Fill(const CQvDoc& doc, CTextArray& totals) const {
    const auto found = m_computed.constFind(totals.Texts());
    if (found != m_computed.constEnd()) {
        totals = *found;
        return;
    }
    for (int p : ComputedTotalPositions(doc)) totals.SetAtGrow(p, QString());
}

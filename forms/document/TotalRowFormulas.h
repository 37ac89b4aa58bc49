#pragma once
// CTotalRowFormulas: the computed columns of a form evaluated on its total rows: the total texts
// of the shown columns taken as a row, on which every computed column's formula is evaluated as
// on the rows (CQvDoc::PrepareFormulas, CQvDoc::EvaluateRowFormulas). The formulas read the
// ledgers, and a run may fail and must be told; the drawing of a total row can do neither. So the
// totals the views will draw (the screen's, every printed page's) are evaluated beforehand,
// outside any drawing, when the rows have been computed or changed or a printout starts
// (Evaluate), and the drawing only takes what they gave (Fill):
//
// - what each total row gave is kept until the document computes its rows again (Forget), and
//   the same totals are never evaluated twice;
// - the totals asked for at once are evaluated in one fetch run. A run that fails (its memory
//   refused, the engine refusing a read) gives back what it read and leaves every computed total
//   empty until the next Forget; Evaluate gives what to tell the user (RunFailedText) once, and
//   is not run again before the rows are computed again. Neither is it run when the rows' own run
//   failed and said so (Forget(true));
// - when no computed column shows its total (total kind 2), nothing of the evaluation would be
//   drawn and nothing is evaluated. A formula that cannot be read is not evaluated either: the
//   computing of the rows tells it.
//
//   const QString told = formulas.Evaluate(doc, {screenTotals});   // after the rows changed
//   if (!told.isEmpty()) Message(told, ...);
//   formulas.Fill(doc, totals);                                    // while drawing

#include <QHash>
#include <QString>
#include <vector>

#include "core/text/TextArray.h"

class CQvDoc;

class CTotalRowFormulas {
public:
    // Evaluates the document's computed columns on each of the total rows not evaluated yet and
    // keeps what they gave. Never throws. What to tell the user when the evaluation failed just
    // now; empty otherwise.
    QString Evaluate(CQvDoc& doc, const std::vector<CTextArray>& totals);
    // Writes what the computed columns gave on `totals` into it; the computed totals stay empty
    // when they were not evaluated or failed.
    void Fill(const CQvDoc& doc, CTextArray& totals) const;

    // The rows were computed again: the next totals are evaluated afresh. `failed`: the rows' own
    // run failed and said so; the computed totals stay empty without a word until the next Forget.
    void Forget(bool failed = false) {
        m_computed.clear();
        m_failed = failed;
    }

private:
    // What each total row evaluated gave, by its texts.
    QHash<QStringList, CTextArray> m_computed;
    bool m_failed = false;  // the computed totals stay empty until the next Forget
};

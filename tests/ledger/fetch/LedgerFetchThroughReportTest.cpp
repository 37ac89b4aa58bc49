// The ledger's fetch functions where only the application reaches them: the audit of a report
// document, and the calculator the report module installs for the relation check and the forms,
// each in a fetch run that answers as the per-call queries do.

#include <gtest/gtest.h>

#include "core/formula/RelationCalculator.h"
#include "report/audit/ReportAuditRun.h"
#include "report/calculator/CaculateChild.h"
#include "report/document/VoduDoc.h"
#include "tests/ledger/model/support/LedgerFetchLines.h"
#include "tests/ledger/support/LedgerFixture.h"

namespace {

// The program's modules and their year file with the fetch lines, and a calculator on 31 December
// 2007 with the ledger's variables and #q, the months 1 to 3.
class LedgerFetchRun : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InsertLedgerFetchLines(Db());
        previous = app.Folder() + QStringLiteral("/2006.kvd");
        InsertLedgerFetchRunLines(Db(), previous);
        Ledger().GetDefaultVariables(calculator.m_variables);
        ASSERT_NO_FATAL_FAILURE(PrepareFetchCalculator(calculator));
    }

    CCaculateChild calculator;
    QString previous;
};

// The report audit evaluates many fetches in one run: every answer of its calculator, in the run
// from the start to the end, is the per-call answer. (The audit runs over a report document, which
// only the report module's windows side has.)
TEST_F(LedgerFetchRun, TheAuditAnswersAsThePerCallQueriesDo) {
    const QStringList formulas = LedgerFetchFormulas(previous);
    // The audit of a report whose every cell audits one of the formulas.
    CVoduDoc doc;
    CVoduData& data = doc.GetData();
    data.nColNum = 1;
    data.nRowNum = int(formulas.size());
    data.SizeArrays();
    for (qsizetype i = 0; i < formulas.size(); ++i)
        data.cellText[i] = CVoduData::SetLayer(QString(), 2, formulas[i]);
    data.variables = calculator.m_variables;
    doc.bSubTable = 1;
    doc.pathName = app.Folder() + QStringLiteral("/报表.QXR");
    doc.subPathName = app.Folder() + QStringLiteral("/报表/1.BSJ");
    CReportAuditRun audit, perCallAudit;
    audit.Prepare(doc);
    perCallAudit.Prepare(doc);
    perCallAudit.m_calc.EndFetchRun();
    ExpectRunAnswersAsPerCall(audit.m_calc, perCallAudit.m_calc, formulas, "audit");
    audit.Run(false);
    perCallAudit.Run(false);
    EXPECT_EQ(audit.m_rows.size(), formulas.size());
    EXPECT_EQ(audit.m_rows, perCallAudit.m_rows);
    // An audit run again reads the file afresh.
    EXPECT_EQ(audit.m_calc.GetFetchRun(), nullptr);
}

// A relation check or a form's formulas ask the calculator of the check for a run through its
// interface: the report module's calculator then keeps what its fetches read.
TEST_F(LedgerFetchRun, TheCheckCalculatorRunsWhenAsked) {
    const std::unique_ptr<CRelationCalculator> check = CreateRelationCalculator();
    auto* child = dynamic_cast<CCaculateChild*>(check.get());
    ASSERT_NE(child, nullptr);
    check->BeginFetchRun();
    EXPECT_NE(child->GetFetchRun(), nullptr);
    check->EndFetchRun();
    EXPECT_EQ(child->GetFetchRun(), nullptr);
}

}  // namespace

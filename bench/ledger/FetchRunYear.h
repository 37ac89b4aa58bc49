#pragma once
// The year that fetch_run_bench asks its questions of: a year data file of posted lines under
// 2,900 accounts (290 parents of 9 sub-accounts) with its chart, an entry template and the
// ledger's variables (#z naming the file), and a 900 x 60 sub-table whose every cell fetches a
// ledger figure from it. Each of the three questions is one run as the program makes it: the
// report calculation (F5 without its dialog), the report audit (F7) and a voucher computed from
// the entry template; each also runs with every fetch querying the file instead (per call).
//
//   const QString kept = KeptPostedYear(1000000);          // made once, kept in the temp folder
//   FetchRunYear year(home, 900);                          // home: a folder of the caller's
//   year.Prepare(kept);                                    // a copy with chart and template
//   std::unique_ptr<CVoduDoc> doc = year.Doc(false);
//   const QList<QString> values = FetchRunYear::RunReport(*doc, false, failures, "", false);

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "report/model/VoduData.h"
#include "report/variables/VariableSet.h"

class CVoduDoc;
namespace platform::db {
class Database;
}

// The chart: parents of sub-accounts each.
constexpr int kFetchRunParents = 290;
constexpr int kFetchRunChildren = 9;
constexpr int kFetchRunAccounts = kFetchRunParents * (kFetchRunChildren + 1);
constexpr int kFetchRunColumns = 60;
// The report's rows: 900, fewer for a quick run.
constexpr int kFetchRunRows = 900;

// The year file of `total` posted lines in the temporary folder, made unless it is there already
// (writing a million lines takes a while); the same lines for the same total.
QString KeptPostedYear(int total);

// The formula of a report cell.
QString FetchRunFormula(int column, int row);

class FetchRunYear {
public:
    // The files go under `home`; the report has `rows` rows.
    FetchRunYear(const QString& home, int rows);
    ~FetchRunYear();

    // A copy of the kept file with the chart, the template and the variables added, at `at` or,
    // without it, under the home folder.
    void Prepare(const QString& kept, const QString& at = QString());
    // The file prepared before, by this process or another.
    void Use(const QString& prepared);
    const QString& Path() const { return path_; }
    int Rows() const { return rows_; }
    int Cells() const { return rows_ * kFetchRunColumns; }
    // The template's voucher lines and the fetches of each.
    int TemplateLines() const;
    static constexpr int kTemplateFetches = 5;
    // The report's variables: #z naming the file.
    const CVariableSet& Variables() const { return report_.variables; }

    // A fresh copy of the report, as each run opens it; with `audit`, every cell's audit
    // formula is its fetch formula.
    std::unique_ptr<CVoduDoc> Doc(bool audit) const;
    // The report calculation to its end, the run gone: the values, row-major. Failing cells are
    // counted in `failures`, the first few printed with `name` when `print`.
    static QList<QString> RunReport(const CVoduDoc& doc, bool perCall, int& failures,
                                    const char* name, bool print);
    // The audit to its end: the audit's rows.
    static QList<QStringList> RunAudit(const CVoduDoc& doc, bool perCall);
    // The template's voucher, a line's account, side, amount and quantity a text each; empty
    // when the template does not start. Every run goes through one connection, as the
    // program's runs go through the login's.
    QStringList RunTemplate(bool perCall);

private:
    QString folder_;
    QString path_;
    int rows_;
    CVariable file_;
    CVoduData report_;
    std::unique_ptr<platform::db::Database> templateDb_;
};

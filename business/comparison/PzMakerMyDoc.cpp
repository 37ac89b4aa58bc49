/*
 * Sets the posted ledger balance of each related account, up to a chosen month, beside the balance
 * taken from another program's data file, and shows the difference. QueryConditions runs the
 * dialog, keeps data set, category and month both as parameters and as members, and obtains the
 * open data file that LoadRows needs later. LoadRows makes one row per relation, FillBalances
 * writes the figures, and GroupRowsOfOneAccount then folds adjacent rows of one account; this
 * order matters because the folding calculates from the cell texts. The dialog is reached through
 * a replaceable hook that all documents share.
 */
#include "business/comparison/PzMakerMyDoc.h"

#include "business/comparison/GeneratorCompareDlg.h"
#include "business/generator/dialogs/GeneratorRefusals.h"
#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "core/text/NumberFormat.h"
#include "forms/templates/InstalledDocuments.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/io/Clock.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/dialogs/Messages.h"

namespace {

// Field numbers, not positions: GetShownColumnIndex turns one into the column's place in the form,
// and a negative result means that the column is not shown.
enum Field { kAccount = 1, kName = 2, kCodes = 3, kLedger = 30, kRelated = 31, kDifference = 32 };

constexpr FormDefaultColumn kDefaultColumns[] = {
    {1, u"会计科\\目代码/STRING DIGIT/LEFT", 1012, 0, 0},
    {2, u"会计科\\目名称/STRING DIGIT/LEFT", 2630, 0, 0},
    {3, u"会计科目\\的关联项/STRING DIGIT/LEFT", 1212, 0, 0},
    {30, u"会计账\\簿余额/NUMBER/RIGHT", 1414, 2, 2},
    {31, u"关联账\\簿余额/NUMBER/RIGHT", 1414, 2, 2},
    {132, u"差  额/NUMBER/RIGHT", 1414, 2, 2},
};

constexpr FormDefaultNote kDefaultNotes[] = {
    {0, 0, 40, u"时间", u"系统生成"},   {1, 0, 0, u"主体名", u"系统生成"},
    {1, 0, 50, u"主管前导", u"主管："}, {1, 0, 57, u"主管名", u"系统生成"},
    {1, 0, 80, u"操作前导", u"操作："}, {1, 0, 87, u"操作员", u"系统生成"},
};

// An amount as the cells hold it: at most two decimals, no group separators, zero empty.
QString AmountText(double value) {
    return FormatNumber(value, 0, 0, 2).remove(u',');
}

double CellAmount(const QString& text) {
    return text.trimmed().isEmpty() ? 0 : text.trimmed().toDouble();
}

// The generator's data sets and categories as dialog 946 lists them.
class GeneratorCatalog : public VoucherGeneratorCatalog {
public:
    explicit GeneratorCatalog(CVoucherGenerator& generator) : m_generator(generator) {
        // The list keeps the order of m_dataSets, so an index chosen in the dialog can go to
        // OpenDataSet and back to the document unchanged.
        for (const DataSetInfo& dataSet : generator.m_dataSets) {
            Generator entry{dataSet.name, dataSet.file, {}};
            for (const RelationCategoryInfo& category : dataSet.categories)
                entry.categories << category.name;
            m_list.push_back(entry);
        }
    }
    const std::vector<Generator>& Generators() const override { return m_list; }
    int OpenDataSet(int index, std::unique_ptr<platform::db::Database>& dataSet) override {
        const int opened = m_generator.OpenDataSet(index, &dataSet);
        SayGeneratorRefusals(m_generator);
        return opened;
    }

private:
    CVoucherGenerator& m_generator;
    std::vector<Generator> m_list;
};

// The caller's index, category and month are overwritten only on IDOK, so a cancelled dialog
// leaves them as they were. `dataSet` is different: the dialog gets its address before it runs.
int RunCompareDialog(CVoucherGenerator& generator, int& dataSetIndex, int& category, int& month,
                     std::unique_ptr<platform::db::Database>& dataSet) {
    GeneratorCatalog catalog(generator);
    CGeneratorCompareDlg dialog(catalog, month);
    dialog.SetGeneratorIndex(dataSetIndex);
    dialog.SetCategoryIndex(category);
    dialog.SetDataSet(&dataSet);
    const int result = dialog.DoModal();
    if (result == platform::app::IDOK) {
        dataSetIndex = dialog.GetGeneratorIndex();
        category = dialog.GetCategoryIndex();
        month = dialog.GetMonth();
    }
    return result;
}

CPzMakerMyDoc::QueryDialog& QueryDialogHook() {
    static CPzMakerMyDoc::QueryDialog dialog = RunCompareDialog;
    return dialog;
}

}  // namespace

CPzMakerMyDoc::CPzMakerMyDoc() = default;
CPzMakerMyDoc::~CPzMakerMyDoc() = default;

void CPzMakerMyDoc::SetQueryDialog(QueryDialog dialog) {
    // An empty function restores the default dialog; calling an empty std::function in
    // QueryConditions would throw std::bad_function_call.
    QueryDialogHook() = dialog ? std::move(dialog) : QueryDialog(RunCompareDialog);
}

void CPzMakerMyDoc::InitParameters() {
    // Loaded from the session of the document's database, and skipped once the generator has its
    // year database.
    if (m_pDatabase && !m_generator.GetYearDatabase()) m_generator.Load(SessionOf(*m_pDatabase));
    // Any count other than three replaces the whole set with the first data set, the first
    // category and the current month: in May the parameters become "0", "0", "5".
    if (m_params.GetSize() != 3) {
        m_params.RemoveAll();
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QStringLiteral("0"));
        m_params.Add(QString::number(platform::io::Now().date().month()));
    }
}

void CPzMakerMyDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("会计账簿与相关账簿余额对照表");
    layout.m_nOpen = 0;
    layout.m_nTopNum = 3;
}

void CPzMakerMyDoc::BuildDefaultColumns(CFormStructure& layout) {
    SetDefaultColumns(layout, kDefaultColumns);
}

int CPzMakerMyDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    return layout.m_columns[column].FieldId() == kDifference ? 2 : 1;
}

void CPzMakerMyDoc::BuildDefaultNotes(CFormStructure& layout) {
    SetDefaultNotes(layout, kDefaultNotes);
}

bool CPzMakerMyDoc::QueryConditions(int) {
    // toInt gives 0 for a text that is not a number. The dialog changes these local copies;
    // parameters and index members are written only after it was confirmed and a data file is
    // there.
    int dataSetIndex = m_params.GetAt(0).toInt();
    int category = m_params.GetAt(1).toInt();
    int month = m_params.GetAt(2).toInt();
    if (QueryDialogHook()(m_generator, dataSetIndex, category, month, m_dataSet) !=
        platform::app::IDOK)
        return false;
    // The balances are read from the chosen data file; without it the form would be wrong.
    if (!m_dataSet) {
        ui::Stop(QStringLiteral("打开关联数据文件失败！"));
        return false;
    }
    m_dataSetIndex = dataSetIndex;
    m_category = category;
    m_month = month;
    m_params.SetSize(3);
    m_params[0] = QString::number(dataSetIndex);
    m_params[1] = QString::number(category);
    m_params[2] = QString::number(month);
    return true;
}

void CPzMakerMyDoc::LoadRows() {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    CRelationRowArray relations;
    m_generator.LoadRelations(m_dataSetIndex, m_category, relations);
    // Stays 0 when the data set or category index is out of range, which leaves the text of
    // related codes empty.
    int codes = 0;
    if (m_dataSetIndex >= 0 && m_dataSetIndex < m_generator.m_dataSets.size() && m_category >= 0 &&
        m_category < m_generator.m_dataSets[m_dataSetIndex].categories.size())
        codes = m_generator.m_dataSets[m_dataSetIndex].categories[m_category].codeCaptions.size();

    const int account = GetShownColumnIndex(kAccount);
    const int name = GetShownColumnIndex(kName);
    const int related = GetShownColumnIndex(kCodes);
    // Grouping compares the account cells, so a form without the account column gets no rows at
    // all.
    if (account < 0) return;
    for (const CRelationRow& relation : relations) {
        CTextArray row;
        QString flags;
        MakeBlankRow(row, flags);
        row[account] = relation.value(0);
        if (name >= 0)
            row[name] = QuerySingleText(*m_pDatabase,
                                        QStringLiteral("Select Trim(NA) From Subt Where KNO='%1'")
                                            .arg(platform::db::QuoteText(relation.value(0))));
        if (related >= 0) {
            QStringList texts;
            // Value 0 is the account and the codes follow from 1, one per caption. With three
            // captions and the values "01", "" and "05" the cell reads "01_全部_05".
            for (int i = 1; i <= codes; ++i)
                texts << (relation.value(i).isEmpty() ? QStringLiteral("全部") : relation.value(i));
            row[related] = texts.join(u'_');
        }
        // Rows keep the order of `relations`, and each relation must give exactly one row:
        // FillBalances calculates row r from relations[r].
        m_rows.Add(row);
        m_rowFlags.Add(flags);
    }

    // Without both balance columns and the data file the rows stay ungrouped, with the account
    // repeated on each.
    if (GetShownColumnIndex(kLedger) < 0 || GetShownColumnIndex(kRelated) < 0 || !m_dataSet) return;
    // Padded to two digits because the ledger query compares TT as text: "09" <= "10" holds, "9"
    // <= "10" does not.
    const QString month = QStringLiteral("%1").arg(m_month, 2, 10, QLatin1Char('0'));
    // The data set is another program's file: a sum the engine refuses is shown once and leaves
    // the remaining rows without figures.
    ui::StopOnEngineError([&] { FillBalances(relations, month); });
    GroupRowsOfOneAccount();
}

void CPzMakerMyDoc::FillBalances(const CRelationRowArray& relations, const QString& month) {
    const int ledger = GetShownColumnIndex(kLedger);
    const int balance = GetShownColumnIndex(kRelated);
    const int difference = GetShownColumnIndex(kDifference);
    for (int r = 0; r < m_rows.GetSize(); ++r) {
        CTextArray& row = m_rows[r];
        // The iif on Count(*) gives 0 instead of Null for an account without postings. All three
        // texts go into one arg() call, so a percent sign in an account code is not taken for a
        // placeholder.
        const double posted = QuerySingleDouble(
            *m_pDatabase,
            QStringLiteral("Select iif(Count(*)>0,Sum(F*My),0) From P0 Where %3 And "
                           "TT<='%1' And KNo='%2'")
                .arg(month, platform::db::QuoteText(relations[r].value(0)), PostedSql()));
        double value = 0;
        // BuildBalanceQuery answers in one of two ways: with a query to run on the data file, or
        // with an empty text, and then `value` counts as it left it, 0 if untouched.
        const QString sql =
            m_generator.BuildBalanceQuery(m_dataSetIndex, m_category, month, relations[r], &value);
        if (!sql.isEmpty()) value = QuerySingleDouble(*m_dataSet, sql);
        row[ledger] = AmountText(posted);
        row[balance] = AmountText(value);
        if (difference >= 0) row[difference] = AmountText(posted - value);
    }
}

void CPzMakerMyDoc::GroupRowsOfOneAccount() {
    const int account = GetShownColumnIndex(kAccount);
    const int name = GetShownColumnIndex(kName);
    const int ledger = GetShownColumnIndex(kLedger);
    const int balance = GetShownColumnIndex(kRelated);
    const int difference = GetShownColumnIndex(kDifference);

    // Rows of one account are adjacent; the first of a group keeps the account, its ledger
    // balance and the difference against the whole group's related balances.
    double sum = 0;
    // Goes upwards, so a row's account is cleared only after the comparison with the row above.
    // Take a ledger balance of 100 and related balances 30, 20 and 10: the differences start as
    // 70, 80 and 90. At the last row the sum is 10 and the middle difference becomes 80-10=70; at
    // the middle row the sum is 30 and the first becomes 70-30=40, which is 100-60.
    for (int r = m_rows.GetSize() - 1; r >= 1; --r) {
        CTextArray& row = m_rows[r];
        CTextArray& above = m_rows[r - 1];
        if (row[account] != above[account]) {
            // The row above ends another account's group, whose related balances must be summed
            // from zero.
            sum = 0;
            continue;
        }
        row[account].clear();
        if (name >= 0) row[name].clear();
        sum += CellAmount(row[balance]);
        if (difference >= 0) {
            above[difference] = AmountText(CellAmount(above[difference]) - sum);
            row[difference].clear();
        }
        row[ledger].clear();
    }
}

void CPzMakerMyView::FillNoteText(FormHeadNoteRecord& note) {
    if (note.sNote != u"时间") return;
    auto* doc = qobject_cast<CPzMakerMyDoc*>(GetDocument());
    // The year is 0 without an application object, and the month is 0 when the view's document is
    // of another class. For March 2024 the note reads "2024年 3月末".
    const int year = AfxGetApp() ? AfxGetApp()->GetSession().GetYear() : 0;
    note.sWords = QStringLiteral("%1年 %2月末").arg(year).arg(doc ? doc->GetMonth() : 0);
}

void InstallBalanceComparison() {
    InstallDocument(
        CPzMakerMyDoc::kTemplateNo, [] { return new CPzMakerMyDoc; },
        [] { return new CPzMakerMyView; });
}

// The computed total of the balances table: a column of its user's whose total row shows its
// formula evaluated on the totals, which reads the ledger. It is evaluated when the rows are
// computed, never while the window is drawn; a run that fails gives back every read before it
// tells why, once, in the calculation's words, and the total stays empty however often the
// window is drawn again, until the table is refreshed.
#include <QPointer>
#include <QWidget>
#include <optional>

#include "books/BooksModule.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/balances/ZwFaShengEView.h"
#include "core/formula/Caculate.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/DbException.h"
#include "report/fetch/FetchContext.h"
#include "report/fetch/FetchFunctions.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DrawnTexts.h"
#include "tests/support/LastResort.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RefusedMappings.h"
#include "tests/support/RunFailureTexts.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

using namespace platform::app;

namespace {

// Counts the paint events a widget receives.
class CountPaints : public QObject {
public:
    CountPaints(QWidget* widget, int& count) : m_widget(widget), m_count(count) {
        widget->installEventFilter(this);
    }
    ~CountPaints() override {
        if (m_widget) m_widget->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++m_count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    int& m_count;
};

// Another program posts 1000 on 1001.
constexpr char kSave[] =
    "Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
    "Values('20070715','0099',1,'','1001',1,1000,0,'4','07','101','0','1')";

class ComputedTotal : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        InstallBalancesTable();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        Db().Execute(QStringLiteral("Delete From P0"));
        for (const auto& [code, name, amount] :
             {std::tuple{"1001", "现金", 800}, std::tuple{"1002", "银行存款", 300}}) {
            Db().Execute(
                QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                               "Values('%1','%2',1,'0','0','','0',0,0,'','','')")
                    .arg(QLatin1String(code), QString::fromUtf8(name)));
            Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                        "Values('20070101','',1,'','%1',1,%2,0,'4','01','101',"
                                        "'0','0')")
                             .arg(QLatin1String(code))
                             .arg(amount));
        }
        // "faulty(x)" answers 0, or, while a failure is armed and x is the total of the
        // balances, fails as the engine does or has the run's memory refused from then on (the
        // ledger's balance read after it cannot have its memory). The rows never fail.
        RegisterFetchFunctions(this, {u"faulty"},
                               [this](CFetchContext& context, const QString&,
                                      const QString& arguments, QString& result, int& type) {
                                   ++fetches;
                                   CCaculate& calculator = context.Calculator();
                                   const CCaculate::Nested nested = calculator.CreateNested();
                                   double value = 0;
                                   if (!calculator.NestedCalculateNumber(*nested, arguments, value))
                                       return -1;
                                   if (armed && value == armed->total) {
                                       if (!armed->memory) throw engineFault;
                                       refused.emplace();
                                   }
                                   result = QStringLiteral("0");
                                   type = CCaculate::kNumber;
                                   return 1;
                               });
        // The table's layout carries the user's column: "faulty" of the closing balance plus
        // 1001's balance at the end of December, its total the formula on the totals.
        CZwFaShengEDoc* doc = Open();
        ASSERT_NE(doc, nullptr);
        FormColumnRecord column;
        column.Set(100, 1010, 0, 2,
                   QStringLiteral("核对/NUMBER/RIGHT/22/0/faulty(#c4)+yjm(1001,12,zw())"));
        doc->m_structure.m_columns.Add(column);
        doc->m_structure.SaveColumns();
        doc->OnCloseDocument();
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        CZwFaShengEDoc::SetQueryDialog({});
        refused.reset();
        LedgerFixture::TearDown();
    }

    // Opens the table of the year's balances.
    CZwFaShengEDoc* Open() {
        CZwFaShengEDoc::SetQueryDialog([](CZwFaShengEDoc& doc) {
            doc.m_startDate = QStringLiteral("20070101");
            doc.m_endDate = QStringLiteral("20071231");
            doc.m_withTurnover = false;
            return true;
        });
        return dynamic_cast<CZwFaShengEDoc*>(Ledger().OpenForm(106, 0, CTextArray()));
    }
    static CZwFaShengEView* View(CZwFaShengEDoc& doc) {
        return dynamic_cast<CZwFaShengEView*>(doc.GetViews().front());
    }
    // The shown cells of every row joined by "|", rows by ";".
    static QString Rows(const CZwFaShengEDoc& doc) {
        QStringList rows;
        for (int r = 0; r < doc.GetRowCount(); ++r)
            rows << doc.m_rows[r].Texts().mid(0, doc.m_nShownColumns).join(u'|');
        return rows.join(u';');
    }
    // Chooses "刷新" in the table's context menu, as a person does.
    static void Refresh(CZwFaShengEView* view) {
        EXPECT_TRUE(ChooseContextCommand(view, ui::ID_REFRESH));
    }
    // The texts of the total row as the window draws it.
    static QStringList TotalRow(CZwFaShengEView* view) {
        return DrawnLine(view, QStringLiteral("合"));
    }

    struct Failure {
        bool memory;   // the run's memory refused; else the engine's fault
        double total;  // the total of the balances on which the formula fails
    };
    const platform::db::DbException engineFault{QStringLiteral("disk I/O error"), QString(),
                                                SQLITE_IOERR};
    std::optional<Failure> armed;
    std::optional<RefusedMappings> refused;
    int fetches = 0;
};

TEST_F(ComputedTotal, ARunThatFailsIsToldOnceOutsideTheDrawingAndLeavesTheTotalEmpty) {
    OtherProgram other(YearPath());
    const struct {
        const char* name;
        bool memory;
        QString told;
    } failures[] = {
        {"the run's memory refused", true, MemoryRefusedTold()},
        {"the engine's fault", false, EngineFaultTold(engineFault)},
    };
    // Were a failure to leave the drawing or the command, the program's last resort would say so.
    ProgramLastResort lastResort;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        Db().Execute(QStringLiteral("Delete From P0 Where CER='0099'"));
        CZwFaShengEDoc* doc = Open();
        ASSERT_NE(doc, nullptr);
        CZwFaShengEView* view = View(*doc);
        QWidget* window = view->window();
        window->resize(1000, 600);
        ShowActive(window);
        // The rows' computed cells and the computed total: 0 + 1001's 800.
        EXPECT_EQ(Rows(*doc), "1001|现金|借|800|800;1002|银行存款|借|300|800");
        QTRY_COMPARE(TotalRow(view), (QStringList{"合            计", "借", "1,100.00", "800"}));

        // The user refreshes the table while the total's run is bound to fail. The user reads
        // why once the run has given back its reads: another program posts meanwhile.
        int refusedCount = 0;
        messages.Answer(IDOK, [&] {
            EXPECT_EQ(other.Execute(kSave), SQLITE_OK);
            if (refused) refusedCount = refused->Count();
            refused.reset();
        });
        armed = Failure{failure.memory, 1100};
        Refresh(view);
        QTRY_COMPARE(messages.Texts(), QStringList{failure.told});
        armed.reset();
        EXPECT_EQ(messages.Pending(), 0);
        if (failure.memory) {
            EXPECT_GT(refusedCount, 0);
        }

        // The rows as read before the save, whole; the computed total empty. Drawn again and
        // again, the total row evaluates nothing and says nothing more.
        EXPECT_EQ(Rows(*doc), "1001|现金|借|800|800;1002|银行存款|借|300|800");
        const int fetched = fetches;
        int paints = 0;
        CountPaints counting(view, paints);
        for (const QSize size : {QSize(900, 600), QSize(1000, 500), QSize(1000, 600)}) {
            const int before = paints;
            window->resize(size);
            QTRY_VERIFY(paints > before);
        }
        EXPECT_EQ(TotalRow(view), (QStringList{"合            计", "借", "1,100.00"}));
        EXPECT_EQ(fetches, fetched);
        EXPECT_EQ(messages.Texts(), QStringList{failure.told});
        messages.Clear();

        // Refreshed again, the table computes its rows and total from the file as it is now.
        Refresh(view);
        EXPECT_EQ(Rows(*doc), "1001|现金|借|1800|1800;1002|银行存款|借|300|1800");
        QTRY_COMPARE(TotalRow(view), (QStringList{"合            计", "借", "2,100.00", "1,800"}));
        EXPECT_TRUE(messages.Texts().isEmpty());
        doc->OnCloseDocument();
    }
}

}  // namespace

// A form whose computed columns fail to evaluate as it opens (the engine refuses a read) gives
// back every read of the year file before it tells the user, in the calculation's words, and
// opens with none of the failed run's values: another program saves while the message is up, and
// the form opened again computes its column from the file.

#include <gtest/gtest.h>

#include "core/formula/Caculate.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/DbException.h"
#include "report/fetch/FetchContext.h"
#include "report/fetch/FetchFunctions.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/support/LastResort.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/RunFailureTexts.h"

namespace {

// Another program's save of a row of its own.
constexpr char kSave[] = "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9999,1,'x','y')";

class FailingFormulas : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        ShowMainFrame();
        other = std::make_unique<OtherProgram>(YearPath());
        // "fetched()" reads the year file in the run, as a module's fetch function does, and
        // then fails as the engine does while `faulty` is set, or answers 1000.
        RegisterFetchFunctions(this, {u"fetched"},
                               [this](CFetchContext& context, const QString&, const QString&,
                                      QString& result, int& type) {
                                   if (!context.SelectDataFile(YearPath())) return -1;
                                   if (faulty) {
                                       // The run holds its read of the file: the other program
                                       // cannot save.
                                       EXPECT_EQ(other->Execute(kSave), SQLITE_BUSY);
                                       throw engineFault;
                                   }
                                   result = QStringLiteral("1000");
                                   type = CCaculate::kNumber;
                                   return 1;
                               });
        FormScript::Get().columns = {
            Column(101, 1010, 2, QStringLiteral("摘要/STRING/LEFT")),
            Column(102, 1414, 2, QStringLiteral("金额/NUMBER/RIGHT")),
            Column(100, 1414, 2, QStringLiteral("余额/NUMBER/RIGHT/12/0/fetched()+#c2")),
        };
        FormScript::Get().rows = {{"工资", "1"}, {"奖金", "2"}};
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        FormsFixture::TearDown();
        other.reset();
    }

    // The shown cells of the rows of the form opened last, "|" between them.
    QStringList OpenForm() {
        Module().list.selected = {1};
        Module().OpenSelectedForm();
        QStringList rows;
        const std::vector<platform::app::ChildFrame*> frames = app.GetQvMainFrm()->GetChildFrames();
        EXPECT_FALSE(frames.empty());
        if (frames.empty()) return rows;
        auto* document =
            dynamic_cast<CQvDoc*>(app.GetQvMainFrm()->GetActiveChildFrame()->GetActiveDocument());
        EXPECT_NE(document, nullptr);
        if (!document) return rows;
        for (int r = 0; r < document->GetRowCount(); ++r)
            rows << document->m_rows[r].Texts().mid(0, 3).join(u'|');
        return rows;
    }

    const platform::db::DbException engineFault{QStringLiteral("disk I/O error"), QString(),
                                                SQLITE_IOERR};
    bool faulty = false;
    std::unique_ptr<OtherProgram> other;
    // Were the failure to leave the opening, the program's last resort would say so.
    ProgramLastResort lastResort;
};

TEST_F(FailingFormulas, AFormWhoseColumnsFailOpensWithoutTheirValuesAfterGivingItsReadsBack) {
    messages.Answer(platform::app::IDOK, [this] { EXPECT_EQ(other->Execute(kSave), SQLITE_OK); });
    faulty = true;
    EXPECT_EQ(OpenForm(), (QStringList{"工资|1|", "奖金|2|"}));
    faulty = false;
    EXPECT_EQ(messages.Texts(), QStringList{EngineFaultTold(engineFault)});
    EXPECT_EQ(messages.Pending(), 0);
    EXPECT_EQ(app.GetQvMainFrm()->GetChildFrames().size(), 1u);
    messages.Clear();

    EXPECT_EQ(OpenForm(), (QStringList{"工资|1|1001", "奖金|2|1002"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(app.GetQvMainFrm()->GetChildFrames().size(), 2u);
}

}  // namespace

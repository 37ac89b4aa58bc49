// Page setup of a form view inside the application, chosen from the File menu of its window: the
// style is saved under the view's key and the operation log names the form.
#include <QLineEdit>

#include "core/data/SingleQueries.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/forms/view/GridTestView.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/print/CFormPageSetupDlg.h"

namespace {

class FormViewPageSetup : public FormsFixture {
protected:
    // Form 0 of template 201 ("记账凭证") opened in its window in the shown main frame, with a grid
    // view whose print style has the key.
    GridTestView* OpenInWindow(int styleNo) {
        ShowActive(ShowMainFrame());
        FormScript::Get().makeView = [styleNo] {
            auto* view = new GridTestView;
            view->m_nPrintStyleNo = styleNo;
            return view;
        };
        CQvDoc* document =
            Module().vouchers->OpenForm(Module().vouchers->m_entries[0], 1, true, false);
        if (!document) return nullptr;
        return dynamic_cast<GridTestView*>(document->GetViews().front());
    }
    // File → 打印页面设置 ...
    void ChoosePageSetup(const std::function<void(QWidget*)>& drive) {
        WithModalDialog([&] { PressCommand(app.GetQvMainFrm(), ui::ID_FILE_PAGE_SETUP); }, drive);
    }
};

}  // namespace

TEST_F(FormViewPageSetup, OkSavesTheStyleAndLogsTheFormName) {
    GridTestView* view = OpenInWindow(201);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pDatabase, nullptr);
    view->m_widths[1] = 9;

    ChoosePageSetup([](QWidget* dialog) {
        auto* spacing =
            qobject_cast<QLineEdit*>(Control(dialog, CFormPageSetupDlg::kLineSpacingEdit));
        spacing->clear();
        TypeInto(dialog, CFormPageSetupDlg::kLineSpacingEdit, QStringLiteral("8"));
        ClickButton(dialog, platform::app::IDOK);
    });
    EXPECT_EQ(view->m_style.PageRow, 80);
    EXPECT_EQ(Count(QStringLiteral("Select Max(PageRow) From QVPAGESET Where nFlag=201 And "
                                   "sFieldMode='0'")),
              80);
    EXPECT_EQ(
        Count(QStringLiteral("Select Max(NWIDTH) From FIELDWIDTH Where NFLAG=201 And NFIELD=1")),
        9);
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), std::make_pair(16, QStringLiteral("设置了“记账凭证”的页面属性")));

    // A second view of the same key starts from the saved style.
    GridTestView again;
    again.m_nPrintStyleNo = 201;
    again.OnInitialUpdate();
    EXPECT_EQ(again.m_style.PageRow, 80);
    EXPECT_EQ(again.m_widths[1], 9);
}

TEST_F(FormViewPageSetup, CancelKeepsTheStyleAndWritesNothing) {
    GridTestView* view = OpenInWindow(202);
    ASSERT_NE(view, nullptr);
    const int pageRow = view->m_style.PageRow;
    const auto before = LogRows();
    ChoosePageSetup([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(view->m_style.PageRow, pageRow);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QVPAGESET Where nFlag=202")), 0);
    EXPECT_EQ(LogRows(), before);
}

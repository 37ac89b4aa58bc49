// Page setup of a form view inside the application: the style is saved under the view's key and
// the operation log names the form.
#include <QLineEdit>

#include "core/data/SingleQueries.h"
#include "tests/forms/support/FormsFixture.h"
#include "tests/forms/view/GridTestView.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/print/CFormPageSetupDlg.h"

namespace {

class FormViewPageSetup : public FormsFixture {};

}  // namespace

TEST_F(FormViewPageSetup, OkSavesTheStyleAndLogsTheFormName) {
    TestFormDoc document;
    document.m_entry.sName = QStringLiteral("记账凭证");
    GridTestView view;
    view.m_nPrintStyleNo = 201;
    document.AddView(&view);
    view.OnInitialUpdate();
    ASSERT_NE(view.m_pDatabase, nullptr);
    view.m_widths[1] = 9;

    WithModalDialog([&] { view.OnPageSetup(); },
                    [](QWidget* dialog) {
                        auto* spacing = qobject_cast<QLineEdit*>(
                            Control(dialog, CFormPageSetupDlg::kLineSpacingEdit));
                        spacing->clear();
                        TypeInto(dialog, CFormPageSetupDlg::kLineSpacingEdit, QStringLiteral("8"));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    EXPECT_EQ(view.m_style.PageRow, 80);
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
    document.RemoveView(&view);
}

TEST_F(FormViewPageSetup, CancelKeepsTheStyleAndWritesNothing) {
    GridTestView view;
    view.m_nPrintStyleNo = 202;
    view.OnInitialUpdate();
    const int pageRow = view.m_style.PageRow;
    const auto before = LogRows();
    WithModalDialog([&] { view.OnPageSetup(); },
                    [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(view.m_style.PageRow, pageRow);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From QVPAGESET Where nFlag=202")), 0);
    EXPECT_EQ(LogRows(), before);
}

/*
 * Edits one relation row, an account followed by its codes, and stores it through the
 * CVoucherGenerator that the caller lends. SetPosition and SetMode must come before the dialog is
 * shown, because OnInitDialog builds one code row for each caption of the chosen category and
 * fills the edits from m_row. ValidateData takes the texts back into m_row, checks the account
 * first and then each code that is filled in, and inserts or updates the row. The catalogue
 * dialogs are reached through one browser function shared by all instances and installed from
 * outside.
 */
#include "business/relationdlg/GeneratorRelationItemDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "business/generator/dialogs/GeneratorRefusals.h"
#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/SqlText.h"
#include "shell/app/AccountDialogs.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/Messages.h"

using namespace platform::app;

namespace {

constexpr int kLogSetRelationItem = 10;  // "设置凭证生成器的数据关联"
// One length limit for the account edit and the code edits alike.
constexpr int kCodeLimit = 25;

// Returns a reference to a function-local static, built at the first call, so SetCatalogBrowser
// can assign it at any point of program start. It stays an empty std::function until then, which
// callers test before they use it.
CGeneratorRelationItemDlg::CatalogBrowser& Browser() {
    static CGeneratorRelationItemDlg::CatalogBrowser browser;
    return browser;
}

}  // namespace

void CGeneratorRelationItemDlg::SetCatalogBrowser(CatalogBrowser browser) {
    Browser() = std::move(browser);
}

CGeneratorRelationItemDlg::CGeneratorRelationItemDlg(CVoucherGenerator& generator,
                                                     platform::db::Database* dataSet,
                                                     QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_generator(generator), m_dataSet(dataSet) {
    m_grid = new QGridLayout;
    auto* label = ui::WithId(new QLabel(QStringLiteral("&K.会计科目："), this), 1000);
    m_account = ui::WithId(new CMaskedEdit(this), kAccount);
    m_account->SetFilter(QStringLiteral("MDBSTRING"), kCodeLimit);
    m_account->setMinimumWidth(200);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("&B.浏览"), this), kAccountBrowse);
    m_grid->addWidget(label, 0, 0);
    m_grid->addWidget(m_account, 0, 1);
    m_grid->addWidget(browse, 0, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseAccount(); });
    // The code rows are added below the account when the dialog is shown, above the buttons.
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void CGeneratorRelationItemDlg::SetPosition(int dataSetIndex, int category) {
    m_dataSetIndex = dataSetIndex;
    m_category = category;
}

// Pads the row to six fields, the account and five codes, so that ValidateData can assign m_row[i
// + 1] for up to five code columns even when the caller passes an empty row.
void CGeneratorRelationItemDlg::SetMode(Mode mode, const CRelationRow& row) {
    m_mode = mode;
    m_row = row;
    while (m_row.size() < 6) m_row << QString();
}

// Indexes both lists without a range check: the position must name an existing data set and
// category before the dialog is shown.
const RelationCategoryInfo& CGeneratorRelationItemDlg::Category() const {
    return m_generator.m_dataSets[m_dataSetIndex].categories[m_category];
}

bool CGeneratorRelationItemDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    setWindowTitle(m_mode == kAdd ? QStringLiteral("增加凭证生成器数据关联项")
                                  : QStringLiteral("修改凭证生成器数据关联项"));
    // Kept apart from m_row because ValidateData overwrites m_row at each OK, refused ones
    // included. The update needs the row as it was when the dialog opened, both to compare with
    // and to pass on as the old row.
    m_original = m_row;
    m_account->setText(m_row.value(0));
    // The code rows are made at the first showing only; a later one reuses the edits and just
    // refills their texts.
    if (m_codes.isEmpty()) {
        const QStringList captions = Category().codeCaptions;
        const bool browsable = Browser() && m_dataSetIndex == 0 && m_dataSet;
        for (int i = 0; i < captions.size(); ++i) {
            // Ids go up by three per column: column 0 has label 1003, edit 1004 and button 1005,
            // column 1 has 1006, 1007 and 1008.
            auto* label = ui::WithId(new QLabel(captions[i] + QStringLiteral("："), this),
                                     kFirstCodeLabel + 3 * i);
            auto* edit = ui::WithId(new CMaskedEdit(this), CodeEditId(i));
            edit->SetFilter(QStringLiteral("MDBSTRING"), kCodeLimit);
            auto* browse =
                ui::WithId(new QPushButton(QStringLiteral("浏览"), this), CodeBrowseId(i));
            // Column 0 can be browsed in each category, further columns in category 0 only.
            // OnBrowseCode applies the same rule, so the two must change together.
            browse->setEnabled(browsable && (i == 0 || m_category == 0));
            connect(browse, &QPushButton::clicked, this, [this, i] { OnBrowseCode(i); });
            // Grid row 0 holds the account, so code column i goes into row i + 1.
            m_grid->addWidget(label, i + 1, 0);
            m_grid->addWidget(edit, i + 1, 1);
            m_grid->addWidget(browse, i + 1, 2);
            m_codes << edit;
        }
    }
    // Field 0 of the row is the account, which shifts code column i to field i + 1; ValidateData
    // uses the same shift.
    for (int i = 0; i < m_codes.size(); ++i) m_codes[i]->setText(m_row.value(i + 1));
    m_account->setFocus();
    return true;
}

void CGeneratorRelationItemDlg::OnBrowseAccount() {
    QString code = m_account->text();
    if (ChooseAccount(1, m_generator.GetYearDatabase(), 1, code, this) && !code.isEmpty())
        m_account->setText(code);
}

// Picks the catalogue from category and column, then lets the installed browser change the code.
// The opening test repeats the conditions that enable the buttons, since this method is public and
// can be called without one.
void CGeneratorRelationItemDlg::OnBrowseCode(int column) {
    if (!Browser() || m_dataSetIndex != 0 || !m_dataSet) return;
    // Goods is what remains when nothing below chooses otherwise: for column 0 of a category the
    // switch does not list, such as 1, and for the later columns of category 0.
    BusinessCatalog catalog = BusinessCatalog::Goods;
    int customerType = -1;
    if (column == 0) {
        switch (m_category) {
            case 0:
                catalog = BusinessCatalog::Warehouses;
                break;
            case 3:
                customerType = 3;
                break;
            case 6:
                customerType = 0;
                break;
            case 7:
                customerType = 1;
                break;
            case 9:
            case 10:
                customerType = 2;
                break;
            case 8:
                catalog = BusinessCatalog::CashAccounts;
                break;
            default:
                break;
        }
        // Type 0 is a real customer type, so the test is for 0 or more and -1 means none. Category
        // 6, for example, sets type 0 and so browses Customers.
        if (customerType >= 0) catalog = BusinessCatalog::Customers;
    } else if (m_category != 0) {
        return;
    }
    // The edit changes only when the browser returns true; a cancelled choice leaves the typed
    // code alone.
    QString code = m_codes[column]->text();
    if (Browser()(catalog, customerType, *m_dataSet, this, code)) m_codes[column]->setText(code);
}

// Returning false keeps the dialog open. The checks run from the account to the last code and stop
// at the first failure, so nothing is stored unless all of them pass.
bool CGeneratorRelationItemDlg::ValidateData() {
    m_row[0] = m_account->text().trimmed();
    for (int i = 0; i < m_codes.size(); ++i) m_row[i + 1] = m_codes[i]->text().trimmed();
    if (m_row[0].isEmpty()) return RefuseAt(m_account, QStringLiteral("会计科目不能为空！"));
    const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), m_row[0]);
    // Counts the account together with its descendants. An account with two sub-accounts, all
    // three with Op '0', gives 3 and is refused; an unknown code gives 0 and is refused too. The
    // mark is bound last because its placeholder follows those of the subtree condition.
    const int found =
        QuerySingleLong(*m_generator.GetYearDatabase(),
                        "Select Count(*) From Subt Where " + subtree.sql + " And (Op='0' Or Op=?)",
                        subtree.values + QStringList{QString(QChar(Category().accountMark))});
    if (found != 1) return RefuseAt(m_account, QStringLiteral("符合条件的会计科目不存在！"));
    for (int i = 0; i < m_codes.size(); ++i) {
        // An empty code is valid and needs no lookup, so a row without codes can be stored even
        // while the data set is closed.
        if (m_row[i + 1].isEmpty()) continue;
        bool exists = false;
        try {
            // Without an open data set the lookup is skipped and the code counts as not found, so
            // a code that is filled in is refused.
            exists = m_dataSet && m_generator.CodeExists(m_dataSetIndex, m_category, i,
                                                         m_row[i + 1], *m_dataSet);
        } catch (const platform::db::DbException& error) {
            // A business data file without the category's code table.
            ui::Stop(platform::db::EngineErrorText(error));
            return false;
        }
        if (!exists) return RefuseAt(m_codes[i], QStringLiteral("符合条件的对应科目不存在！"));
    }
    if (m_mode == kAdd) {
        if (m_generator.InsertRelation(m_dataSetIndex, m_category, m_row) == 1) return true;
        SayGeneratorRefusals(m_generator);
        return false;
    }
    // An unchanged row closes the dialog before both the update and the log entry. The comparison
    // uses trimmed texts, so a stored field with outer spaces counts as changed.
    if (m_row == m_original) return true;
    if (!m_generator.UpdateRelation(m_dataSetIndex, m_category, m_original, m_row)) {
        SayGeneratorRefusals(m_generator);
        return false;
    }
    WriteLogRow(1, kLogSetRelationItem, QString());
    return true;
}

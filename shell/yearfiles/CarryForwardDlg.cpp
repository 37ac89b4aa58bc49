/*
 * Runs the year-end carry-forward from a dialog: OnInitDialog finds and opens the earlier file and
 * fills the list, ValidateData answers the OK button, and CarryForward copies the chosen items one
 * by one. The list rows and m_items are filled together in the same order, and a selected row
 * number is used directly as an index into m_items. The list is rebuilt after a run, so its images
 * follow what the open file holds by then. m_previous stays null until an earlier file is found,
 * and no copy starts without it.
 */
#include "shell/yearfiles/CarryForwardDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "shell/app/DataFileSession.h"
#include "shell/log/LogEntry.h"
#include "shell/yearfiles/CarryForwardListCtrl.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

constexpr int kProgressStep = 3;
constexpr int kTimerMilliseconds = 10;

}  // namespace

CCarryForwardDlg::CCarryForwardDlg(CDataFileSession& session, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_session(session) {
    setWindowTitle(QStringLiteral("年末转账"));
    m_list = ui::WithId(new CCarryForwardListCtrl(this), kList);
    m_progress = ui::WithId(new QProgressBar(this), kProgress);
    m_message = ui::WithId(new QLabel(this), kMessage);
    m_timer = new QTimer(this);
    m_timer->setInterval(kTimerMilliseconds);

    auto* years = new QGridLayout;
    years->addWidget(ui::WithId(new QLabel(this), kUnitName), 0, 0, 1, 3);
    years->addWidget(ui::WithId(new QLabel(this), kPreviousYear), 1, 0);
    years->addWidget(ui::WithId(new QLabel(QStringLiteral("==========>>"), this), kArrow), 1, 1);
    // The bar shares its grid cell with the arrow; ShowRunning shows one and hides the other.
    years->addWidget(m_progress, 1, 1);
    years->addWidget(ui::WithId(new QLabel(this), kCurrentYear), 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(years);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_message);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("结转(&S)")}, {IDCANCEL, QStringLiteral("关闭(&X)")}}));
    resize(460, 400);

    // The bar only shows that work is going on: it runs round while the modules copy.
    connect(m_timer, &QTimer::timeout, this, [this] {
        // With the range 1 to 100 the bar goes 1, 4, 7 and so on up to 100; the next step, 103, is
        // past the maximum and starts again at 1.
        const int next = m_progress->value() + kProgressStep;
        m_progress->setValue(next > m_progress->maximum() ? m_progress->minimum() : next);
    });
}

// Defined here because the unique_ptr member needs the complete Database type to delete it, and
// the header only declares that class.
CCarryForwardDlg::~CCarryForwardDlg() = default;

bool CCarryForwardDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    GetDlgItemAs<QLabel>(kUnitName)->setText(m_session.GetUnitName());
    GetDlgItemAs<QLabel>(kCurrentYear)->setText(QString::number(m_session.GetYear()));
    m_progress->hide();
    const QString path = FindPreviousYearFile(m_session);
    if (path.isEmpty()) {
        platform::app::Message(QStringLiteral("无最近十年内的年度数据文件，无法结转!"), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        // Ended once the dialog's own run has begun, so that a modal run returns at once.
        QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
        return false;
    }
    // The four characters after the last slash are the year, so a path ending in "/2023.kvd" gives
    // 2023. The text is shown in the dialog and written to the log row.
    m_previousYear = path.mid(path.lastIndexOf(u'/') + 1, 4);
    GetDlgItemAs<QLabel>(kPreviousYear)->setText(m_previousYear);
    m_previous = platform::db::Database::Open(path);
    // The columns are set up once; a list that already has them is left as it is.
    if (m_list->GetColumnCount() == 0) {
        m_list->InitList();
        m_list->InsertColumns({QStringLiteral("结转项目")}, {400});
    }
    FillCarryForwardItems();
    m_progress->setRange(1, 100);
    m_progress->setValue(1);
    return true;
}

void CCarryForwardDlg::FillCarryForwardItems() {
    CollectCarryForwardItems(m_items);
    m_list->DeleteAllItems();
    platform::db::Database* open = m_session.GetDatabase();
    for (int i = 0; i < m_items.codes.GetSize(); ++i) {
        // Without an open database no table can be counted, and each item gets the empty image.
        const bool empty = !open || IsTableGroupEmpty(*open, m_items.tableLists.GetAt(i));
        m_list->AppendRow({m_items.names.GetAt(i)}, empty ? CCarryForwardListCtrl::kEmptyImage
                                                          : CCarryForwardListCtrl::kFilledImage);
    }
}

// Returns false on each path, success included, which keeps the dialog open for a further run. The
// log row and the closing message come only after a run without an engine error.
bool CCarryForwardDlg::ValidateData() {
    QList<int> rows;
    if (m_list->GetSelectedIndices(rows) == 0) {
        platform::app::Message(QStringLiteral("未选择结转项目！"));
        return false;
    }
    if (!m_previous || !m_session.GetDatabase()) return false;
    if (!CarryForward(rows)) return false;
    WriteLogRow(6, QStringLiteral("转账：") + m_previousYear + QStringLiteral("到") +
                       QString::number(m_session.GetYear()));
    platform::app::Message(QStringLiteral("结转完毕！"));
    return false;
}

bool CCarryForwardDlg::CarryForward(const QList<int>& rows) {
    CWaitPopup wait;
    GetDlgItem(IDOK)->setEnabled(false);
    // The button stays disabled while the modules copy, so it cannot start a second run inside the
    // first.
    ShowRunning(true);
    // Whatever a module's copy does, the dialog comes back to rest.
    struct Rest {
        CCarryForwardDlg* dialog;
        // Being a destructor, this also runs when an exception other than DbException leaves the
        // function.
        ~Rest() {
            dialog->m_message->clear();
            dialog->ShowRunning(false);
            dialog->GetDlgItem(IDOK)->setEnabled(true);
        }
    } rest{this};
    bool carried = true;
    try {
        for (int row : rows)
            CopyCarryForwardItem(m_items.codes[row], *m_previous, *m_session.GetDatabase(),
                                 m_message);
    } catch (const platform::db::DbException& error) {
        // The failing item has left the open file as it was; the items before it stay carried.
        platform::app::Message(QStringLiteral("结转失败！\n") + error.Message(), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        carried = false;
    }
    // Refilled after a failure too, since items copied before the failing one may have filled
    // their tables.
    FillCarryForwardItems();
    return carried;
}

void CCarryForwardDlg::ShowRunning(bool running) {
    running ? m_timer->start() : m_timer->stop();
    m_progress->setVisible(running);
    GetDlgItem(kArrow)->setVisible(!running);
}

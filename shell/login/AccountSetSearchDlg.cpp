/*
 * Lets the user search a folder or all volumes for account sets, pick a set and a year, and get
 * the path of that year file. Search runs to its end inside the button's click, and its callback
 * shows progress through Tick. Choosing a set, by hand or from code, fills the year list through
 * the row-changed signal. m_location backs the edit field and is borrowed during a search to show
 * the folder being entered. ValidateData turns the two selections into m_resultPath.
 */
#include "shell/login/AccountSetSearchDlg.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "platform/app/Message.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemApp.h"
#include "shell/login/AccountSetSearch.h"
#include "ui/dialogs/CFolderBrowseDlg.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

namespace {

// The operation logged when a search found the current account set again.
constexpr int kSearchLogCode = 4;

// Without an application object the extension falls back to "kvd".
QString DataFileExtension() {
    const CSystemApp* app = AfxGetApp();
    return app ? app->GetDataFileExtension() : QStringLiteral("kvd");
}

}  // namespace

CAccountSetSearchDlg::CAccountSetSearchDlg(QWidget* parent)
    : CQvDlg(kTemplateId, parent), m_timer(new QTimer(this)) {
    setWindowTitle(QStringLiteral("建立新账套"));
    auto* label = ui::WithId(new QLabel(QStringLiteral("&N.搜索位置："), this), kLocationLabel);
    m_locationEdit = ui::WithId(new CMaskedEdit(this), kLocationEdit);
    auto* browse = ui::WithId(new QPushButton(QStringLiteral("浏览..."), this), kBrowseButton);
    m_sets = ui::WithId(new QListWidget(this), kSetList);
    m_years = ui::WithId(new QListWidget(this), kYearList);
    m_animation = new QLabel(this);
    m_animation->setFixedSize(47, 47);
    m_searchButton = ui::WithId(new QPushButton(QStringLiteral("搜索"), this), kSearchButton);
    auto* open = ui::WithId(new QPushButton(QStringLiteral("打开"), this), kOpenButton);
    auto* cancel =
        ui::WithId(new QPushButton(QStringLiteral("取消"), this), platform::app::IDCANCEL);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_locationEdit, 0, 1, 1, 2);
    layout->addWidget(browse, 0, 3);
    layout->addWidget(new QLabel(QStringLiteral("账套："), this), 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("年度："), this), 1, 2, 1, 2);
    layout->addWidget(m_sets, 2, 0, 1, 2);
    layout->addWidget(m_years, 2, 2, 1, 2);
    layout->addWidget(m_animation, 3, 2, Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = ui::MakeButtonRow({m_searchButton, open, cancel});
    layout->addLayout(buttons, 4, 0, 1, 4);
    layout->setColumnStretch(1, 3);
    layout->setColumnStretch(3, 1);
    resize(520, 360);

    m_timer->setInterval(5000);
    connect(m_timer, &QTimer::timeout, this, [this] { Tick(); });
    connect(m_searchButton, &QPushButton::clicked, this, [this] { Search(); });
    connect(open, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // Search relies on this signal too: selecting a row there fills the years before the next
    // statement runs.
    connect(m_sets, &QListWidget::currentRowChanged, this, [this] { OnSetSelected(); });
    connect(m_years, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CAccountSetSearchDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Characters no folder name may hold; "/" separates the folders here.
    m_locationEdit->SetFilter(QStringLiteral("STRING NOT *?\"><|"));
    SetDefaultId(kOpenButton);
    m_animation->setPixmap(AnimationFrame(0));
    return true;
}

void CAccountSetSearchDlg::DoDataExchange(bool save) {
    ExchangeText(save, kLocationEdit, m_location);
}

QPixmap CAccountSetSearchDlg::AnimationFrame(int frame) {
    QPixmap image(47, 47);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A folder, and a magnifying glass passing over it.
    painter.setPen(QColor(0x8a, 0x6d, 0x1f));
    painter.setBrush(QColor(0xf2, 0xc8, 0x4b));
    painter.drawRoundedRect(QRectF(4, 14, 36, 26), 2, 2);
    painter.drawRect(QRectF(4, 10, 14, 6));
    // The glass stands at x = 14, 23 or 32 for frames 0, 1 and 2, then starts over; at 32 its
    // handle ends at 43, still inside the 47 pixels.
    const QPointF centre(14 + 9 * (frame % 3), 22);
    painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 2.5));
    painter.setBrush(QColor(0xcf, 0xe8, 0xff, 200));
    painter.drawEllipse(centre, 7, 7);
    painter.drawLine(centre + QPointF(5, 5), centre + QPointF(11, 11));
    return image;
}

void CAccountSetSearchDlg::Tick() {
    // The picture moves on every fifth call, so during a search about once in five folders. The
    // counter wraps at 100, a multiple of five, which keeps the rhythm even.
    if (m_tick % 5 == 0) m_animation->setPixmap(AnimationFrame(m_frame++ % 3));
    m_tick = (m_tick + 1) % 100;
    UpdateData(false);
    // Paints at once; an update() would wait for the event loop, which the running search holds
    // up.
    repaint();
}

void CAccountSetSearchDlg::EnableControls(bool enable) {
    m_searchButton->setEnabled(enable);
    m_locationEdit->setReadOnly(!enable);
    GetDlgItem(kOpenButton)->setEnabled(enable);
    GetDlgItem(platform::app::IDCANCEL)->setEnabled(enable);
}

void CAccountSetSearchDlg::Search() {
    UpdateData(true);
    EnableControls(false);
    m_timer->start();
    // The callback overwrites m_location with each folder entered, so what the user typed is kept
    // here and put back after the search.
    const QString location = m_location;
    m_sets->clear();
    QStringList sets;
    const auto entering = [this](const QString& folder) {
        m_location = QDir::toNativeSeparators(folder);
        Tick();
    };
    if (!location.isEmpty()) {
        SearchAccountSets(location, DataFileExtension(), sets, entering);
    } else {
        // Each volume is searched on its own file system only; otherwise one mounted below another
        // would be walked twice.
        for (const QString& volume : SearchableVolumes())
            SearchAccountSets(volume, DataFileExtension(), sets, entering, true);
    }
    m_sets->addItems(sets);
    m_location = location;
    UpdateData(false);
    EnableControls(true);
    m_timer->stop();

    // The current account set and year, when the search found them.
    CSystemApp* app = AfxGetApp();
    if (!app || app->GetSession().GetFolder().isEmpty()) return;
    const QString folder = platform::io::NormalizePath(app->GetSession().GetFolder());
    for (int row = 0; row < m_sets->count(); ++row) {
        if (m_sets->item(row)->text().compare(folder, Qt::CaseInsensitive) != 0) continue;
        // This runs OnSetSelected, which fills m_years for the lookup below and puts the set's
        // folder in the location field.
        m_sets->setCurrentRow(row);
        const QList<QListWidgetItem*> years =
            m_years->findItems(QString::number(app->GetSession().GetYear()), Qt::MatchExactly);
        // The set stays selected with the year FillYears chose, and nothing is logged.
        if (years.isEmpty()) return;
        m_years->setCurrentItem(years.front());
        app->WriteLogEntry(kSearchLogCode, QStringLiteral("搜索账套"));
        return;
    }
}

void CAccountSetSearchDlg::FillYears() {
    m_years->clear();
    const QListWidgetItem* set = m_sets->currentItem();
    if (!set) return;
    m_years->addItems(AccountSetYears(set->text(), DataFileExtension()));
    // The years ascend, so the last row is the newest: of 2005, 2006 and 2007, 2007 is selected.
    if (m_years->count() > 0) m_years->setCurrentRow(m_years->count() - 1);
}

void CAccountSetSearchDlg::OnSetSelected() {
    FillYears();
    // With no current set, as after the list is emptied, the location keeps its text.
    if (const QListWidgetItem* set = m_sets->currentItem()) {
        m_location = set->text();
        UpdateData(false);
    }
}

void CAccountSetSearchDlg::OnBrowse() {
    UpdateData(true);
    CFolderBrowseDlg browser(m_location, this);
    if (browser.DoModal() != platform::app::IDOK) return;
    m_location = browser.GetFolder();
    UpdateData(false);
}

bool CAccountSetSearchDlg::ValidateData() {
    m_resultPath.clear();
    const QListWidgetItem* set = m_sets->currentItem();
    const QListWidgetItem* year = m_years->currentItem();
    // An item can be current without being selected, so both are asked for; on failure
    // m_resultPath stays empty.
    if (!set || !year || !set->isSelected() || !year->isSelected()) return false;
    // Gives, for example, "/data/firm/2007.kvd". The three texts go in by one arg call, so a "%2"
    // within a folder name is not taken for a placeholder.
    m_resultPath = QStringLiteral("%1/%2.%3").arg(set->text(), year->text(), DataFileExtension());
    return true;
}

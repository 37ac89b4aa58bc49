/*
 * Edits the title, two fonts, margins, paper and screen size of a printed list view, all held in
 * m_info. Opening loads m_info if there is a database, turns its numbers into text members and
 * shows them. ValidateData turns the texts back into numbers, checks them against each other, and
 * only then copies them to m_info and saves. Title and orientation reach m_info earlier, through
 * DoDataExchange, and the fonts through ChooseFont.
 */
#include "ui/CListViewPageSetupDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "ui/CFontStyleDlg.h"
#include "ui/CMaskedEdit.h"
#include "ui/IntegerField.h"
#include "ui/PaperSizes.h"

namespace {

// The smallest screen width and height a printed page may stand for, pixels.
constexpr int kSmallestScreen = 50;

}  // namespace

// The six number edits are plain line edits without a filter, so any text can be typed and
// ValidateData has to sort out what is no number.
CListViewPageSetupDlg::CListViewPageSetupDlg(QWidget* parent) : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));

    auto* title = ui::WithId(new CMaskedEdit(this), kTitleEdit);
    title->SetFilter(QStringLiteral("MDBSTRING"), 200, -1);
    auto* titleFont =
        ui::WithId(new QPushButton(QStringLiteral("&B.标题字体"), this), kTitleFontButton);
    auto* bodyFont =
        ui::WithId(new QPushButton(QStringLiteral("&W.正文字体"), this), kBodyFontButton);

    // The order left, top, right, bottom has to be the same in these names, in the edit ids and in
    // m_info.margins, as one index serves all three.
    const QString marginNames[4] = {QStringLiteral("左边距："), QStringLiteral("上边距："),
                                    QStringLiteral("右边距："), QStringLiteral("下边距：")};
    auto* margins = new QGroupBox(QStringLiteral("纸边距"), this);
    auto* marginGrid = new QGridLayout(margins);
    for (int i = 0; i < 4; ++i) {
        auto* margin = ui::WithId(new QLineEdit(margins), kFirstMarginEdit + i);
        marginGrid->addWidget(new QLabel(marginNames[i], margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(margin, i / 2, (i % 2) * 2 + 1);
    }

    auto* screen = new QGroupBox(QStringLiteral("屏幕尺寸"), this);
    auto* screenGrid = new QGridLayout(screen);
    screenGrid->addWidget(new QLabel(QStringLiteral("宽度："), screen), 0, 0);
    screenGrid->addWidget(ui::WithId(new QLineEdit(screen), kScreenWidthEdit), 0, 1);
    screenGrid->addWidget(new QLabel(QStringLiteral("高度："), screen), 0, 2);
    screenGrid->addWidget(ui::WithId(new QLineEdit(screen), kScreenHeightEdit), 0, 3);

    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    m_paperBox = ui::WithId(new QComboBox(paper), kPaperBox);
    m_paperBox->setEditable(true);
    m_paperBox->setInsertPolicy(QComboBox::NoInsert);
    m_paperBox->setCompleter(nullptr);  // a typed size is taken as typed, never completed
    auto* portrait =
        ui::WithId(new QRadioButton(QStringLiteral("纵向(正常)"), paper), kPortraitRadio);
    auto* landscape = ui::WithId(new QRadioButton(QStringLiteral("横向"), paper), kLandscapeRadio);
    auto* paperLayout = new QGridLayout(paper);
    paperLayout->addWidget(m_paperBox, 0, 0, 1, 2);
    paperLayout->addWidget(portrait, 1, 0);
    paperLayout->addWidget(landscape, 1, 1);

    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), platform::app::IDOK);
    auto* cancel =
        ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), platform::app::IDCANCEL);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("标题："), this), 0, 0);
    grid->addWidget(title, 0, 1);
    auto* fontButtons = new QHBoxLayout;
    fontButtons->addWidget(titleFont);
    fontButtons->addWidget(bodyFont);
    fontButtons->addStretch();
    grid->addLayout(fontButtons, 1, 0, 1, 2);
    grid->addWidget(margins, 2, 0, 1, 2);
    grid->addWidget(paper, 3, 0, 1, 2);
    grid->addWidget(screen, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // Both buttons share one handler, and the index tells it which font and colour of m_info to
    // change.
    connect(titleFont, &QPushButton::clicked, this,
            [this] { ChooseFont(ListViewPrintInfo::kTitleFont); });
    connect(bodyFont, &QPushButton::clicked, this,
            [this] { ChooseFont(ListViewPrintInfo::kBodyFont); });
}

bool CListViewPageSetupDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    if (m_database) {
        try {
            m_info.Load(*m_database);
        } catch (const platform::db::DbException& error) {
            platform::app::Message(error.Message(), QString(), platform::app::MB_OK,
                                   platform::app::MB_ICONSTOP);
        }
    }
    // The dialog shows the paper as listed.
    if (m_info.orientation == 1) std::swap(m_info.paperWidth, m_info.paperLength);
    m_paperBox->clear();
    m_paperBox->addItems(PaperEntries());
    m_paperText = PaperText(m_info.paperWidth, m_info.paperLength);
    // Positions 0 to 3 are the margins, 4 is the screen width and 5 the screen height.
    // DoDataExchange and ValidateData count on this layout.
    for (int i = 0; i < 4; ++i) m_numberTexts[i] = QString::number(m_info.margins[i]);
    m_numberTexts[4] = QString::number(m_info.screenWidth);
    m_numberTexts[5] = QString::number(m_info.screenHeight);
    UpdateData(false);
    return true;
}

void CListViewPageSetupDlg::DoDataExchange(bool save) {
    ExchangeText(save, kTitleEdit, m_info.title);
    // The number edits are reached by counting up from kFirstMarginEdit, so the screen width edit
    // needs the id four above it and the screen height edit the id five above it.
    for (int i = 0; i < kNumberCount; ++i)
        ExchangeText(save, kFirstMarginEdit + i, m_numberTexts[i]);
    ExchangeText(save, kPaperBox, m_paperText);
    // The two buttons are kept opposite: orientation 1 gives portrait 0 and landscape 1, other
    // values the reverse.
    int portrait = m_info.orientation == 1 ? 0 : 1;
    int landscape = 1 - portrait;
    ExchangeCheck(save, kPortraitRadio, portrait);
    ExchangeCheck(save, kLandscapeRadio, landscape);
    if (save) m_info.orientation = landscape ? 1 : 0;
}

bool CListViewPageSetupDlg::Refuse(const QString& text, int focusId) {
    platform::app::Message(text, QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    if (QWidget* control = GetDlgItem(focusId)) control->setFocus();
    return false;
}

// Parses everything into local variables first. A refusal therefore leaves the margins, paper and
// screen size in m_info as they were, whereas title and orientation have already been taken over
// by a saving DoDataExchange.
bool CListViewPageSetupDlg::ValidateData() {
    int numbers[kNumberCount] = {};
    for (int i = 0; i < kNumberCount; ++i) {
        // The focus goes to the edit whose text failed, as its id is the index counted from the
        // first margin.
        if (!ui::ReadIntegerField(m_numberTexts[i], numbers[i]))
            return Refuse(QStringLiteral("请键入一个整数。"), kFirstMarginEdit + i);
    }
    int width = 0;
    int length = 0;
    if (!ParsePaperText(m_paperText, width, length))
        return Refuse(QStringLiteral("未录入有效的纸张宽度！"), kPaperBox);
    const int* margins = numbers;
    using Info = ListViewPrintInfo;
    if (width < kSmallestPaper || length < kSmallestPaper)
        return Refuse(QStringLiteral("纸张太小！"), kPaperBox);
    // Equal is allowed: margins of 90 and 120 pass on a width of 210, while 90 and 121 are
    // refused.
    if (width < margins[Info::kLeft] + margins[Info::kRight])
        return Refuse(QStringLiteral("纸张宽度无法与纸边距匹配！"), kFirstMarginEdit + Info::kLeft);
    if (length < margins[Info::kTop] + margins[Info::kBottom])
        return Refuse(QStringLiteral("纸张长度无法与纸边距匹配！"), kFirstMarginEdit + Info::kTop);
    // Both values must be at least 50. The focus goes to the width edit whichever of the two is
    // too small.
    if (numbers[4] < kSmallestScreen || numbers[5] < kSmallestScreen)
        return Refuse(QStringLiteral("屏幕尺寸太小！"), kScreenWidthEdit);

    for (int i = 0; i < 4; ++i) m_info.margins[i] = margins[i];
    m_info.paperWidth = width;
    m_info.paperLength = length;
    m_info.screenWidth = numbers[4];
    m_info.screenHeight = numbers[5];
    if (!m_database) return true;
    try {
        m_info.Save(*m_database);
    } catch (const platform::db::DbException& error) {
        // The stored settings stay as they were; the user may try again or cancel.
        platform::app::Message(error.Message(), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        // The input passed the checks but is still reported as not accepted, because it was not
        // stored; m_info keeps the new values for the next try.
        return false;
    }
    return true;
}

// An index outside the fonts of m_info is ignored, since it would reach beyond the font and colour
// arrays. A confirmed choice goes into m_info directly and is stored with the next save.
void CListViewPageSetupDlg::ChooseFont(int font) {
    if (font < 0 || font >= ListViewPrintInfo::kFontCount) return;
    CFontStyleDlg dialog(m_info.fonts[font], m_info.colours[font], QString(), this);
    if (dialog.DoModal() != platform::app::IDOK) return;
    QString description;
    dialog.GetFontStyle(m_info.fonts[font], m_info.colours[font], description);
}

/*
 * Lets the user edit title, fonts, margins, paper and screen size for printing a list view, and
 * stores them when all checks pass. OnInitDialog loads m_info and turns its numbers into text,
 * DoDataExchange moves the texts to and from the controls, and ValidateData reads them back,
 * checks them and saves. The six numbers share one order in m_numberTexts: four margins, then
 * screen width and height. The font buttons work on m_info directly, so their choices are saved
 * along with the rest.
 */
#include "ui/print/CListViewPageSetupDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/input/NumberFields.h"
#include "ui/print/PageSetupControls.h"
#include "ui/print/PaperSizes.h"

namespace {

// The smallest screen width and height a printed page may stand for, pixels.
constexpr int kSmallestScreen = 50;

}  // namespace

CListViewPageSetupDlg::CListViewPageSetupDlg(QWidget* parent)
    : CPageSetupDlgBase(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));

    auto* title = ui::WithId(new CMaskedEdit(this), kTitleEdit);
    title->SetFilter(QStringLiteral("MDBSTRING"), 200, -1);
    auto* titleFont =
        ui::WithId(new QPushButton(QStringLiteral("&B.标题字体"), this), kTitleFontButton);
    auto* bodyFont =
        ui::WithId(new QPushButton(QStringLiteral("&W.正文字体"), this), kBodyFontButton);

    // Margins in tenths of a millimetre and the screen in pixels: whole numbers, read on OK.
    auto* margins = ui::NewMarginBox(this, kFirstMarginEdit, [](QWidget* group) {
        auto* margin = new QLineEdit(group);
        ui::MarkNumberField(margin, QStringLiteral("STRING DIGIT"), 4);
        return margin;
    });

    auto* screen = new QGroupBox(QStringLiteral("屏幕尺寸"), this);
    auto* screenGrid = new QGridLayout(screen);
    screenGrid->addWidget(new QLabel(QStringLiteral("宽度："), screen), 0, 0);
    // The edits go into grid columns 1 and 3, each to the right of its label in column 0 or 2.
    for (const int id : {kScreenWidthEdit, kScreenHeightEdit}) {
        auto* size = ui::WithId(new QLineEdit(screen), id);
        ui::MarkNumberField(size, QStringLiteral("STRING DIGIT"), 5);
        screenGrid->addWidget(size, 0, id == kScreenWidthEdit ? 1 : 3);
    }
    screenGrid->addWidget(new QLabel(QStringLiteral("高度："), screen), 0, 2);

    auto* paper = ui::NewPaperBox(this, kPaperBox, kPortraitRadio, kLandscapeRadio, m_paperBox);
    // Has to follow NewPaperBox, which sets m_paperBox.
    m_paperBox->setCompleter(nullptr);  // a typed size is taken as typed, never completed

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
    grid->addLayout(ui::NewConfirmButtons(this), 5, 0, 1, 2);

    connect(titleFont, &QPushButton::clicked, this,
            [this] { ChooseFont(ListViewPrintInfo::kTitleFont); });
    connect(bodyFont, &QPushButton::clicked, this,
            [this] { ChooseFont(ListViewPrintInfo::kBodyFont); });
}

bool CListViewPageSetupDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // The settings are loaded before the texts are made from them; UpdateData(false) then fills
    // the controls through DoDataExchange.
    m_paperText = ui::LoadPageSetup(m_info, m_database, m_paperBox);
    for (int i = 0; i < 4; ++i) m_numberTexts[i] = QString::number(m_info.margins[i]);
    m_numberTexts[4] = QString::number(m_info.screenWidth);
    m_numberTexts[5] = QString::number(m_info.screenHeight);
    UpdateData(false);
    return true;
}

void CListViewPageSetupDlg::DoDataExchange(bool save) {
    ExchangeText(save, kTitleEdit, m_info.title);
    // Counts control ids up from the first margin, so the two screen edits must be numbered
    // directly after the four margins, width before height.
    for (int i = 0; i < kNumberCount; ++i)
        ExchangeText(save, kFirstMarginEdit + i, m_numberTexts[i]);
    ExchangeText(save, kPaperBox, m_paperText);
    ExchangeOrientation(save, kPortraitRadio, kLandscapeRadio, m_info.orientation);
}

// Works on local numbers until every check has passed, so a refusal leaves the margins, paper and
// screen size in m_info as they were. Title and orientation are exchanged with m_info directly in
// DoDataExchange and don't wait for these checks.
bool CListViewPageSetupDlg::ValidateData() {
    int numbers[kNumberCount] = {};
    for (int i = 0; i < kNumberCount; ++i) {
        // Index and control id run in step, so the refusal points at the very edit that holds no
        // integer.
        if (!ui::ReadIntegerField(m_numberTexts[i], numbers[i]))
            return RefuseAt(kFirstMarginEdit + i, QStringLiteral("请键入一个整数。"));
    }
    int width = 0;
    int length = 0;
    if (!ReadPaper(m_paperText, kPaperBox, width, length)) return false;
    // The first four numbers are the margins; they are checked against the paper before being
    // copied to m_info.
    const int* margins = numbers;
    if (!CheckPaperFits(width, length, margins, kPaperBox, kFirstMarginEdit,
                        QStringLiteral("纸张太小！")))
        return false;
    // 50 pixels is accepted and 49 refused. The refusal goes to the width edit even if only the
    // height is too small.
    if (numbers[4] < kSmallestScreen || numbers[5] < kSmallestScreen)
        return RefuseAt(kScreenWidthEdit, QStringLiteral("屏幕尺寸太小！"));

    for (int i = 0; i < 4; ++i) m_info.margins[i] = margins[i];
    m_info.paperWidth = width;
    m_info.paperLength = length;
    m_info.screenWidth = numbers[4];
    m_info.screenHeight = numbers[5];
    // A refusal leaves the stored settings as they were; the user may try again or cancel.
    return ui::SavePageSetup(m_info, m_database);
}

// The index picks both the font and its colour, so the two arrays must keep the same order. An
// index out of range is ignored.
void CListViewPageSetupDlg::ChooseFont(int font) {
    if (font < 0 || font >= ListViewPrintInfo::kFontCount) return;
    ui::ChooseFontStyle(this, m_info.fonts[font], m_info.colours[font]);
}

/*
 * Lets the user edit how a list prints and stores the result once it has passed every check. The
 * constructor builds the controls, OnInitDialog loads the stored settings into m_info,
 * DoDataExchange moves values between the controls and the members, and ValidateData checks them
 * and saves m_info. Row heights and margins travel as text in m_numberTexts, row heights first, so
 * that a bad entry can be refused at its own edit. That array and the control ids share one order:
 * index i belongs to control kFirstRowHeightEdit + i, with the margins from index 4 on.
 */
#include "ui/print/CListPageSetupDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CMaskedTextEdit.h"
#include "ui/dialogs/IntegerField.h"
#include "ui/print/PageSetupControls.h"
#include "ui/print/PaperSizes.h"

namespace {

// Page head and page foot are kept with the system's line breaks; the edits show plain lines.
const QString kStoredLineBreak = QStringLiteral("\r\n");

// "A\r\nB" becomes "A\nB". StoredLines is the way back, and DoDataExchange must use the two as a
// pair.
QString ShownLines(const QString& stored) {
    return QString(stored).replace(kStoredLineBreak, QStringLiteral("\n"));
}

// Expects plain "\n" breaks: a text that already held "\r\n" would come out with "\r\r\n". The
// full pair has to be stored because CListPrintJob splits these texts at "\r\n" and would print a
// text with bare "\n" as a single line.
QString StoredLines(const QString& shown) {
    return QString(shown).replace(QStringLiteral("\n"), kStoredLineBreak);
}

}  // namespace

CListPageSetupDlg::CListPageSetupDlg(QWidget* parent) : CPageSetupDlgBase(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));

    auto* title = ui::WithId(new CMaskedEdit(this), kTitleEdit);
    title->SetFilter(QStringLiteral("MDBSTRING"), 200);
    auto* pageHead = ui::WithId(new CMaskedTextEdit(this), kPageHeadEdit);
    auto* pageFoot = ui::WithId(new CMaskedTextEdit(this), kPageFootEdit);
    for (CMaskedTextEdit* edit : {pageHead, pageFoot}) {
        edit->SetFilter(QStringLiteral("STRING NOT"), 200);
        // Tab moves on to the next control instead of typing a tab character into the text.
        edit->setTabChangesFocus(true);
        // Room for three lines of text: with a line spacing of 16 pixels the edit is 3 * 16 + 10 =
        // 58 pixels high.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 10);
    }

    const QString partNames[ListPrintInfo::kPartCount] = {
        QStringLiteral("标题"), QStringLiteral("页头"), QStringLiteral("页脚"),
        QStringLiteral("正文")};
    // The font button ids don't run in part order (body is 1016, page foot 1017), so they need a
    // table, while the row height edits are numbered in part order and are simply counted up.
    const int fontButtonIds[ListPrintInfo::kPartCount] = {kTitleFontButton, kPageHeadFontButton,
                                                          kPageFootFontButton, kBodyFontButton};
    auto* parts = new QGroupBox(QStringLiteral("行高与字体"), this);
    auto* partGrid = new QGridLayout(parts);
    for (int part = 0; part < ListPrintInfo::kPartCount; ++part) {
        auto* height = ui::WithId(new CMaskedEdit(parts), kFirstRowHeightEdit + part);
        height->SetFilter(QStringLiteral("STRING DIGIT"), 3);
        auto* font = ui::WithId(new QPushButton(partNames[part], parts), fontButtonIds[part]);
        partGrid->addWidget(new QLabel(partNames[part] + QStringLiteral("行高："), parts), part, 0);
        partGrid->addWidget(height, part, 1);
        partGrid->addWidget(font, part, 2);
        // The part is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(font, &QPushButton::clicked, this, [this, part] { ChooseFont(part); });
    }

    auto* margins = ui::NewMarginBox(this, kFirstMarginEdit, [](QWidget* group) {
        auto* margin = new CMaskedEdit(group);
        margin->SetFilter(QStringLiteral("STRING DIGIT"), 3);
        return margin;
    });
    // Sets m_paperBox, which has no initial value and is needed by OnInitDialog.
    auto* paper = ui::NewPaperBox(this, kPaperBox, kPortraitRadio, kLandscapeRadio, m_paperBox);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("标题："), this), 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("页头："), this), 1, 0, Qt::AlignTop);
    grid->addWidget(pageHead, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("页脚："), this), 2, 0, Qt::AlignTop);
    grid->addWidget(pageFoot, 2, 1);
    grid->addWidget(parts, 3, 0, 1, 2);
    grid->addWidget(margins, 4, 0, 1, 2);
    grid->addWidget(paper, 5, 0, 1, 2);
    grid->addLayout(ui::NewConfirmButtons(this), 6, 0, 1, 2);
}

bool CListPageSetupDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Loading comes first: the number texts below are made from the loaded m_info, and
    // UpdateData(false) then shows them.
    m_paperText = ui::LoadPageSetup(m_info, m_database, m_paperBox);
    for (int part = 0; part < ListPrintInfo::kPartCount; ++part)
        m_numberTexts[part] = QString::number(m_info.rowHeights[part]);
    for (int i = 0; i < 4; ++i)
        m_numberTexts[ListPrintInfo::kPartCount + i] = QString::number(m_info.margins[i]);
    UpdateData(false);
    return true;
}

// Page head and page foot pass through local copies because their shown form differs from the
// stored one. The copies are written back only on saving; the other values are exchanged with
// their members directly.
void CListPageSetupDlg::DoDataExchange(bool save) {
    QString pageHead = ShownLines(m_info.texts[ListPrintInfo::kPageHead]);
    QString pageFoot = ShownLines(m_info.texts[ListPrintInfo::kPageFoot]);
    ExchangeText(save, kTitleEdit, m_info.texts[ListPrintInfo::kTitle]);
    ExchangeText(save, kPageHeadEdit, pageHead);
    ExchangeText(save, kPageFootEdit, pageFoot);
    // One loop serves row heights and margins, as kFirstMarginEdit (1007) is kFirstRowHeightEdit
    // (1003) + 4. Renumbering either group would break this.
    for (int i = 0; i < kNumberCount; ++i)
        ExchangeText(save, kFirstRowHeightEdit + i, m_numberTexts[i]);
    ExchangeText(save, kPaperBox, m_paperText);
    ExchangeOrientation(save, kPortraitRadio, kLandscapeRadio, m_info.orientation);
    if (save) {
        m_info.texts[ListPrintInfo::kPageHead] = StoredLines(pageHead);
        m_info.texts[ListPrintInfo::kPageFoot] = StoredLines(pageFoot);
    }
}

// Reads all eight numbers before changing m_info, so a text that is no integer leaves the row
// heights and margins there untouched.
bool CListPageSetupDlg::ValidateData() {
    int numbers[kNumberCount] = {};
    for (int i = 0; i < kNumberCount; ++i) {
        if (!ui::ReadIntegerField(m_numberTexts[i], numbers[i]))
            return RefuseAt(kFirstRowHeightEdit + i, QStringLiteral("请键入一个整数。"),
                            platform::app::MB_ICONEXCLAMATION);
    }
    // Only the body row height is refused at 0; a title, page head or page foot height of 0
    // passes.
    if (numbers[ListPrintInfo::kBody] <= 0)
        return RefuseAt(kFirstRowHeightEdit + ListPrintInfo::kBody,
                        QStringLiteral("正文行高不能为0！"));
    for (int part = 0; part < ListPrintInfo::kPartCount; ++part)
        m_info.rowHeights[part] = numbers[part];
    // The margins must be in m_info before CheckPaperFits below, which is given them from there.
    for (int i = 0; i < 4; ++i) m_info.margins[i] = numbers[ListPrintInfo::kPartCount + i];

    int width = m_info.paperWidth;
    int length = m_info.paperLength;
    if (!ReadPaper(m_paperText, kPaperBox, width, length)) return false;
    m_info.paperWidth = width;
    m_info.paperLength = length;
    if (!CheckPaperFits(width, length, m_info.margins, kPaperBox, kFirstMarginEdit,
                        QStringLiteral("纸张太小！")))
        return false;

    // A refusal leaves the stored settings as they were; the user may try again or cancel.
    return ui::SavePageSetup(m_info, m_database);
}

// The choice goes into m_info and reaches the database only when ValidateData saves it. The range
// check matters because the method is public and the part indexes two arrays.
void CListPageSetupDlg::ChooseFont(int part) {
    if (part < 0 || part >= ListPrintInfo::kPartCount) return;
    ui::ChooseFontStyle(this, m_info.fonts[part], m_info.colours[part]);
}

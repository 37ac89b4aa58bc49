/*
 * Lets the user edit the title, page head and foot, row heights, fonts, margins and paper of a
 * printed list, with m_info holding the result. OnInitDialog loads m_info and turns its numbers
 * and paper into text members, DoDataExchange moves those texts to and from the controls, and
 * ValidateData parses them back, checks them and saves. Fonts and colours take a shorter way:
 * ChooseFont writes them straight into m_info. Without a database the dialog works on m_info
 * alone.
 */
#include "ui/CListPageSetupDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "ui/CFontStyleDlg.h"
#include "ui/CMaskedEdit.h"
#include "ui/CMaskedTextEdit.h"
#include "ui/PaperSizes.h"

namespace {

// Page head and page foot are kept with the system's line breaks; the edits show plain lines.
const QString kStoredLineBreak = QStringLiteral("\r\n");

// The copy is needed because replace() changes the string it is called on. A stored "A\r\nB" is
// shown as "A\nB".
QString ShownLines(const QString& stored) {
    return QString(stored).replace(kStoredLineBreak, QStringLiteral("\n"));
}

// Expects plain line breaks only: a "\r\n" already in the text would come out as "\r\r\n".
QString StoredLines(const QString& shown) {
    return QString(shown).replace(QStringLiteral("\n"), kStoredLineBreak);
}

// The integer of a field as the framework's integer exchange reads it: optional blanks, an
// optional sign, digits, optional blanks; anything else (also nothing) is no integer.
bool ReadInteger(const QString& text, int& value) {
    // toInt() clears ok for empty text, for "12a" and for a number beyond the int range, and value
    // is then 0.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

}  // namespace

// Builds the controls only; their contents come later from OnInitDialog. The ids given here are
// the ones the data exchange and Refuse use to reach a control, so they must stay in step with
// both.
CListPageSetupDlg::CListPageSetupDlg(QWidget* parent) : CQvDlg(kTemplateId, parent) {
    setWindowTitle(QStringLiteral("列表视图打印页面设置"));

    auto* title = ui::WithId(new CMaskedEdit(this), kTitleEdit);
    title->SetFilter(QStringLiteral("MDBSTRING"), 200);
    auto* pageHead = ui::WithId(new CMaskedTextEdit(this), kPageHeadEdit);
    auto* pageFoot = ui::WithId(new CMaskedTextEdit(this), kPageFootEdit);
    for (CMaskedTextEdit* edit : {pageHead, pageFoot}) {
        edit->SetFilter(QStringLiteral("STRING NOT"), 200);
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 10);
    }

    const QString partNames[ListPrintInfo::kPartCount] = {
        QStringLiteral("标题"), QStringLiteral("页头"), QStringLiteral("页脚"),
        QStringLiteral("正文")};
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
        // The part number is copied into the lambda, as the loop variable is gone by the time the
        // button is clicked.
        connect(font, &QPushButton::clicked, this, [this, part] { ChooseFont(part); });
    }

    const QString marginNames[4] = {QStringLiteral("左边距："), QStringLiteral("上边距："),
                                    QStringLiteral("右边距："), QStringLiteral("下边距：")};
    auto* margins = new QGroupBox(QStringLiteral("纸边距"), this);
    auto* marginGrid = new QGridLayout(margins);
    for (int i = 0; i < 4; ++i) {
        auto* margin = ui::WithId(new CMaskedEdit(margins), kFirstMarginEdit + i);
        margin->SetFilter(QStringLiteral("STRING DIGIT"), 3);
        // Two pairs of name and edit stand in each row: margin 2 goes to row 1, columns 0 and 1,
        // and margin 3 to row 1, columns 2 and 3.
        marginGrid->addWidget(new QLabel(marginNames[i], margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(margin, i / 2, (i % 2) * 2 + 1);
    }

    auto* paper = new QGroupBox(QStringLiteral("纸张"), this);
    m_paperBox = ui::WithId(new QComboBox(paper), kPaperBox);
    m_paperBox->setEditable(true);
    m_paperBox->setInsertPolicy(QComboBox::NoInsert);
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
    grid->addWidget(new QLabel(QStringLiteral("页头："), this), 1, 0, Qt::AlignTop);
    grid->addWidget(pageHead, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("页脚："), this), 2, 0, Qt::AlignTop);
    grid->addWidget(pageFoot, 2, 1);
    grid->addWidget(parts, 3, 0, 1, 2);
    grid->addWidget(margins, 4, 0, 1, 2);
    grid->addWidget(paper, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
}

bool CListPageSetupDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    if (m_database) {
        try {
            // A failed load is reported and the dialog still opens, with whatever m_info holds at
            // that point.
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
    // The row heights fill the first kPartCount texts and the four margins the ones after them;
    // ValidateData reads them back by the same positions.
    for (int part = 0; part < ListPrintInfo::kPartCount; ++part)
        m_numberTexts[part] = QString::number(m_info.rowHeights[part]);
    for (int i = 0; i < 4; ++i)
        m_numberTexts[ListPrintInfo::kPartCount + i] = QString::number(m_info.margins[i]);
    UpdateData(false);
    return true;
}

// Runs both ways: with save false the members go to the controls, with save true the controls go
// to the members. Page head and foot pass through local copies because their line breaks differ on
// the two sides.
void CListPageSetupDlg::DoDataExchange(bool save) {
    QString pageHead = ShownLines(m_info.texts[ListPrintInfo::kPageHead]);
    QString pageFoot = ShownLines(m_info.texts[ListPrintInfo::kPageFoot]);
    ExchangeText(save, kTitleEdit, m_info.texts[ListPrintInfo::kTitle]);
    ExchangeText(save, kPageHeadEdit, pageHead);
    ExchangeText(save, kPageFootEdit, pageFoot);
    // One loop serves row heights and margins, so the margin ids must follow directly on the row
    // height ids: index kPartCount is the left margin's edit.
    for (int i = 0; i < kNumberCount; ++i)
        ExchangeText(save, kFirstRowHeightEdit + i, m_numberTexts[i]);
    ExchangeText(save, kPaperBox, m_paperText);
    // Any orientation other than 1 counts as portrait. On saving, only the landscape button
    // decides.
    int portrait = m_info.orientation == 1 ? 0 : 1;
    int landscape = 1 - portrait;
    ExchangeCheck(save, kPortraitRadio, portrait);
    ExchangeCheck(save, kLandscapeRadio, landscape);
    if (save) {
        m_info.texts[ListPrintInfo::kPageHead] = StoredLines(pageHead);
        m_info.texts[ListPrintInfo::kPageFoot] = StoredLines(pageFoot);
        m_info.orientation = landscape ? 1 : 0;
    }
}

// The result is false every time, so that a check can report, set the focus and end ValidateData
// in one return statement.
bool CListPageSetupDlg::Refuse(const QString& text, int focusId, int icon) {
    platform::app::Message(text, QString(), platform::app::MB_OK, icon);
    if (QWidget* control = GetDlgItem(focusId)) control->setFocus();
    return false;
}

// Works on the text members, so the controls must have been read into them first. The checks run
// in order and the first one that fails ends the method; the database is written only after all
// have passed.
bool CListPageSetupDlg::ValidateData() {
    int numbers[kNumberCount] = {};
    for (int i = 0; i < kNumberCount; ++i) {
        if (!ReadInteger(m_numberTexts[i], numbers[i]))
            return Refuse(QStringLiteral("请键入一个整数。"), kFirstRowHeightEdit + i,
                          platform::app::MB_ICONEXCLAMATION);
    }
    // Zero is refused for the body only; title, page head and page foot may have a row height of
    // 0.
    if (numbers[ListPrintInfo::kBody] <= 0)
        return Refuse(QStringLiteral("正文行高不能为0！"),
                      kFirstRowHeightEdit + ListPrintInfo::kBody);
    for (int part = 0; part < ListPrintInfo::kPartCount; ++part)
        m_info.rowHeights[part] = numbers[part];
    for (int i = 0; i < 4; ++i) m_info.margins[i] = numbers[ListPrintInfo::kPartCount + i];

    // The parser gets local copies, so paper text it rejects leaves the paper in m_info as it was.
    int width = m_info.paperWidth;
    int length = m_info.paperLength;
    if (!ParsePaperText(m_paperText, width, length))
        return Refuse(QStringLiteral("未录入有效的纸张宽度！"), kPaperBox);
    m_info.paperWidth = width;
    m_info.paperLength = length;
    const int* margins = m_info.margins;
    if (width < kSmallestPaper || length < kSmallestPaper)
        return Refuse(QStringLiteral("纸张术小！"), kPaperBox);
    // Margins that use up the whole paper still pass: 100 and 110 fit a width of 210, but not one
    // of 209.
    if (width < margins[ListPrintInfo::kLeft] + margins[ListPrintInfo::kRight])
        return Refuse(QStringLiteral("纸张宽度无法与纸边距匹配！"),
                      kFirstMarginEdit + ListPrintInfo::kLeft);
    if (length < margins[ListPrintInfo::kTop] + margins[ListPrintInfo::kBottom])
        return Refuse(QStringLiteral("纸张长度无法与纸边距匹配！"),
                      kFirstMarginEdit + ListPrintInfo::kTop);

    if (!m_database) return true;
    try {
        m_info.Save(*m_database);
    } catch (const platform::db::DbException& error) {
        // The stored settings stay as they were; the user may try again or cancel.
        platform::app::Message(error.Message(), QString(), platform::app::MB_OK,
                               platform::app::MB_ICONSTOP);
        return false;
    }
    return true;
}

// The choice changes m_info at once but reaches the database only with the save in ValidateData.
// Cancelling the font dialog skips the step that takes over font and colour.
void CListPageSetupDlg::ChooseFont(int part) {
    if (part < 0 || part >= ListPrintInfo::kPartCount) return;
    CFontStyleDlg dialog(m_info.fonts[part], m_info.colours[part], QString(), this);
    if (dialog.DoModal() != platform::app::IDOK) return;
    QString description;
    dialog.GetFontStyle(m_info.fonts[part], m_info.colours[part], description);
}

/*
 * Builds the shared parts of the page-setup dialogs and runs their small steps. The New functions
 * create Qt controls under the given parent, with control ids supplied by the dialog or by the
 * message constants. The rest opens the font dialog, shows engine errors and fills the paper box;
 * the load and store templates in the header rely on those last two.
 */
#include "ui/print/PageSetupControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/app/Message.h"
#include "platform/db/EngineErrorText.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/input/NumberFields.h"
#include "ui/print/CFontStyleDlg.h"
#include "ui/print/PaperSizes.h"

namespace ui {

QGroupBox* NewMarginBox(QWidget* parent, int firstEditId,
                        const std::function<QLineEdit*(QWidget*)>& newEdit) {
    const QString marginNames[4] = {QStringLiteral("左边距："), QStringLiteral("上边距："),
                                    QStringLiteral("右边距："), QStringLiteral("下边距：")};
    auto* margins = new QGroupBox(QStringLiteral("纸边距"), parent);
    auto* marginGrid = new QGridLayout(margins);
    for (int i = 0; i < 4; ++i) {
        // Ids run on from firstEditId in the order of marginNames, so a dialog must reserve four
        // consecutive ids.
        QLineEdit* margin = WithId(newEdit(margins), firstEditId + i);
        // Two label and edit pairs per row: i = 2 gives row 1 with columns 0 and 1, i = 3 gives
        // row 1 with columns 2 and 3.
        marginGrid->addWidget(new QLabel(marginNames[i], margins), i / 2, (i % 2) * 2);
        marginGrid->addWidget(margin, i / 2, (i % 2) * 2 + 1);
    }
    return margins;
}

QGroupBox* NewPaperBox(QWidget* parent, int paperBoxId, int portraitId, int landscapeId,
                       QComboBox*& paperBox) {
    auto* paper = new QGroupBox(QStringLiteral("纸张"), parent);
    paperBox = WithId(new QComboBox(paper), paperBoxId);
    paperBox->setEditable(true);
    MarkPaperField(paperBox);  // the paper text's leading numbers are its size
    // A typed size stays in the edit line and is not added to the list on Enter, so the list keeps
    // to the known sizes.
    paperBox->setInsertPolicy(QComboBox::NoInsert);
    auto* portrait = WithId(new QRadioButton(QStringLiteral("纵向(正常)"), paper), portraitId);
    auto* landscape = WithId(new QRadioButton(QStringLiteral("横向"), paper), landscapeId);
    auto* paperLayout = new QGridLayout(paper);
    paperLayout->addWidget(paperBox, 0, 0, 1, 2);
    paperLayout->addWidget(portrait, 1, 0);
    paperLayout->addWidget(landscape, 1, 1);
    return paper;
}

QHBoxLayout* NewConfirmButtons(QWidget* dialog) {
    auto* ok = WithId(new QPushButton(QStringLiteral("&S.确认"), dialog), platform::app::IDOK);
    auto* cancel =
        WithId(new QPushButton(QStringLiteral("&X.取消"), dialog), platform::app::IDCANCEL);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    return buttons;
}

// The dialog is given the current font and colour, and the results are fetched after IDOK, so a
// cancelled choice leaves the caller's values alone. The description is fetched because
// GetFontStyle takes it, then dropped.
void ChooseFontStyle(QWidget* parent, LogFont& font, int& colour) {
    CFontStyleDlg dialog(font, colour, QString(), parent);
    if (dialog.DoModal() != platform::app::IDOK) return;
    QString description;
    dialog.GetFontStyle(font, colour, description);
}

void ShowEngineError(const platform::db::DbException& error) {
    platform::app::Message(platform::db::EngineErrorText(error), QString(), platform::app::MB_OK,
                           platform::app::MB_ICONSTOP);
}

// Clearing first keeps a second fill from doubling the entries. The text for the given size is
// returned, not set here, so the caller has to show it.
QString FillPaperBox(QComboBox* paperBox, int width, int length) {
    paperBox->clear();
    paperBox->addItems(PaperEntries());
    return PaperText(width, length);
}

}  // namespace ui

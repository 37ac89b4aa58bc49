/*
 * Edits one print field and stores it as a row of the form in SysCsTab. OnInitDialog fills the
 * item from the database or from defaults, copies it into the text buffers and shows them through
 * UpdateData. On OK, ValidateData builds a fresh item from the buffers and controls, checks its
 * number and hands it to WriteItem. m_fieldNo keeps the number the field was opened with, so a
 * renumbered field still finds its old row, and m_item changes after a successful write.
 */
#include "ui/print/CPrintFieldDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "core/text/IntegerText.h"
#include "core/text/ScanInt.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/Transaction.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

// Indexed by the Text enum, as are m_edits, m_texts and the label table in the constructor, so a
// new edit needs the same position in each of them.
constexpr int kFieldEditIds[] = {CPrintFieldDlg::kNumberEdit,    CPrintFieldDlg::kNameEdit,
                                 CPrintFieldDlg::kXEdit,         CPrintFieldDlg::kYEdit,
                                 CPrintFieldDlg::kHeightEdit,    CPrintFieldDlg::kWeightEdit,
                                 CPrintFieldDlg::kPrintWidthEdit};

// Reads the text as "%d"; a text without a number leaves the value.
void ScanInto(const QString& text, int& value) {
    // The UTF-8 bytes stay in a local because the string_view passed to ScanInt points into them.
    const QByteArray bytes = text.toUtf8();
    std::size_t pos = 0;
    ScanInt(std::string_view(bytes.constData(), size_t(bytes.size())), pos, 0, value);
}

}  // namespace

const QStringList& CPrintFieldDlg::Faces() {
    static const QStringList faces = {QStringLiteral("宋体"), QStringLiteral("黑体"),
                                      QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋_GB2312")};
    return faces;
}

CPrintFieldDlg::CPrintFieldDlg(platform::db::Database* database, int formNo, int fieldNo,
                               bool newField, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_newField(newField),
      m_formNo(formNo),
      m_fieldNo(fieldNo),
      m_database(database) {
    // Rows follow the Text enum and also give the grid row; the face box and the check boxes come
    // below them, from row kTextCount on.
    const struct {
        const char16_t* label;
        const char* filter;
        int first;
        int second;
    } edits[kTextCount] = {
        {u"序号：", "NUMBER 1", 4, 0},     {u"字域名称：", "MDBSTRING", 50, -1},
        {u"X坐标：", "NUMBER 1", 5, 0},    {u"Y坐标：", "NUMBER 1", 5, 0},
        {u"字高：", "NUMBER 1", 4, 0},     {u"字粗：", "NUMBER 100 900", 3, 0},
        {u"打印宽度：", "NUMBER 0", 3, 0},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < kTextCount; ++i) {
        m_edits[i] = ui::WithId(new CMaskedEdit(this), kFieldEditIds[i]);
        m_edits[i]->SetFilter(QLatin1String(edits[i].filter), edits[i].first, edits[i].second);
        grid->addWidget(new QLabel(QString::fromUtf16(edits[i].label), this), i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    m_faceBox = ui::WithId(new QComboBox(this), kFaceBox);
    m_italic = ui::WithId(new QCheckBox(QStringLiteral("斜体"), this), kItalicCheck);
    m_underline = ui::WithId(new QCheckBox(QStringLiteral("下划线"), this), kUnderlineCheck);
    grid->addWidget(new QLabel(QStringLiteral("字样："), this), kTextCount, 0);
    grid->addWidget(m_faceBox, kTextCount, 1);
    grid->addWidget(m_italic, kTextCount + 1, 1);
    grid->addWidget(m_underline, kTextCount + 2, 1);

    auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// One above the form's highest number, raised to the first user number. A form whose highest field
// is 12 gives 13 and so proposes 1000, while a highest of 1004 proposes 1005. With no rows or no
// database the result is 1, which also becomes 1000.
int CPrintFieldDlg::ProposedNumber() const {
    const int next =
        m_database
            ? QuerySingleLong(*m_database,
                              QStringLiteral("Select iif(Count(*)>0,Max(CsN),0) From SysCsTab "
                                             "Where Cs=%1")
                                  .arg(m_formNo)) +
                  1
            : 1;
    return std::max(next, PrintFieldItem::kFirstUserField);
}

bool CPrintFieldDlg::OnInitDialog() {
    CPosMemoryDlg::OnInitDialog();
    if (m_newField) {
        setWindowTitle(QStringLiteral("增加打印字域"));
        m_item.Reset();
        m_item.number = ProposedNumber();
    } else {
        setWindowTitle(QStringLiteral("修改打印字域属性"));
        // Anything but exactly one row read counts as a missing field, and the controls are then
        // left unfilled because the dialog is about to close.
        if (m_item.Read(m_formNo, m_fieldNo, m_database) != 1) {
            platform::app::Message(QStringLiteral("该字域不存在！"));
            // Closed once the showing has finished, as a dialog that refuses to open.
            QMetaObject::invokeMethod(
                this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
            return false;
        }
    }

    m_faceBox->clear();
    m_faceBox->addItems(Faces());
    // A face outside the offered list gives index -1 and leaves the box without a selection;
    // ValidateData then stores 宋体.
    m_faceBox->setCurrentIndex(int(Faces().indexOf(m_item.faceName)));
    m_texts[kNumber] = QString::number(m_item.number);
    m_texts[kName] = m_item.name;
    m_texts[kX] = QString::number(m_item.x);
    m_texts[kY] = QString::number(m_item.y);
    m_texts[kHeight] = QString::number(m_item.fontHeight);
    m_texts[kWeight] = QString::number(m_item.weight);
    m_texts[kPrintWidth] = QString::number(m_item.printWidth);
    m_italic->setChecked(m_item.italic != 0);
    m_underline->setChecked(m_item.underline != 0);
    // Pushes m_texts into the edits, so it has to follow the assignments above.
    UpdateData(false);

    // A new field is proposed at least 1000, so this locks number and name just for existing
    // fields below that. Focus then moves to x, the first edit that can still be changed.
    const bool systemField = m_item.number < PrintFieldItem::kFirstUserField;
    m_edits[kNumber]->setReadOnly(systemField);
    m_edits[kName]->setReadOnly(systemField);
    if (systemField) m_edits[kX]->setFocus();
    return true;
}

// Carries the seven edits alone. The face box and the check boxes are set in OnInitDialog and read
// in ValidateData directly.
void CPrintFieldDlg::DoDataExchange(bool save) {
    for (int i = 0; i < kTextCount; ++i) ExchangeText(save, kFieldEditIds[i], m_texts[i]);
}

// Relies on m_texts having been filled from the edits. The checks run from the cheap range test to
// the database lookup, and the write comes last, so a refusal leaves the stored row and m_item
// untouched.
bool CPrintFieldDlg::ValidateData() {
    PrintFieldItem item;
    ScanInto(m_texts[kNumber], item.number);
    ScanInto(m_texts[kX], item.x);
    ScanInto(m_texts[kY], item.y);
    ScanInto(m_texts[kHeight], item.fontHeight);
    ScanInto(m_texts[kWeight], item.weight);
    item.name = m_texts[kName];
    item.printWidth = TextToInt(m_texts[kPrintWidth]);
    item.faceName =
        m_faceBox->currentIndex() >= 0 ? m_faceBox->currentText() : QStringLiteral("宋体");
    item.italic = m_italic->isChecked() ? 1 : 0;
    item.underline = m_underline->isChecked() ? 1 : 0;

    if (m_newField && item.number < PrintFieldItem::kFirstUserField)
        return RefuseAt(m_edits[kNumber], QStringLiteral("用户自定义字域的序号应不小于1000！"), 0);
    // An existing field that keeps its number skips the lookup, since its own row would be counted
    // as a duplicate. Opened as 1003 and left at 1003 it passes; changed to 1005 it is refused if
    // the form already has a 1005.
    if ((m_newField || item.number != m_fieldNo) && m_database &&
        QuerySingleLong(*m_database,
                        QStringLiteral("Select Count(*) From SysCsTab Where Cs=%1 And CsN=%2")
                            .arg(m_formNo)
                            .arg(item.number)) > 0)
        return RefuseAt(m_edits[kNumber], QStringLiteral("字域序号重复！"), 0);
    if (!WriteItem(item)) return false;
    // Taken over after the write succeeded, because callers use GetItem().number to select the row
    // again.
    m_item = item;
    return true;
}

// Without a database there is nothing to write and the dialog may close as accepted. A database
// error is shown here and returned as false, which keeps the dialog open with the user's input.
bool CPrintFieldDlg::WriteItem(const PrintFieldItem& item) {
    if (!m_database) return true;
    try {
        platform::db::Transaction transaction(*m_database);
        // Deletes under the number the field was opened with, not the one in the item, so changing
        // 1003 to 1005 moves the row instead of leaving both.
        if (!m_newField) CParamRow().DeleteParam(m_formNo, m_fieldNo, m_database);
        item.Write(m_formNo, m_database);
        transaction.Commit();
    } catch (const platform::db::DbException& error) {
        platform::app::Message(platform::db::EngineErrorText(error), QString(),
                               platform::app::MB_OK, platform::app::MB_ICONSTOP);
        return false;
    }
    return true;
}

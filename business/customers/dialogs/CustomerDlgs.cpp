/*
 * Lets the user browse, edit, delete, copy and move the customers and customer groups of one type
 * at a time, and edits a single record in a second dialog. The browser shows the children of the
 * current code; type and current code together select the rows, and note captions, columns and
 * rows are reloaded when the type changes. EditItem opens the edit dialog, which loads the record,
 * writes it in ValidateData and hands back the stored code and its window position. For a paste,
 * ReadClipboardRows must run before CheckCutTarget and CopyItem, since it sets the source type
 * they use.
 */
#include "business/customers/dialogs/CustomerDlgs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "business/BusinessCommands.h"
#include "core/catalog/CatalogCodeField.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/ParamRow.h"
#include "core/text/TextArray.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/Messages.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogListCtrl.h"
#include "ui/lists/CatalogRows.h"
#include "ui/lists/ClipboardRows.h"
#include "ui/lists/ListMenus.h"

using namespace ui;
using platform::app::IDOK;

namespace {

constexpr int kCustomerLogModule = 8;
constexpr int kCustomerLogOperation = 0;
// Marks a dialog position that has not been remembered yet; OnInitDialog tests only x against it.
constexpr int kUnset = -1000;

QPushButton* CustomerButton(QWidget* parent, int id, const QString& text) {
    return WithId(new QPushButton(text, parent), id);
}

void Log(const QString& note) {
    WriteLogRow(kCustomerLogModule, kCustomerLogOperation, note);
}

}  // namespace

// --- The browser -------------------------------------------------------------------------------

CCustomerListDlg::CCustomerListDlg(platform::db::Database* database, int chooseMode, int type,
                                   const QString& startCode, QWidget* parent)
    : CCatalogDlg(kTemplateId, kListId, database, chooseMode, parent),
      m_nType(type >= 0 && type < 4 ? type : 0),
      m_typeBox(WithId(new QComboBox(this), kTypeId)),
      m_parentText(WithId(new QLabel(this), kParentTextId)),
      m_closeButton(CustomerButton(this, 2, QStringLiteral("&X.关闭"))) {
    setWindowTitle(QStringLiteral("往来客户目录..."));
    m_sItemName = QStringLiteral("客户");
    SetCurrentCode(startCode);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("客户类型："), this));
    top->addWidget(m_typeBox);
    top->addWidget(m_parentText, 1);
    LayOutBrowser(top, QSize(560, 300),
                  {{1, QStringLiteral("&O.打开")},
                   {kOpenAllId, QStringLiteral("打开全部")},
                   {kDownId, QStringLiteral("&I.进子目")},
                   {kAddGroupId, QStringLiteral("&Z.增类组")},
                   {kAddCustomerId, QStringLiteral("&N.增客户")},
                   {kModifyId, QStringLiteral("&M.修改")},
                   {kDeleteId, QStringLiteral("&D.删除")}},
                  m_closeButton);
    // The box index is the customer type itself, so the texts must stay in type order.
    m_typeBox->addItems(CustomerTypeTexts());
    for (QPoint& point : m_editPositions) point = QPoint(kUnset, kUnset);

    // `activated` is sent only for a choice by the user, so the setCurrentIndex calls in
    // AfterInitList and ChangeType do not come back here.
    connect(m_typeBox, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { ChangeType(index); });
    ForwardClicksToList({{kDownId, ID_LIST_DOWN},
                         {kAddGroupId, business::ID_ADD_CUSTOMER_GROUP},
                         {kAddCustomerId, ID_LIST_NEW},
                         {kModifyId, ID_LIST_MODIFY},
                         {kDeleteId, ID_LIST_DELETE}});
    connect(GetDlgItemAs<QPushButton>(kOpenAllId), &QPushButton::clicked, this, [this] {
        // Choosing everything is possible only from mode 2 on. It ends the dialog with IDOK and an
        // empty current code.
        if (GetChooseMode() < 2) return;
        SetCurrentCode(QString());
        EndDialog(IDOK);
    });
    // Both add commands end in the same NewItems run; the flag passed here decides whether a group
    // or a customer is made.
    GetList().ListCommands().On(business::ID_ADD_CUSTOMER_GROUP, [this] { AddItems(true); });
    GetList().ListCommands().On(ID_LIST_NEW, [this] { AddItems(false); });
}

bool CCustomerListDlg::HasEditRight() const {
    return HasModuleRight(8, QStringLiteral("01"));
}

void CCustomerListDlg::LoadNoteCaptions() {
    m_noteCaptions.clear();
    CTextArray captions;
    // Each type has its own caption list, numbered from 20: type 1 reads list 21. Captions beyond
    // the ten note columns are ignored.
    CParamRow(GetDatabase()).GetValueList(m_nType + 20, captions);
    for (int i = 0; i < captions.GetSize() && i < CFrd::kNoteCount; ++i)
        m_noteCaptions << captions[i];
}

void CCustomerListDlg::AfterInitList() {
    SetDefaultId(1);
    m_typeBox->setCurrentIndex(m_nType);
    // The type can be changed only while browsing in mode 0; a caller that asks for a choice gets
    // it from the type it passed.
    m_typeBox->setEnabled(GetChooseMode() == 0);
    GetDlgItem(kOpenAllId)->setEnabled(GetChooseMode() >= 2);
    UpdateButtons();
}

void CCustomerListDlg::UpdateButtons() {
    for (int id : {kAddGroupId, kAddCustomerId, kModifyId, kDeleteId})
        GetDlgItem(id)->setEnabled(HasEditRight());
    // The caption follows OnCancel, which goes up one level inside a group and closes only at the
    // top.
    m_closeButton->setText(GetCurrentCode().isEmpty() ? QStringLiteral("&X.关闭")
                                                      : QStringLiteral("&X.后退"));
}

void CCustomerListDlg::ChangeType(int type) {
    if (type < 0 || type > 3 || type == m_nType) return;
    // Must be stored before m_nType changes. Each type keeps its own place: leaving type 0 in
    // group "102" and coming back later opens "102" again.
    m_rememberedCodes[m_nType] = GetCurrentCode();
    m_nType = type;
    m_typeBox->setCurrentIndex(type);
    // The columns depend on the type through the note captions, so they are rebuilt before the
    // rows are filled in.
    GetList().DeleteAllColumns();
    InitColumns();
    SetCurrentCode(m_rememberedCodes[type]);
    RefillList();
    if (GetList().GetItemCount() > 0) {
        GetList().SetItemSelected(0, true);
        GetList().SetItemFocused(0, true);
    }
}

void CCustomerListDlg::AddItems(bool group) {
    // EditItem reads this flag for a new item. It is reset afterwards so that an add started in
    // another way makes a customer.
    m_bAddGroup = group;
    NewItems();
    m_bAddGroup = false;
}

bool CCustomerListDlg::IsCommandAllowed(int id) {
    switch (id) {
        case ID_LIST_NEW:
        case business::ID_ADD_CUSTOMER_GROUP:
        case ID_LIST_MODIFY:
        case ID_LIST_DELETE:
        case ID_EDIT_CUT:
        case ID_EDIT_PASTE:
            return HasEditRight();
        case ID_LIST_OPEN:
            return GetList().GetSelectedCount() == 1;
        default:
            return true;
    }
}

bool CCustomerListDlg::IsCommandSupported(int id) {
    return IsCommandAllowed(id);
}

void CCustomerListDlg::InitColumns() {
    // Must come first: the captions decide how many columns are made here and how many notes
    // FillList adds.
    LoadNoteCaptions();
    QStringList names{QStringLiteral("客户代码"), QStringLiteral("客户名称"),
                      QStringLiteral("属性")};
    QList<int> widths{100, m_nType < 2 ? 200 : 330, 50};
    // The comma operator keeps both appends in the loop body, so names and widths stay equally
    // long.
    for (const QString& caption : m_noteCaptions) names << caption, widths << 100;
    GetList().InsertColumns(names, widths);
}

void CCustomerListDlg::FillList() {
    CQvDataArray rows;
    CFrd(TypeText(), GetCurrentCode()).LoadAll(Db(), rows, CQvData::kWhereChildren);
    CFrd row;  // the array holds base records: its accessors read a copy
    for (int i = 0; i < rows.GetSize(); ++i) {
        row.Copy(rows[i]);
        QStringList texts{row.Code(), row.Name(),
                          row.IsCustomer() ? QStringLiteral("客户") : QStringLiteral("类组")};
        // Groups have no note cells, so their rows end after the third column.
        if (row.IsCustomer())
            for (int n = 0; n < m_noteCaptions.size(); ++n) texts << row.Note(n);
        // The last argument is the position in GetItemIcons: 0 for a customer, 1 for a group.
        GetList().AppendRow(texts, row.IsCustomer() ? 0 : 1);
    }
    QString parent;
    if (!GetCurrentCode().isEmpty()) {
        CFrd group(TypeText(), GetCurrentCode());
        group.LoadFirst(Db(), CQvData::kWhereKey, false);
        parent = GetCurrentCode() + QStringLiteral("：") + group.Name();
    }
    m_parentText->setText(parent);
    // Entering or leaving a group changes the current code, and with it the caption of the close
    // button.
    UpdateButtons();
}

void CCustomerListDlg::CustomizeListMenu(QMenu& menu) {
    if (QAction* add = FindMenuCommand(menu, ID_LIST_NEW))
        add->setText(QStringLiteral("增客户(&N)\tCtrl+N"));
    InsertMenuCommand(menu, ID_LIST_OPEN, business::ID_ADD_CUSTOMER_GROUP,
                      QStringLiteral("增类组"));
}

void CCustomerListDlg::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds = {651, 600};
}

unsigned CCustomerListDlg::GetClipboardFormat() {
    return kClipboardFormat;
}

bool CCustomerListDlg::CodeExists(const QString& code) {
    return CFrd(TypeText(), code).LoadFirst(Db(), CQvData::kWhereKey, false) > 0;
}

bool CCustomerListDlg::IsReferenced(const QString& code) {
    return CFrd(TypeText(), code).IsReferenced(Db());
}

bool CCustomerListDlg::IsLowestLevel(const QString& code) {
    CQvDataArray rows;
    // The subtree includes the code itself, so exactly one row means nothing lies below. A code
    // that does not exist gives 0 rows and therefore false.
    return CFrd(TypeText(), code).LoadAll(Db(), rows, CQvData::kWhereSubtree) == 1;
}

// Decided by the kind of record, not by counting children: an empty group answers true, and a
// customer or an unknown code false.
bool CCustomerListDlg::HasLowerLevel(const QString& code) {
    CFrd row(TypeText(), code);
    return row.LoadFirst(Db(), CQvData::kWhereKey, false) > 0 && !row.IsCustomer();
}

bool CCustomerListDlg::EditItem(QString& code, bool isNew) {
    if (!HasEditRight()) return false;
    // For a new item the kind comes from the flag AddItems sets; for an existing one the stored
    // record decides, whatever the flag says.
    bool customer = !m_bAddGroup;
    if (!isNew) {
        CFrd row(TypeText(), code);
        if (row.LoadFirst(Db(), CQvData::kWhereKey, false) == 0) return false;
        customer = row.IsCustomer();
    } else if (code.isEmpty()) {
        // An empty code asks for a proposal, the next free child of the group being shown.
        code = CFrd(TypeText(), GetCurrentCode()).GetNextChildCode(Db());
    }
    CCustomerEditDlg edit(GetDatabase(), m_nType, GetCurrentCode(), code, isNew, customer,
                          customer ? m_noteCaptions : QStringList(), this);
    // Slot 0 is shared by the groups of all types, and customers use 1 plus their type, so type 2
    // uses slot 3. Customer dialogs differ in height with their captions, groups have no notes.
    QPoint& position = m_editPositions[customer ? 1 + m_nType : 0];
    edit.SetPosition(position);
    if (edit.DoModal() != IDOK) return false;
    // Position and code are taken over only after a confirmed dialog; on cancel the caller's code
    // is not replaced by the edited one.
    position = edit.GetPosition();
    code = edit.GetFullCode();
    return true;
}

bool CCustomerListDlg::CanDelete(const QString& code) {
    if (!HasEditRight()) return false;
    CFrd row(TypeText(), code);
    return CanDeleteCatalogRow(Db(), row);
}

void CCustomerListDlg::DeleteItem(const QString& code) {
    CFrd row(TypeText(), code);
    // Logged only when the row was really deleted.
    if (DeleteCatalogRow(Db(), row)) Log(QStringLiteral("删除：%1_%2").arg(TypeText(), code));
}

bool CCustomerListDlg::CopyItem(platform::db::Database& source, const QString& code,
                                QString& newCode, bool cut) {
    const QString sourceType = QString::number(m_nClipboardType);
    CFrd old(sourceType, code);
    if (old.LoadFirst(source, CQvData::kWhereKey, false) == 0) return false;
    CFrd target;
    target.Copy(old);
    // The copy keeps name, notes and kind of the source; only type and code are those of the place
    // it is pasted into.
    target.SetType(TypeText());
    target.SetCode(newCode);
    // Clearing the flag also makes the log below record a copy instead of a move.
    if (m_nClipboardType != m_nType) cut = false;  // a cut across types copies
    if (!MoveOrPasteCatalogRow(Db(), source, target, old, cut)) return false;
    // Read back from the record, so that the log and the caller use the code it ended up with.
    newCode = target.Code();
    Log(cut ? QStringLiteral("移动：%1->%2").arg(code, newCode)
            : QStringLiteral("复制：%1 %2_%3->%4 %5_%6")
                  .arg(source.Name(), sourceType, code, Db().Name(), TypeText(), newCode));
    return true;
}

// Relies on the source type that the last ReadClipboardRows stored.
bool CCustomerListDlg::CheckCutTarget() {
    return m_nClipboardType == m_nType;
}

void CCustomerListDlg::CopyRowsToClipboard(bool cut) {
    QStringList rows;
    if (GetList().GetSelectedTexts(rows) == 0) return;
    rows << TypeText();  // the source type travels as the last row
    WriteClipboardRows(kClipboardFormat, cut, Db().Name(), rows);
}

int CCustomerListDlg::ReadClipboardRows(QStringList& rows, bool& cut) {
    // Valid content has at least one item row plus the type row that CopyRowsToClipboard adds at
    // the end; anything shorter counts as empty.
    if (CCatalogDlg::ReadClipboardRows(rows, cut) < 2) {
        rows.clear();
        return 0;
    }
    // takeLast also removes the type row, so the returned count covers item rows only.
    m_nClipboardType = LeadingNumber(rows.takeLast());
    return int(rows.size());
}

void CCustomerListDlg::OnCancel() {
    // Inside a group, closing means one level up; only at the top level does the dialog really
    // end.
    if (!GetCurrentCode().isEmpty()) {
        GetList().SendCommand(ID_LIST_UP);
        return;
    }
    CCatalogDlg::OnCancel();
}

// --- The edit dialog ---------------------------------------------------------------------------

CCustomerEditDlg::CCustomerEditDlg(platform::db::Database* database, int type,
                                   const QString& parentCode, const QString& code, bool isNew,
                                   bool isCustomer, const QStringList& noteCaptions,
                                   QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent),
      m_pDatabase(database),
      m_nType(type),
      m_sParentCode(parentCode),
      m_bNew(isNew),
      m_bCustomer(isCustomer),
      m_record(QString::number(type), code),
      m_captions(noteCaptions.mid(0, CFrd::kNoteCount)) {
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("代码："), this), 0, 0);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(WithId(new QLabel(this), kPrefixId));
    codeRow->addWidget(WithId(new CMaskedEdit(this), kCodeId), 1);
    grid->addLayout(codeRow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("名称："), this), 1, 0);
    auto* name = WithId(new CMaskedEdit(this), kNameId);
    name->setMinimumWidth(260);
    grid->addWidget(name, 1, 1);
    // Caption, note field and note column share the index i. The caption list was cut to
    // kNoteCount, so i always names an existing note.
    for (int i = 0; i < m_captions.size(); ++i) {
        grid->addWidget(
            WithId(new QLabel(m_captions[i] + QStringLiteral("："), this), kFirstNoteLabelId + i),
            2 + i, 0);
        grid->addWidget(WithId(new CMaskedEdit(this), kFirstNoteId + i), 2 + i, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CustomerButton(this, 1, QStringLiteral("&S.确认")));
    buttons->addWidget(CustomerButton(this, 2, QStringLiteral("&X.取消")));
    layout->addLayout(buttons);
}

bool CCustomerEditDlg::OnInitDialog() {
    platform::db::Database& db = *m_pDatabase;
    if (m_record.LoadFirst(db, CQvData::kWhereKey, false) == 0) {
        // Nothing to take the defaults from.
        const QString code = m_record.Code();
        // ClearValues wipes type and code as well, so the code is saved before and both are set
        // again.
        m_record.ClearValues();
        m_record.SetType(QString::number(m_nType));
        m_record.SetCode(code);
    }
    // A new record gets the next free child code of the parent as its proposal; an existing one
    // has its stored code split. Either way the prefix goes into a fixed label and only the rest
    // can be edited.
    const CatalogCodeField field =
        m_bNew
            ? NewCatalogCodeField(
                  m_sParentCode, CFrd(QString::number(m_nType), m_sParentCode).GetNextChildCode(db))
            : StoredCatalogCodeField(m_sParentCode, m_record.Code(), m_record.GetMaxCodeLength(db));
    m_sPrefix = field.prefix;
    m_sCodeText = field.text;
    m_nMaxCodeLength = field.maxLength;
    if (m_bNew) {
        m_record.SetEntity(m_bCustomer);
    } else {
        // Modify needs the record as it was before editing, and the log line names its old code.
        m_old = m_record;
    }
    GetDlgItemAs<QLabel>(kPrefixId)->setText(m_sPrefix);
    // The field accepts at least one character even if the calculated maximum is 0 or less.
    GetDlgItemAs<CMaskedEdit>(kCodeId)->SetFilter(QStringLiteral("STRING DIGIT"),
                                                  qMax(1, m_nMaxCodeLength));
    GetDlgItemAs<CMaskedEdit>(kNameId)->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    for (int i = 0; i < m_captions.size(); ++i)
        GetDlgItemAs<CMaskedEdit>(kFirstNoteId + i)
            ->SetFilter(QStringLiteral("STRING NOT |[]'"), 50);
    setWindowTitle(
        m_bNew ? (m_bCustomer ? QStringLiteral("新增客户...") : QStringLiteral("新增类组..."))
               : (m_bCustomer ? QStringLiteral("修改客户...") : QStringLiteral("修改类组...")));
    // Must precede the placement below, which uses the dialog's final width and height.
    adjustSize();
    CPosMemoryDlg::OnInitDialog();
    if (m_position.x() != kUnset) {
        move(m_position);
    } else if (const QWidget* main = ApplicationMainWindow()) {
        const QRect frame = ScreenRectOf(main);
        // Without a remembered position the dialog goes to the lower right corner of the main
        // window, 6 pixels from its right edge.
        move(frame.right() - width() - 6, frame.bottom() - height());
    }
    return true;
}

void CCustomerEditDlg::DoDataExchange(bool save) {
    CPosMemoryDlg::DoDataExchange(save);
    ExchangeText(save, kCodeId, m_sCodeText);
    // Name and notes pass through local copies because the record offers them only by getter and
    // setter. When the fields are being filled, the same values are simply written back.
    QString name = m_record.Name();
    ExchangeText(save, kNameId, name);
    m_record.SetName(name);
    for (int i = 0; i < m_captions.size(); ++i) {
        QString note = m_record.Note(i);
        ExchangeText(save, kFirstNoteId + i, note);
        m_record.SetNote(i, note);
    }
}

bool CCustomerEditDlg::ValidateData() {
    // Reduces the typed segment to a plain number: "007" becomes "7", and an empty field becomes
    // "0". With the prefix "3-" the first gives the code "3-7".
    m_sCodeText = QString::number(LeadingNumber(m_sCodeText));
    // Rewrites the fields from the dialog's data, so the typed name and notes must already have
    // been read into the record, or they would be lost here.
    UpdateData(false);
    m_record.SetCode(m_sPrefix + m_sCodeText);
    platform::db::Database& db = *m_pDatabase;
    bool done = false;
    // A database error is shown and the dialog stays open with the input in place, so the user can
    // correct it and confirm again.
    try {
        done = m_bNew ? m_record.Insert(db, true) : m_record.Modify(db, m_old, true);
    } catch (const platform::db::DbException& error) {
        platform::app::Message(EngineErrorText(error));
        return false;
    }
    // Insert or Modify declined without an exception: nothing is logged, and position and parent
    // code stay as they were.
    if (!done) return false;
    const QString type = QString::number(m_nType);
    WriteLogRow(kCustomerLogModule, kCustomerLogOperation,
                m_bNew ? QStringLiteral("增加：%1_%2").arg(type, m_record.Code())
                       : QStringLiteral("修改：%1_%2->%3_%4")
                             .arg(m_old.Type(), m_old.Code(), m_record.Type(), m_record.Code()));
    m_position = pos();
    // From here on this member holds the full code of the stored record and no longer the
    // parent's, so the dialog object must not be run again for another child.
    m_sParentCode = m_record.Code();
    return true;
}

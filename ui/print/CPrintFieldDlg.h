#pragma once
// CPrintFieldDlg (dialog 821): one print field of a pre-printed form: its number, name, position
// (x and y, tenths of a millimetre), font height, weight, italic, underline, face and print
// width. A new field is proposed the number after the form's highest, at least 1000 (the user
// fields); a system field (below 1000) keeps its number and name. OK replaces the field's row in
// the year data file in one transaction, so that a refused write leaves the old row:
// "用户自定义字域的序号应不小于1000！" (a new field below 1000), "字域序号重复！" (a number in
// use). A field that cannot be read is reported with "该字域不存在！" and the dialog closes.
//
//   CPrintFieldDlg dialog(database, formNo, fieldNo, false, this);   // 0 and true for a new one
//   if (dialog.DoModal() == IDOK) select(dialog.GetItem().number);

#include <QString>

#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/print/PrintFieldItem.h"

class CMaskedEdit;
class QCheckBox;
class QComboBox;

namespace platform::db {
class Database;
}

class CPrintFieldDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 821;
    enum ControlId {
        kNumberEdit = 1005,
        kNameEdit = 1006,
        kHeightEdit = 1007,
        kWeightEdit = 1008,
        kXEdit = 1009,
        kYEdit = 1010,
        kFaceBox = 1011,
        kItalicCheck = 1012,
        kUnderlineCheck = 1013,
        kPrintWidthEdit = 1014,
    };

    CPrintFieldDlg(platform::db::Database* database, int formNo, int fieldNo, bool newField,
                   QWidget* parent = nullptr);

    // The field as read, and after OK as written.
    const PrintFieldItem& GetItem() const { return m_item; }

    // The faces the face box offers.
    static const QStringList& Faces();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // The edits in the order of their texts: number, name, x, y, height, weight, print width.
    enum Text { kNumber, kName, kX, kY, kHeight, kWeight, kPrintWidth, kTextCount };

    // The number a new field is proposed.
    int ProposedNumber() const;
    // Replaces the field's row by the item, all or nothing.
    bool WriteItem(const PrintFieldItem& item);

    CMaskedEdit* m_edits[kTextCount];
    QComboBox* m_faceBox;
    QCheckBox* m_italic;
    QCheckBox* m_underline;
    QString m_texts[kTextCount];
    bool m_newField;
    int m_formNo;
    int m_fieldNo;
    platform::db::Database* m_database;
    PrintFieldItem m_item;
};

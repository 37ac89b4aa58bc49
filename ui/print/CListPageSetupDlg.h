#pragma once
// CListPageSetupDlg (dialog 947 "列表视图打印页面设置"): how one list prints: the texts of title,
// page head and page foot ("%0" page, "%1" page count; several lines), the font, colour and row
// height of the four parts, the paper (typed or chosen, "2100 x 2970"), the orientation and the
// margins, in tenths of a millimetre. "&S.确认" checks and stores the settings under the print
// id in the settings database; nothing is stored until every check passes:
// "请键入一个整数。" (a row height or margin that is no integer), "正文行高不能为0！" (the layout
// divides by the body row height), "未录入有效的纸张宽度！", "纸张太小！" (below 500),
// "纸张宽度无法与纸边距匹配！", "纸张长度无法与纸边距匹配！".
//
//   CListPageSetupDlg dialog(parent);
//   dialog.SetDatabase(&settingsDatabase);
//   dialog.PrintInfo().printId = printId;
//   dialog.PrintInfo().texts[ListPrintInfo::kTitle] = defaultTitle;   // a stored title wins
//   dialog.DoModal();

#include <QString>

#include "platform/app/Message.h"
#include "ui/print/ListPrintInfo.h"
#include "ui/print/PageSetupDlgBase.h"

class QComboBox;

class CListPageSetupDlg : public CPageSetupDlgBase {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 947;
    static constexpr int kTitleEdit = 1000;
    static constexpr int kPageHeadEdit = 1001;
    static constexpr int kPageFootEdit = 1002;
    static constexpr int kFirstRowHeightEdit = 1003;  // title, page head, page foot, body
    static constexpr int kFirstMarginEdit = 1007;     // left, top, right, bottom
    static constexpr int kPaperBox = 1011;
    static constexpr int kPortraitRadio = 1012;
    static constexpr int kLandscapeRadio = 1013;
    static constexpr int kTitleFontButton = 1014;
    static constexpr int kPageHeadFontButton = 1015;
    static constexpr int kBodyFontButton = 1016;
    static constexpr int kPageFootFontButton = 1017;

    explicit CListPageSetupDlg(QWidget* parent = nullptr);

    void SetDatabase(platform::db::Database* database) { m_database = database; }
    ListPrintInfo& PrintInfo() { return m_info; }
    const ListPrintInfo& PrintInfo() const { return m_info; }

    // A font button: the font dialog on that part's font and colour.
    void ChooseFont(int part);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    static constexpr int kNumberCount = 8;  // four row heights, four margins

    platform::db::Database* m_database = nullptr;
    QString m_paperText;
    QString m_numberTexts[kNumberCount];
    QComboBox* m_paperBox;
    ListPrintInfo m_info;
};

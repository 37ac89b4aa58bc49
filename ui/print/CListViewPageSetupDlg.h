#pragma once
// CListViewPageSetupDlg (dialog 970 "列表视图打印页面设置"): how a card view prints: the title with
// its font and colour, the body font and colour, the margins and paper (tenths of a millimetre),
// the orientation and the screen size in pixels that the printed page stands for. "&S.确认"
// checks and stores the settings under the print id in the dialog's database; nothing is stored
// until every check passes: "请键入一个整数。", "未录入有效的纸张宽度！", "纸张太小！",
// "纸张宽度无法与纸边距匹配！", "纸张长度无法与纸边距匹配！", "屏幕尺寸太小！".
//
//   CListViewPageSetupDlg dialog(this);
//   dialog.SetDatabase(paramDatabase);
//   dialog.PrintInfo().printId = id;                 // and the screen size and default title
//   if (dialog.DoModal() == IDOK) take(dialog.PrintInfo());   // the paper as listed

#include <QString>

#include "ui/print/ListViewPrintInfo.h"
#include "ui/print/PageSetupDlgBase.h"

class QComboBox;

namespace platform::db {
class Database;
}

class CListViewPageSetupDlg : public CPageSetupDlgBase {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 970;
    static constexpr int kTitleEdit = 1000;
    static constexpr int kFirstMarginEdit = 1001;  // left, top, right, bottom
    static constexpr int kScreenWidthEdit = 1005;
    static constexpr int kScreenHeightEdit = 1006;
    static constexpr int kPaperBox = 1007;
    static constexpr int kPortraitRadio = 1008;
    static constexpr int kLandscapeRadio = 1009;
    static constexpr int kTitleFontButton = 1010;
    static constexpr int kBodyFontButton = 1011;

    explicit CListViewPageSetupDlg(QWidget* parent = nullptr);

    void SetDatabase(platform::db::Database* database) { m_database = database; }
    ListViewPrintInfo& PrintInfo() { return m_info; }
    const ListViewPrintInfo& PrintInfo() const { return m_info; }

    // A font button: the font and colour style dialog on that font and colour.
    void ChooseFont(int font);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    // Four margins, then screen width and height.
    static constexpr int kNumberCount = 6;

    platform::db::Database* m_database = nullptr;
    QString m_paperText;
    QString m_numberTexts[kNumberCount];
    QComboBox* m_paperBox;
    ListViewPrintInfo m_info;
};

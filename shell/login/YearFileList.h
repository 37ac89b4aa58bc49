#pragma once
// CYearFileList: the list of year data files in the login dialog: unit name ("账套名"),
// supervisor ("主管") and path ("文件名") of each file, every item with the icon of a year file.
// Its menu keeps "打开", which confirms the dialog like its OK button and is enabled only with
// exactly one item selected, and the items from "反向选择" on.

#include "ui/lists/CQvListCtrl.h"

class CYearFileList : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kYearFileIconId = 608;

    explicit CYearFileList(QWidget* parent = nullptr);

    // Columns, grid lines, full-row selection, single selection and the item icon.
    void Prepare(int viewStyle);

    // Appends a file: unit name, supervisor and path. Every cell carries its whole text as tooltip,
    // for the cells the column width cuts.
    int AppendYearFile(const QString& unitName, const QString& supervisor, const QString& path);
    // Widens the unit-name column so that the longest name shows whole, within reason.
    void FitUnitNames();

protected:
    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;
};

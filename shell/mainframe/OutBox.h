#pragma once
// COutBox: the information bar "信息框" of the main frame, a docking bar holding a list box
// (1302) of several columns, 360 pixels each, that the module views fill with details of their
// current row. An entry of several lines takes that many lines of its column.

#include "ui/frames/CQvBar.h"

class QListWidget;

class COutBox : public CQvBar {
    Q_OBJECT

public:
    static constexpr int kListId = 1302;
    static constexpr int kColumnWidth = 360;

    explicit COutBox(QWidget* parent = nullptr);

    bool Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                bool visible) override;

    QListWidget* GetListBox() const { return m_list; }

private:
    QListWidget* m_list = nullptr;
};

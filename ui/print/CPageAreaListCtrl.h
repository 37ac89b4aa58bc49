#pragma once
// CPageAreaListCtrl: the page areas (title, page head, body, page foot) of the form page setup,
// one row each with its font and colour. Opening or modifying a row edits that area's font and
// colour in the dialog; the list has no new, delete, cut, copy, paste or select all.

#include <functional>

#include "ui/lists/CQvListCtrl.h"

class CPageAreaListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kAreaIconId = 686;

    // `editArea` edits the selected area.
    CPageAreaListCtrl(std::function<void()> editArea, QWidget* parent = nullptr);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnOpen() override;
    void OnModify() override;

private:
    std::function<void()> m_editArea;
};

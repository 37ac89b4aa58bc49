#pragma once
// A drop-down list (a combo box without an edit field) with the extended keyboard interface: the
// Down arrow opens the list instead of stepping to the next item. It says when its list closes
// (closedUp), whether or not the choice changed, so that a dialog can act on the choice the user
// settled on rather than on every item passed over. The announcement comes from the event loop,
// once the item chosen in the list (by a click, Enter or Return) is the current one; a list that
// closes without a choice (Escape, a click elsewhere) announces the choice it kept.

#include <QComboBox>

namespace ui {

class DropDownList : public QComboBox {
    Q_OBJECT

public:
    explicit DropDownList(QWidget* parent = nullptr);

    void hidePopup() override;

signals:
    void closedUp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace ui

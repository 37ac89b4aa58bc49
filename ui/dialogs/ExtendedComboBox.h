#pragma once
// An editable drop-down combo box with the extended interface of the find boxes: the Down arrow
// opens the list (F4 does not), and the typed text may be limited to a number of GBK bytes. The
// text is exactly what was typed: the entries are offered in the list and complete nothing (a
// find for "ab" is no find for an earlier "Abc").

#include <QComboBox>

namespace ui {

class ExtendedComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ExtendedComboBox(QWidget* parent = nullptr);

    // At most that many GBK bytes may be typed; a negative limit lifts it.
    void SetTextLimit(int bytes);
    int GetTextLimit() const { return m_limit; }
    // The index of the list entry equal to the text without regard to case, or -1.
    int FindEntryNoCase(const QString& text) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_limit = -1;
};

}  // namespace ui

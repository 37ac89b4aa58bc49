#pragma once
// SpinButton: the pair of up and down arrows beside an edit that steps its value. It holds no
// value of its own: a press reports a step of +1 (up) or -1 (down) and the dialog decides what
// the step does to the edit. The arrows carry the object names "up" and "down".

#include <QWidget>

class QToolButton;

namespace ui {

class SpinButton : public QWidget {
    Q_OBJECT

public:
    explicit SpinButton(QWidget* parent = nullptr);

    QToolButton* UpArrow() const { return m_up; }
    QToolButton* DownArrow() const { return m_down; }

signals:
    void stepped(int delta);

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace ui

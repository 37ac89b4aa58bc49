#pragma once
// CQvButton: the flat icon button of the docking bars' captions. It is drawn flat, raised while
// the mouse is over it (hot) and sunken while pressed, the icon then moved by one pixel.

#include <QPixmap>
#include <QPushButton>

class CQvButton : public QPushButton {
    Q_OBJECT

public:
    explicit CQvButton(QWidget* parent = nullptr);

    // The icon, drawn stretched over the button less its frame; cx × cy is its own size.
    void SetIcon(const QPixmap& icon, int cx, int cy);
    const QPixmap& GetIcon() const { return m_icon; }
    QSize GetIconSize() const { return m_iconSize; }
    // Whether the button is drawn raised: the mouse is over it and it is not pressed.
    bool IsHot() const { return m_hot; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetHot(bool hot);

    QPixmap m_icon;
    QSize m_iconSize;
    bool m_hot = false;
};

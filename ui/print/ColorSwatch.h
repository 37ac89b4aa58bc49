#pragma once
// ColorSwatch: a sunken frame that shows a colour, filled inside a border of 2 pixels.

#include <QColor>
#include <QFrame>

namespace ui {

class ColorSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    QColor GetColor() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
};

}  // namespace ui

/*
 * Has a widget paint itself onto a device that has the widget's measurements but no pixels, and
 * collects the text items the painting produces. The device hands QPainter a paint engine whose
 * drawing calls are empty except the one for text, which stores the string with its mapped
 * position. DrawnTexts does one such rendering and takes the list out of the device; DrawnLine
 * renders through it and then picks and orders the items that share one baseline.
 */
#include "tests/support/DrawnTexts.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the strings and draws nothing else.
class TextKeepingEngine : public QPaintEngine {
public:
    // With all features claimed, QPainter has no missing one to emulate by other drawing calls.
    TextKeepingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // The engine must keep the transform itself, because text arrives later in the painter's own
    // coordinates.
    void updateState(const QPaintEngineState& changed) override {
        if (changed.state() & QPaintEngine::DirtyTransform) m_transform = changed.transform();
    }
    // Under a translation by (30, 40), text drawn at (2, 10) is kept at (32, 50), so items drawn
    // under different transforms can be compared.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        texts.push_back({m_transform.map(at), item.text()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;

private:
    QTransform m_transform;
};

class TextKeepingDevice : public QPaintDevice {
public:
    explicit TextKeepingDevice(const QWidget& widget) : m_widget(widget) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    std::vector<DrawnText>& Texts() { return m_engine.texts; }

protected:
    // Sizes and resolutions are the widget's own, so that fonts and layout come out as they do for
    // the widget itself.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return m_widget.width();
            case PdmHeight:
                return m_widget.height();
            case PdmWidthMM:
                return m_widget.widthMM();
            case PdmHeightMM:
                return m_widget.heightMM();
            case PdmNumColors:
                return m_widget.colorCount();
            case PdmDepth:
                return m_widget.depth();
            case PdmDpiX:
                return m_widget.logicalDpiX();
            case PdmDpiY:
                return m_widget.logicalDpiY();
            case PdmPhysicalDpiX:
                return m_widget.physicalDpiX();
            case PdmPhysicalDpiY:
                return m_widget.physicalDpiY();
            case PdmDevicePixelRatioScaled:
                // This metric is a fixed-point number; the bare scale factor stands for a ratio of
                // 1, in agreement with the default below.
                return int(devicePixelRatioFScale());
            default:
                return 1;  // the device pixel ratio
        }
    }

private:
    const QWidget& m_widget;
    // Mutable because paintEngine() is const but must give out an engine that can be changed.
    mutable TextKeepingEngine m_engine;
};

}  // namespace

std::vector<DrawnText> DrawnTexts(QWidget* widget) {
    TextKeepingDevice device(*widget);
    // DrawChildren alone leaves out the window background; the empty region means the whole
    // widget.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return std::move(device.Texts());
}

QStringList DrawnLine(QWidget* widget, const QString& marker) {
    std::vector<DrawnText> texts = DrawnTexts(widget);
    const auto found = std::find_if(texts.begin(), texts.end(), [&](const DrawnText& drawn) {
        return drawn.text.contains(marker);
    });
    if (found == texts.end()) return {};
    const double baseline = found->at.y();
    std::vector<DrawnText> line;
    // Half a unit absorbs rounding: beside a baseline of 40, an item at 40.3 belongs to the line
    // and one at 40.5 does not. Blank strings are dropped.
    for (const DrawnText& drawn : texts)
        if (std::abs(drawn.at.y() - baseline) < 0.5 && !drawn.text.trimmed().isEmpty())
            line.push_back(drawn);
    // Items that start at the same x keep the order in which they were drawn.
    std::stable_sort(line.begin(), line.end(),
                     [](const DrawnText& a, const DrawnText& b) { return a.at.x() < b.at.x(); });
    QStringList strings;
    for (const DrawnText& drawn : line) strings << drawn.text;
    return strings;
}

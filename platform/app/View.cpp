/*
 * Ties a widget to a document and routes painting into a hook: an update only schedules a repaint,
 * and the later paint event hands OnDraw a painter already open on the widget.
 */
#include "platform/app/View.h"

#include <QPainter>

#include "platform/app/ChildFrame.h"
#include "platform/app/Document.h"

namespace platform::app {

View::View(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

View::~View() {
    if (m_document) m_document->RemoveView(this);
}

ChildFrame* View::GetParentFrame() const {
    // Climbs past any widgets that stand between the view and its frame.
    for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto* frame = qobject_cast<ChildFrame*>(parent)) return frame;
    return nullptr;
}

void View::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void View::OnUpdate(View*, int, QObject*) {
    update();
}

void View::OnDraw(QPainter&) {}

void View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

}  // namespace platform::app

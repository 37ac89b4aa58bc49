/*
 * Gathers the Alt letters of a window's controls and fails the running test when two controls of a
 * dialog share one. A filter on the application passes a dialog to Check when it becomes active or
 * gets a key with Alt, and Check gathers the letters afresh. Past reports are kept as a property
 * of the dialog, so the filter itself holds no state.
 */
#include "tests/support/MnemonicClashes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QWidget>

namespace {

// The Alt letter of the control's text, empty for a control no letter reaches.
QKeySequence AltLetter(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return QKeySequence::mnemonic(button->text());
    // A label without a buddy has nothing to give the focus to, so its letter counts as none.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->buddy() ? QKeySequence::mnemonic(label->text()) : QKeySequence();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return QKeySequence::mnemonic(group->title());
    return {};
}

QString Described(const QWidget* control) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(control))
        text = group->title();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(control->metaObject()->className()), text);
}

// The reports already made on a dialog, so that a clash fails a case once.
constexpr char kReported[] = "kavoMnemonicClashesReported";

void Check(QWidget* dialog) {
    const QStringList clashes = MnemonicClashes(dialog);
    if (clashes.isEmpty()) return;
    const QString report = clashes.join(QStringLiteral("; "));
    QStringList reported = dialog->property(kReported).toStringList();
    // The whole joined text is compared: a dialog that later shows a second clash fails again,
    // with both in the report.
    if (reported.contains(report)) return;
    reported << report;
    dialog->setProperty(kReported, reported);
    ADD_FAILURE() << "An Alt letter belongs to two controls of the dialog "
                  << dialog->metaObject()->className() << " \""
                  << dialog->windowTitle().toStdString() << "\": " << report.toStdString();
}

class MnemonicWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!receiver->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(receiver);
        switch (event->type()) {
            case QEvent::WindowActivate:
                // Qt passes the activation on to child widgets too; isWindow() keeps this to the
                // dialog itself.
                if (widget->isWindow() && qobject_cast<QDialog*>(widget)) Check(widget);
                break;
            // A key that matches a shortcut arrives as ShortcutOverride and then runs the shortcut
            // without a KeyPress, so KeyPress alone would miss an Alt letter that works.
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
                if ((static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier) &&
                    qobject_cast<QDialog*>(widget->window()))
                    Check(widget->window());
                break;
            default:
                break;
        }
        return false;
    }
};

}  // namespace

QStringList MnemonicClashes(const QWidget* window) {
    QMap<QString, QStringList> owners;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window || !control->isVisible() || !control->isEnabled()) continue;
        const QKeySequence letter = AltLetter(control);
        // Without this, controls that have no letter would gather under one empty key and count as
        // a clash.
        if (letter.isEmpty()) continue;
        owners[letter.toString(QKeySequence::PortableText)] << Described(control);
    }
    QStringList clashes;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() < 2) continue;
        QStringList controls = it.value();
        // Sorted so that the text does not depend on the order of the children; Check recognises
        // an earlier report by its text.
        controls.sort();
        clashes << it.key() + QStringLiteral(": ") + controls.join(QStringLiteral(", "));
    }
    return clashes;
}

void WatchMnemonicClashes(QObject* application) {
    application->installEventFilter(new MnemonicWatch(application));
}

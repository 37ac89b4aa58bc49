#include "DialogDriving.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "Waiting.h"
#include "platform/io/Clock.h"

void ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(WaitUntilActive(window));
}

bool WaitUntilActive(QWidget* window) {
    QWidget* top = window->window();
    return QTest::qWaitFor(
        [top] {
            return QApplication::activeWindow() == top && top->windowHandle() &&
                   QGuiApplication::focusWindow() == top->windowHandle();
        },
        kEffectWaitMs);
}

QWidget* Control(const QWidget* window, int id) {
    QWidget* control = window->findChild<QWidget*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "no control " << id;
    return control;
}

void TypeInto(const QWidget* window, int id, const QString& text) {
    QWidget* control = Control(window, id);
    if (!control) return;
    control->setFocus();
    // ASCII comes key by key; anything else arrives as a user's input method commits it.
    for (QChar ch : text) {
        if (ch == u'\n') {
            // A line break is the Enter key.
            QTest::keyClick(control, Qt::Key_Return);
        } else if (ch.unicode() < 0x80) {
            QTest::keyClick(control, ch.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(control, &commit);
        }
    }
}

void Retype(const QWidget* window, int id, const QString& text) {
    QWidget* control = Control(window, id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->clear();
    if (auto* box = qobject_cast<QComboBox*>(control)) box->clearEditText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->clear();
    TypeInto(window, id, text);
}

namespace {

// The characters of the text one by one (a surrogate pair as one), each with the key that types
// it.
void ForEachKey(const QString& text, const std::function<void(Qt::Key, const QString&)>& key) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (character == QLatin1String("\b"))
            key(Qt::Key_Backspace, character);
        else if (character == QLatin1String("\x7f"))
            key(Qt::Key_Delete, character);
        else if (character.size() == 1 && character[0].unicode() < 0x80)
            key(Qt::Key(character[0].toUpper().unicode()), character);
        else
            key(Qt::Key_unknown, character);
        i += length - 1;
    }
}

}  // namespace

void PressKeys(QWidget* widget, const QString& text) {
    ForEachKey(text, [widget](Qt::Key key, const QString& character) {
        QTest::sendKeyEvent(QTest::Click, widget, key, character, Qt::NoModifier);
    });
}

void PostKeys(QWidget* widget, const QString& text) {
    ForEachKey(text, [widget](Qt::Key key, const QString& character) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(widget,
                                        new QKeyEvent(type, key, Qt::NoModifier, character));
    });
    // Posted events are handled in the order they were posted: this one comes after the keys.
    bool handled = false;
    QMetaObject::invokeMethod(
        widget, [&handled] { handled = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(handled);
}

void PressKeysAtFocus(const QString& text) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no widget has the keyboard focus";
    PressKeys(focused, text);
}

void PressKeyAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no widget has the keyboard focus";
    QTest::keyClick(focused, key, modifiers);
}

void PressKeysAtPace(QWidget* widget, const QString& text, int pauseMs) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (i > 0) {
            platform::io::AdvanceTicksForTests(pauseMs);
            QCoreApplication::processEvents();
        }
        PressKeys(widget, text.mid(i, length));
        i += length - 1;
    }
}

QLineEdit* LineEdit(const QWidget* window, int id) {
    return qobject_cast<QLineEdit*>(Control(window, id));
}

void ClickRadio(const QWidget* window, int id) {
    QWidget* radio = Control(window, id);
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height() / 2, radio->height() / 2));
}

void ChooseEntry(const QWidget* window, int id, const QString& text) {
    auto* box = qobject_cast<QComboBox*>(Control(window, id));
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GT(index, 0) << text.toStdString();
    box->setFocus();
    box->setCurrentIndex(index - 1);
    QTest::keyClick(box, Qt::Key_Down);
}

void ClickButton(const QWidget* window, int id) {
    auto* button = qobject_cast<QAbstractButton*>(Control(window, id));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickButtonText(const QWidget* window, const QString& text) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->text() != text || !button->isVisible()) continue;
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

void ClickFileDialogOpen(const QWidget* fileDialog) {
    const auto* buttons = fileDialog->findChild<QDialogButtonBox*>();
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!open) {
        ADD_FAILURE() << "the file dialog has no Open button";
        return;
    }
    if (!QTest::qWaitFor([open] { return open->isEnabled(); }, kEffectWaitMs)) {
        ADD_FAILURE() << "the file dialog's Open button stayed disabled";
        return;
    }
    QTest::mouseClick(open, Qt::LeftButton);
}

void PressEnter(QWidget* window) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Return);
}

namespace {

// The window as a failure names it: its class, title and object name, and a message box's text.
std::string Named(const QWidget* window) {
    QString name = QString::fromLatin1(window->metaObject()->className());
    name += QStringLiteral(", title \"%1\"").arg(window->windowTitle());
    if (!window->objectName().isEmpty())
        name += QStringLiteral(", object name \"%1\"").arg(window->objectName());
    if (const auto* box = qobject_cast<const QMessageBox*>(window))
        name += QStringLiteral(", text \"%1\"").arg(box->text());
    return name.toStdString();
}

// Fails the test naming a modal window that no driver was given for, and closes it as Cancel
// would, but without the window's own handling of Cancel (which may ask a question of its own),
// so that the code under test goes on and the test fails instead of waiting for a person.
void Refuse(QWidget* window) {
    ADD_FAILURE() << "an unexpected modal window: " << Named(window);
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

// Drives the modal windows the run opens, the i-th with the i-th driver, and refuses every one
// beyond the drivers; returns the number of drivers used. A window opened while a driver runs is
// that driver's to answer (the poll does not fire again until the driver returns).
int DriveModalRuns(const std::function<void()>& run,
                   const std::vector<std::function<void(QWidget*)>>& drivers) {
    size_t next = 0;
    QPointer<QWidget> current;
    // A dialog already open (the one whose button the run presses) is not the run's.
    const QPointer<QWidget> open = QApplication::activeModalWidget();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && (!modal->isVisible() || modal == open.data())) modal = nullptr;
        if (modal == current.data()) return;
        current = modal;
        if (!modal) return;
        if (next >= drivers.size()) {
            Refuse(modal);
        } else {
            drivers[next++](modal);
            // A failed check may return from the driver before it closed the dialog: close it,
            // so that the test fails instead of waiting for ever.
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (dialog && dialog->isVisible() && ::testing::Test::HasFailure()) dialog->reject();
        }
        // A dialog object that runs again at once is a new run.
        if (!modal->isVisible()) current = nullptr;
    });
    poll.start();
    run();
    poll.stop();
    return int(next);
}

}  // namespace

void WithModalDialog(const std::function<void()>& run, const std::function<void(QWidget*)>& drive) {
    const bool seen = DriveModalRuns(run, {drive}) == 1;
    EXPECT_TRUE(seen) << "no modal dialog appeared";
}

int WithModalDialogs(const std::function<void()>& run,
                     const std::vector<std::function<void(QWidget*)>>& drivers) {
    const int used = DriveModalRuns(run, drivers);
    EXPECT_EQ(used, int(drivers.size())) << "fewer modal dialogs than drivers";
    return used;
}

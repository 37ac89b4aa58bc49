/*
 * Provides an editable combo box that adds no typed text to its list and can limit that text by
 * GBK length. The limit works through a validator on the inner line edit, while key handling
 * changes how the list opens.
 */
#include "ui/dialogs/ExtendedComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "platform/io/Gbk.h"

namespace ui {
namespace {

// Invalid makes the line edit refuse the change, so the text never grows past the limit by typing.
// With a limit of 4, two Chinese characters (2 bytes each) fit and a further letter is refused.
class GbkLengthValidator : public QValidator {
public:
    GbkLengthValidator(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override {
        return platform::io::GbkLength(input) <= m_limit ? Acceptable : Invalid;
    }

private:
    int m_limit;
};

}  // namespace

ExtendedComboBox::ExtendedComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    // The box's own completion would write an entry over what was typed, without regard to case.
    setCompleter(nullptr);
}

void ExtendedComboBox::SetTextLimit(int bytes) {
    m_limit = bytes;
    lineEdit()->setValidator(bytes >= 0 ? new GbkLengthValidator(bytes, this) : nullptr);
}

int ExtendedComboBox::FindEntryNoCase(const QString& text) const {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void ExtendedComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Down && view() && !view()->isVisible()) {
            showPopup();
            return;
        }
        // QComboBox would open its list on F4; ignoring the event skips that and lets the parent
        // widget have the key.
        if (event->key() == Qt::Key_F4) {
            event->ignore();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace ui

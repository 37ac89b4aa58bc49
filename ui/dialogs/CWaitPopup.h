#pragma once
// CWaitPopup: the please-wait picture (dialog 802) and the wait cursor for the length of a scope:
//
//   CWaitPopup wait;
//   ... long work ...
//   wait.Hide();   // before a message box or a question during the work
//
// Hiding keeps the wait cursor; both end with the object.

#include <QPointer>

class QDialog;

class CWaitPopup {
public:
    static constexpr unsigned kTemplateId = 802;

    CWaitPopup();
    ~CWaitPopup();
    CWaitPopup(const CWaitPopup&) = delete;
    CWaitPopup& operator=(const CWaitPopup&) = delete;

    void Hide();
    // The popup window, for tests and screenshots.
    QDialog* Window() const { return m_popup; }

private:
    QPointer<QDialog> m_popup;
};

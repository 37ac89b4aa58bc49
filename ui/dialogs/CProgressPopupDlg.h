#pragma once
// CProgressPopupDlg: a modeless popup (dialog 801) with a progress bar that a loop over many
// items steps once per item:
//
//   CProgressPopupDlg progress(this);
//   if (progress.Create(count, this)) progress.Show();
//   for (...) { ...; progress.StepIt(); }
//   progress.Hide();
//
// Each step draws the bar at the current position, then advances it, never past the maximum: the
// bar shows 1 of the maximum after the first step and stays full at "100％" however often it is
// stepped after the last. The percentage over the filled part is drawn inverted.

#include <QColor>
#include <QDialog>

class QPainter;

class CProgressPopupDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 801;
    static constexpr int kFrameId = 1000;

    explicit CProgressPopupDlg(QWidget* parent = nullptr);

    // Stores the maximum and places the popup centred on the main window, its top edge two popup
    // heights above the main window's bottom edge; false when the popup cannot be made.
    bool Create(int maximum, QWidget* parent = nullptr);

    virtual void StepIt();
    virtual void DrawBar(QPainter& painter, const QRect& area);
    // Back to position 1, shown and drawn at once.
    virtual void Show();
    virtual void Hide();

    int GetPosition() const { return m_position; }
    int GetMaximum() const { return m_maximum; }
    // The percentage text of the last drawn bar ("%d％"); empty before the first step.
    QString GetBarText() const;

private:
    QWidget* m_frame;
    int m_maximum = 100;
    int m_position = 1;
    QColor m_barColor = QColor(0, 0, 128);
    int m_drawnPosition = -1;  // what the last step drew; -1 before the first step
};

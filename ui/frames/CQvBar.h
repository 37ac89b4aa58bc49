#pragma once
// CQvBar: a docking bar of the main frame (the module bar, the information bar). It docks at any
// side of the frame or floats, and carries a caption strip with a gripper and two caption
// buttons: hide (43020, "Hide Docked Window") and the switch between docked and floating (43021,
// "Minimize Docked Window"); a double click on the strip does the same switch. Docked at the top
// or bottom the strip stands at the bar's left edge, docked left or right along its top edge;
// floating, the strip shows the caption and the hide button only.
//
// The bar keeps three sizes: its height while docked at the top or bottom, its width while docked
// left or right and its size while floating; each is applied when the bar comes into that state
// and follows the user's resizing in it. No size goes below 32 × 32.
//
//   auto* bar = new CQvTemplateBox;
//   bar->Create(frame, 43101, "文档模板目录", 250, 200, true);
//   bar->DockAt(CQvBar::kDockLeft);

#include <QDockWidget>
#include <QList>
#include <QPixmap>

#include "ui/frames/CommandIds.h"

class CQvButton;
class QMainWindow;

class CQvBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kHideButtonId = ui::ID_HIDE_BAR;
    static constexpr int kToggleButtonId = ui::ID_TOGGLE_BAR_DOCKING;

    // The frame's dock bars, by id.
    static constexpr int kDockTop = ui::ID_DOCKBAR_TOP;
    static constexpr int kDockLeft = ui::ID_DOCKBAR_LEFT;
    static constexpr int kDockRight = ui::ID_DOCKBAR_RIGHT;
    static constexpr int kDockBottom = ui::ID_DOCKBAR_BOTTOM;
    static constexpr int kDockFloating = ui::ID_DOCKBAR_FLOAT;

    static constexpr int kMinimumSize = 32;

    explicit CQvBar(QWidget* parent = nullptr);
    ~CQvBar() override;

    // Places the bar in the frame with its id and caption, all three sizes cx × cy, docked at the
    // left until DockAt says otherwise, shown or hidden. False when the caption buttons cannot be
    // made.
    virtual bool Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                        bool visible);

    // The id of the dock bar that holds the bar; kDockFloating while it floats.
    int GetDockSide() const;
    bool IsDockedHorz() const;
    bool IsDockedVert() const;
    bool IsFloating() const;
    // Docks the bar at the dock bar with that id; kDockFloating floats it. Other ids dock it at
    // the left.
    void DockAt(int dockBarId);

    // The height used docked at the top or bottom (only cy counts), the width used docked left
    // or right (only cx counts) and the floating size.
    QSize GetHorzSize() const { return m_horzSize; }
    QSize GetVertSize() const { return m_vertSize; }
    QSize GetFloatSize() const { return m_floatSize; }
    // Sets all three sizes and applies the one of the current state.
    void SetBarSize(const QSize& size);

    // The caption-button images: 0 hide, 1 switch while docked left or right, 2 switch while
    // docked at the top or bottom. Set before Create; returns the previous images.
    QList<QPixmap> SetButtonImages(const QList<QPixmap>& images);
    // The images drawn by the program (13 × 13).
    static QList<QPixmap> DefaultButtonImages();

    CQvButton* GetHideButton() const { return m_hideButton; }
    CQvButton* GetToggleButton() const { return m_toggleButton; }

    // 43020 and 43021.
    void OnHide();
    void OnToggleDocking();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The frame lays its bars out when it shows: the bar takes its size again afterwards.
    void showEvent(QShowEvent* event) override;
    // After the bar moved to another side or floated: lays the caption strip out again and applies
    // the size of the new state.
    virtual void OnDockSideChanged();

private:
    class CaptionStrip;

    QMainWindow* Frame() const;
    void ApplySize();

    CaptionStrip* m_strip = nullptr;
    CQvButton* m_hideButton = nullptr;
    CQvButton* m_toggleButton = nullptr;
    QList<QPixmap> m_images;
    QSize m_horzSize{200, 200};
    QSize m_vertSize{200, 200};
    QSize m_floatSize{200, 200};
    // The state whose size the bar's resizing follows; none while a change of state settles.
    int m_sizedSide = 0;
};

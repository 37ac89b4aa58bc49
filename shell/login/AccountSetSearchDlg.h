#pragma once
// CAccountSetSearchDlg: dialog 808, the search for account sets below a folder (edit 1105), or on
// every volume when the location is empty. "搜索" (1160) lists each account set found once (list
// 1159); selecting one lists its years (list 1162, the latest selected); "打开" (1009, or a
// double click on a year) ends the dialog with the year data file of the selected set and year.
// The search runs on the spot; an animation beside the year list shows that it works.

#include <QStringList>

#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class CAccountSetSearchDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 808;
    enum ControlId {
        kBrowseButton = 1048,
        kOpenButton = 1009,
        kLocationEdit = 1105,
        kSetList = 1159,
        kSearchButton = 1160,
        kLocationLabel = 1161,
        kYearList = 1162,
    };

    explicit CAccountSetSearchDlg(QWidget* parent = nullptr);

    // The chosen year data file after OK; empty before.
    const QString& GetResultPath() const { return m_resultPath; }
    const QString& GetLocation() const { return m_location; }
    void SetLocation(const QString& location) { m_location = location; }

    // "搜索".
    void Search();
    // The three pictures of the animation (47 × 47).
    static QPixmap AnimationFrame(int frame);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // Without a selected account set and year the dialog stays open, silently.
    bool ValidateData() override;

private:
    void EnableControls(bool enable);
    void FillYears();
    void OnSetSelected();
    void OnBrowse();
    // One step of the animation; also shows the location and repaints at once.
    void Tick();

    QString m_resultPath;
    QString m_location;
    int m_frame = 0;
    int m_tick = 0;
    CMaskedEdit* m_locationEdit;
    QListWidget* m_sets;
    QListWidget* m_years;
    QLabel* m_animation;
    QPushButton* m_searchButton;
    QTimer* m_timer;
};

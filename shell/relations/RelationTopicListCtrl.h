#pragma once
// CRelationTopicListCtrl: the topic list of the data-relation check (control 1068 of dialog
// 797): number, topic and formula of every topic, its check state as its picture. New, modify
// and delete need right "0004", its open command is the check ("检测", right "0003"); topics
// travel on the clipboard as text (topic and formula lines) in format 537, so that they can be
// pasted into the check of another year data file.

#include "ui/lists/CQvListCtrl.h"

class CRelationCheckDlg;

class CRelationTopicListCtrl : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 537;

    CRelationTopicListCtrl(CRelationCheckDlg& dialog, QWidget* parent = nullptr);

    // Fills the list from the year data file; a topic keeps the state its number had in the
    // dialog. With reselect the rows whose numbers were selected are selected again.
    virtual void FillTopics(bool reselect);

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetSettingsDatabase() override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    // The check, as the dialog's OK.
    void OnOpen() override;
    // New topics one after the other until the user cancels.
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;
    void OnCopy() override;
    // The topics on the clipboard are added after the highest number.
    void OnPaste() override;

private:
    CRelationCheckDlg& m_dialog;
};

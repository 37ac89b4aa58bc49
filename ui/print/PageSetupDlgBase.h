#pragma once
// What the list and list-view page-setup dialogs (947, 948) do alike with their paper group: the
// orientation radios and the checks of the paper size against the margins. Each dialog passes
// its own control ids; the messages are the dialogs' own.

#include "ui/dialogs/CQvDlg.h"

class CPageSetupDlgBase : public CQvDlg {
    Q_OBJECT

public:
    using CQvDlg::CQvDlg;

protected:
    // Shows the orientation (1 landscape, 0 portrait) in the two radios, or takes it back.
    void ExchangeOrientation(bool save, int portraitId, int landscapeId, int& orientation);
    // The size of the paper text into width and length; refused at the paper box when the text
    // names none.
    bool ReadPaper(const QString& paperText, int paperBoxId, int& width, int& length);
    // Refused at the paper box when the paper is smaller than the smallest (with tooSmall), at the
    // left margin when left and right do not fit the width, at the top margin when top and
    // bottom do not fit the length. Margins and their edits: left, top, right, bottom.
    bool CheckPaperFits(int width, int length, const int margins[4], int paperBoxId,
                        int firstMarginId, const QString& tooSmall);
};

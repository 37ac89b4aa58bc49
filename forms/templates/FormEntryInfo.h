#pragma once
// FormEntryInfo: one form (variant) of a document template, as the template list shows it and
// as a document keeps a copy of it. The per-page-sums flag belongs to the loaded layout: copying
// or assigning an entry leaves the target's flag alone.

#include <QString>
#include <memory>

#include "core/text/TextArray.h"

class FormEntryInfo {
public:
    FormEntryInfo() = default;
    FormEntryInfo(const FormEntryInfo& other) { CopyFrom(other); }
    FormEntryInfo& operator=(const FormEntryInfo& other) {
        CopyFrom(other);
        return *this;
    }
    ~FormEntryInfo() = default;

    // Every field but bPageSums; the parameter list is copied, not shared.
    void CopyFrom(const FormEntryInfo& other) {
        if (this == &other) return;
        nForm = other.nForm;
        sName = other.sName;
        sCaption = other.sCaption;
        nKind = other.nKind;
        sRightCode = other.sRightCode;
        nIconId = other.nIconId;
        bValid = other.bValid;
        bStoredVariant = other.bStoredVariant;
        pParams = other.pParams ? std::make_unique<CTextArray>(*other.pParams) : nullptr;
    }

    qint32 nForm = 0;      // form number within the template; registered entries have 0
    qint32 bPageSums = 0;  // per-page sums of the loaded layout
    QString sName;         // list text, document title, log note
    QString sCaption;      // the function description beside the name
    qint32 nKind = 0;      // 0: may be made new; 1: can only be opened
    QString sRightCode;    // four characters: module and item ("0114")
    qint32 nIconId = 0;
    qint32 bValid = 0;  // may be used (the template list sets it from the operator's rights)
    // 1 for a variant the user added, listed from QvFormList; 0 for the entry a module registered.
    qint32 bStoredVariant = 0;
    std::unique_ptr<CTextArray> pParams;  // stored variants listed from QvFormList carry one
};

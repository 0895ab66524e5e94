#pragma once

#include "fJOVBase.h"

#include <QString>

class QPushButton;

// What each list page gives its base: the kind code of its item lines, the tag and caption of
// its other-item button, how many check-list tab stops it uses, its tab and its caption.
struct TJOVListPageSettings {
    QString JOVCode;
    int OtherTag = 0;
    QString OtherCaption;
    int SectionTabCount = 0;
    QString TabName;
    QString PageCaption;
    const char* Name = "";
};

// The list pages of the editor: the encounter form's sections, the items of the chosen section
// to check, the encounter's items of the page's kind, and a button for items the form lacks.
class TfrmJOVBaseMain : public TfrmJOVBase {
    Q_OBJECT
public:
    TfrmJOVBaseMain(TComponent* AOwner, const TJOVListPageSettings& Settings, QWidget* Parent = nullptr);

    QPushButton* const btnOther;

    const QString& JOVCode() const { return FJOVCode; }
    int OtherTag() const { return FOtherTag; }

protected:
    QString FJOVCode;
    int FOtherTag = 0;
};

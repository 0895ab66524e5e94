#pragma once

#include "uVisitRelated.h"

#include <QGroupBox>
#include <QWidget>
#include <array>

class TKW508StaticText;
class TJOVData;
class TQLCheckBox;

// The "Visit Related To" questions of the visit type page: a Yes and a No box per question, the
// question's caption on the No box. The rules are TVisitRelatedRules'; the boxes show them.
class TfraVisitRelated : public QWidget {
    Q_OBJECT
public:
    explicit TfraVisitRelated(QWidget* Parent = nullptr);

    void InitAllow(const TSCConditions& SCCond);
    void InitRelated(const TJOVData& JOVData);
    void InitRelated(const TRelatedAnswers& Answers);
    void GetRelated(TJOVData& JOVData) const;
    TRelatedAnswers GetRelated() const { return FRules.Related(); }
    void CleanUp();
    // Group mode: every box disabled, every answer reads -1.
    void DisableAll();
    void setFontSize(int aNewSize);
    int getMinHeight() const;

    TQLCheckBox* YesBox(TRelatedQuestion Question) const { return FRows[Question].Yes; }
    TQLCheckBox* NoBox(TRelatedQuestion Question) const { return FRows[Question].No; }
    // The focusable stand-in that says a disabled question's caption + " disabled" while a
    // screen reader runs.
    TKW508StaticText* DisabledCaption(TRelatedQuestion Question) const { return FRows[Question].DisabledLabel; }

private:
    struct TRow {
        TQLCheckBox* Yes = nullptr;
        TQLCheckBox* No = nullptr;
        TKW508StaticText* DisabledLabel = nullptr;
        QString Caption;
    };

    void Show();
    void ShowDisabledCaptions();

    QGroupBox* FGroup;
    TVisitRelatedRules FRules;
    std::array<TRow, kRelatedQuestionCount> FRows;
};

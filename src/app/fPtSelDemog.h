#pragma once
#include "controls/fBase508Form.h"

#include <QString>

class QAction;
class QLabel;
class QPlainTextEdit;
class QScrollArea;

// The demographics of the patient highlighted on the selection page: a grid of captions and
// values, or, under a screen reader, a read-only memo that speaks them.
class TfrmPtSelDemog : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmPtSelDemog(TComponent* AOwner, QWidget* Parent = nullptr);

    const QString& LastDFN() const { return FLastDFN; }
    // Another DFN shows that patient; an empty one clears the panel.
    void SetLastDFN(const QString& Value);
    bool CVShow() const { return fCVShow; }
    void ShowDemog(const QString& ItemID);
    void ClearDemographics();
    void SetFontSize(int NewFontSize) override;

    QScrollArea* const sbDemog;
    QLabel* const lblPtName;
    QLabel* const lblSSN;
    QLabel* const lblPtSSN;
    QLabel* const lblDOB;
    QLabel* const lblPtDOB;
    QLabel* const lblSex;
    QLabel* const lblPtSex;
    QLabel* const lblVet;
    QLabel* const lblPtVet;
    QLabel* const lblSC;
    QLabel* const lblPtSC;
    QLabel* const lblLocation;
    QLabel* const lblPtLocation;
    QLabel* const lblRoomBed;
    QLabel* const lblPtRoomBed;
    QLabel* const lblCombatVet;
    QPlainTextEdit* const Memo;
    QAction* const mnuShowCV;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    QList<QLabel*> ValueLabels() const;
    void ScrollToTop();

    QString FLastDFN;
    bool fCVShow = false;
};

// The module's start: the panel is no dialog to the screen reader.
void InitPtSelDemogModule();

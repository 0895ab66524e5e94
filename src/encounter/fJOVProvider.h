#pragma once

#include "controls/fBase508Form.h"

#include <QString>
#include <array>

class QLabel;
class QPushButton;
class TJOVData;
class TJOVProviderList;
class TQLComboBox;

// Asks whether the pending default provider or the pending user is the encounter's primary
// provider, or lets the user pick one.
class TfrmJOVProvider : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmJOVProvider(TComponent* AOwner, QWidget* Parent = nullptr);

    QLabel* const lblMsg;
    TQLComboBox* const cboPrimary;
    QWidget* const pnlButtons;
    QPushButton* const btnSelect;
    QPushButton* const btnYes;
    QPushButton* const btnNo;

    // Asks about the candidate FUseDefault names, or goes straight to choosing; the modal result
    // (Abort without a candidate to ask about).
    int AskUser(bool ForceSelect);
    void btnSelectClick();
    // The text asked, line breaks as CR LF.
    const QString& Question() const { return FQuestion; }

private:
    friend bool EnsurePrimaryProvider(TJOVProviderList& Providers, TJOVData& JOVData, const QString& PatientName);

    void ShowQuestion(const QString& Text);
    void cboPrimaryNeedData(const QString& StartFrom, int Direction);
    void cboPrimaryChange();

    TJOVData* FJOVData = nullptr;
    bool FUseDefault = false;
    std::array<qint64, 2> FIEN{};
    std::array<QString, 2> FName;
    QString fPatientName;
    QString FQuestion;
};

// True when, after asking, the encounter still has no primary provider.
bool EnsurePrimaryProvider(TJOVProviderList& Providers, TJOVData& JOVData, const QString& PatientName);

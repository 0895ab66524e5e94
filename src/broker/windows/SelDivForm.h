#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class ISignonUi;
class QListWidget;

// "Select Division": the user's divisions as "(station) name"; the last one the server marks
// as the default is selected at the start.
class TSelDivForm : public QDialog {
public:
    // Divisions: "IEN^name^station^default", one a line.
    TSelDivForm(const QStringList& Divisions, ISignonUi& Ui, QWidget* Parent = nullptr);

    // The raw line chosen, nothing when the window was cancelled.
    const std::optional<QString>& Chosen() const { return FChosen; }

    QListWidget* DivListBox;

    static QString DisplayText(const QString& Division);

private:
    void Choose();

    QStringList FDivisions; // the raw lines, in the list's order
    ISignonUi& FUi;
    std::optional<QString> FChosen;
};

#pragma once

#include "access/KW508ComponentManager.h"
#include "platform/Component.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// A component a form may place to override what is said for one of its controls: fixed texts
// and query events that see, and may change, the text found so far. No window of the program
// places one; the registry honours one where present.
class TKW508ComponentAccessibility : public TComponent {
public:
    using TKW508ScreenReaderEvent = std::function<void(TObject* Sender, QString& Text)>;
    using TKW508ScreenReaderItemEvent = std::function<void(TObject* Sender, TAccessItem& Item)>;

    explicit TKW508ComponentAccessibility(TComponent* AOwner);
    ~TKW508ComponentAccessibility() override;

    QWidget* Component() const { return FComponent; }
    // Raises "<name> is already assigned to another TKW508ComponentAccessibility component" for a
    // control another override of the same owner has.
    void SetComponent(QWidget* Value);

    QString ComponentName, Caption, Instructions, ItemInstructions;
    TKW508ScreenReaderEvent OnComponentNameQuery, OnCaptionQuery, OnValueQuery, OnStateQuery, OnInstructionsQuery,
        OnItemInstructionsQuery;
    TKW508ScreenReaderItemEvent OnItemQuery;

private:
    QPointer<QWidget> FComponent;
};

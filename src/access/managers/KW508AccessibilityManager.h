#pragma once

#include "AccessData.h"
#include "ColumnList.h"

#include "access/KW508AccessibilityManagerBase.h"

#include <QLabel>
#include <QPointer>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QLabel;
class QObject;
class TKW508AccessibilityManager;

// Where one control's spoken caption comes from: the control itself (UseDefault), a label, a
// fixed text or a string property; whichever is set last wins. It also holds the component
// manager the form attached to the control, and a list view's spoken columns.
class TKW508AccessibilityItem {
public:
    TKW508AccessibilityItem(TKW508AccessibilityManager& Manager, QWidget* Component);
    ~TKW508AccessibilityItem();
    TKW508AccessibilityItem(const TKW508AccessibilityItem&) = delete;
    TKW508AccessibilityItem& operator=(const TKW508AccessibilityItem&) = delete;

    QWidget* Component() const { return FComponent; }
    TKW508AccessibilityManager& Manager() const { return FManager; }

    QLabel* AccessLabel() const { return FLabel; }
    void SetAccessLabel(QLabel* Label);
    const QString& AccessProperty() const { return FProperty; }
    // Outside a string property of the control's class, the name is refused silently.
    void SetAccessProperty(const QString& Name);
    const QString& AccessText() const { return FText; }
    void SetAccessText(const QString& Text);
    bool UseDefault() const { return FDefault; }
    // False on an item without a property falls back to the control's default caption property.
    void SetUseDefault(bool Value);

    TKW508ComponentManager* ComponentManager() const { return FComponentManager.get(); }
    void SetComponentManager(std::unique_ptr<TKW508ComponentManager> Manager);
    std::unique_ptr<TKW508ComponentManager> TakeComponentManager();

    // Only a list view has one.
    TColumnList* AccessColumns() const { return FAccessCol.get(); }

    TKW508AccessibilityStatus Status() const { return FStatus; }
    void UpdateStatus();
    // The control's component path.
    QString ControlName() const;
    // The path, two blanks and the class name in parentheses.
    QString DisplayName() const;

private:
    void SourceChanged();

    TKW508AccessibilityManager& FManager;
    QWidget* FComponent;
    std::unique_ptr<TKW508ComponentManager> FComponentManager;
    QPointer<QLabel> FLabel;
    QString FProperty;
    QString FText;
    bool FDefault = false;
    TKW508AccessibilityStatus FStatus = TKW508AccessibilityStatus::stsNoData;
    std::unique_ptr<TColumnList> FAccessCol;
};

// Told when a control's caption source changes (label, text, property or UseDefault).
using TCaptionSourceObserver = std::function<void(TKW508AccessibilityItem& Item)>;
void SetCaptionSourceObserver(TCaptionSourceObserver Observer);

// Every form's amgrMain once the framework's factory is in place. It keeps one item for each
// named control of its form (the form included, controls of embedded forms not), reads the
// settings each class level stores and applies them once the form is built, follows the controls
// that come and go, and registers them with the component registry while a screen reader is
// served.
class TKW508AccessibilityManager : public TKW508AccessibilityManagerBase {
public:
    explicit TKW508AccessibilityManager(TComponent* AOwner);
    ~TKW508AccessibilityManager() override;

    // The form it describes.
    QWidget* Form() const;

    void ReadAccessData(const QString& Data) override;
    // Applies what was read, ensures the form's item and refreshes.
    void Loaded() override;
    // The settings as the form would store them, each status recomputed.
    QString WriteAccessData();

    QLabel* GetAccessLabel(QWidget* Component);
    void SetAccessLabel(QWidget* Component, QLabel* Label) override;
    QString GetAccessText(QWidget* Component);
    void SetAccessText(QWidget* Component, const QString& Text) override;
    QString GetAccessProperty(QWidget* Component);
    void SetAccessProperty(QWidget* Component, const QString& Name);
    bool GetUseDefault(QWidget* Component);
    void SetUseDefault(QWidget* Component, bool Value);
    TKW508ComponentManager* GetComponentManager(QWidget* Component) const override;
    void SetComponentManager(QWidget* Component, std::unique_ptr<TKW508ComponentManager> Manager) override;
    // The control's manager, which the caller owns from now on.
    std::unique_ptr<TKW508ComponentManager> TakeComponentManager(QWidget* Component);
    // Only a list view has columns: nullptr, or nothing, for any other control.
    TColumnList* GetAccessCols(QWidget* Component);
    void SetAccessCols(QWidget* Component, const TColumnList& Columns);

    QStringList GetProperties(QWidget* Component);
    // One line per label of the form: path="caption", sorted.
    QStringList GetLabelStrings();

    // The caption the screen reader is given for the control; empty leaves it to its own reading.
    QString GetAccessCaption(QWidget* Component);
    QString GetComponentPath(const QWidget* Control) const;

    // One item per described control afterwards.
    void RefreshComponents();

    // nullptr for nullptr; without Create, nullptr for a control without an item.
    TKW508AccessibilityItem* FindItem(QWidget* Component, bool CreateIfNotFound);
    TKW508AccessibilityItem* EnsureItemExists(QWidget* Component) { return FindItem(Component, true); }
    bool DeleteItem(QWidget* Component);
    int ItemCount() const { return static_cast<int>(FItems.size()); }
    TKW508AccessibilityItem& Item(int Index) const { return *FItems.at(Index); }

    void NotifySourceChanged(TKW508AccessibilityItem& Item);

private:
    class TWatcher;
    friend class TWatcher;

    void ApplyData();
    void Watch(QWidget* Control);
    void ScheduleRefresh();
    void ControlFreed(QObject* Control);
    void FreeItem(size_t Index);
    std::vector<QWidget*> DescribedControls() const;

    std::vector<std::unique_ptr<TKW508AccessibilityItem>> FItems;
    std::unordered_map<const QObject*, TKW508AccessibilityItem*> FRegistry;
    std::vector<TDFMData> FDFMData;
    std::unique_ptr<TWatcher> FWatcher;
    bool FDestroying = false;
};

// The accessibility manager of the form that owns Control; nullptr when none.
TKW508AccessibilityManager* ManagerOfControl(const QWidget* Control);

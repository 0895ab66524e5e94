#pragma once

#include "KW508MSAASupport.h"

#include "platform/Component.h"
#include "platform/ImageList.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TKW508ImageListLabeler;

// The spoken caption of one image index, or of one overlay index, of the labeler's image list.
class TKW508ImageListLabel {
public:
    explicit TKW508ImageListLabel(TKW508ImageListLabeler& Owner) : FOwner(Owner) {}

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    // Outside the image list's indexes, or without an image list, -1 (unless the labeler is still
    // being built).
    void SetImageIndex(int Value);
    int OverlayIndex() const { return FOverlayIndex; }
    // Only 0 to 15 are taken.
    void SetOverlayIndex(int Value);

private:
    friend class TKW508ImageListLabeler;
    TKW508ImageListLabeler& FOwner;
    QString FCaption;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
};

// One tree view or list view the labeler speaks the images of.
class TKW508ImageListComponent {
public:
    explicit TKW508ImageListComponent(TKW508ImageListLabeler& Owner) : FOwner(Owner) {}
    ~TKW508ImageListComponent();

    QWidget* Component() const { return FComponent; }
    // A tree view or a list view; anything else raises "Invalid component class used in
    // TKW508ImageListComponent". When the control is freed, the item has none.
    void SetComponent(QWidget* Value);
    // Which of the control's image lists the labeler's image list is.
    TKW508ImageListTypes ImageListTypes() const;

private:
    TKW508ImageListLabeler& FOwner;
    QPointer<QWidget> FComponent;
    QMetaObject::Connection FComponentNotifier;
};

// Gives a spoken caption to each image index of an image list and attaches the captions, through
// the accessible names server, to the tree and list views named in Components, while a screen
// reader is served. It is inactive until its form is built, and detaches everything when freed.
class TKW508ImageListLabeler : public TComponent {
public:
    using TNotifyEvent = std::function<void(TObject* Sender)>;

    // On a form or a data module only.
    explicit TKW508ImageListLabeler(TComponent* AOwner);
    ~TKW508ImageListLabeler() override;

    void Loaded() override;

    int LabelCount() const { return static_cast<int>(FItems.size()); }
    TKW508ImageListLabel& Labels(int Index) const { return *FItems.at(Index); }
    TKW508ImageListLabel& AddLabel();
    void DeleteLabel(int Index);
    void ClearLabels();

    // The labeler's Components (a component's own Components are what it owns).
    int LabeledComponentCount() const { return static_cast<int>(FComponents.size()); }
    TKW508ImageListComponent& LabeledComponents(int Index) const { return *FComponents.at(Index); }
    TKW508ImageListComponent& AddLabeledComponent(QWidget* Component = nullptr);
    void DeleteLabeledComponent(int Index);

    TImageList* ImageList() const { return FImageList; }
    // Labels follow for every index of the new list that none has yet.
    void SetImageList(TImageList* Value);
    TKW508ImageListLabeler* RemoteLabeler() const { return FRemoteLabeler; }
    // Another labeler's labels and image list are used in place of this one's, which are cleared.
    void SetRemoteLabeler(TKW508ImageListLabeler* Value);

    TNotifyEvent OnChange;

    // The controls' image lists changed at run time: every control is attached afresh.
    void ComponentImageListChanged() { SyncImageListComponents(true); }

    // The event the names server calls.
    void ImageIndexQuery(QWidget* Sender, int ImageIndex, TKW508ImageListType ImageType, QString& ImageText);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TKW508ImageListLabel;
    friend class TKW508ImageListComponent;

    // The image list in question: the own one or else the remote labeler's.
    TImageList* EffectiveImageList() const;
    const QStringList& ImageCaptions();
    const QStringList& OverlayCaptions();
    void LabelsChanged();
    void LabelImageIndexChanged();
    void ImageListChanged();
    void SyncImageListComponents(bool Force);

    bool FStartup = true;
    std::vector<QPointer<QWidget>> FOldComponentList;
    std::vector<std::unique_ptr<TKW508ImageListLabel>> FItems;
    std::vector<std::unique_ptr<TKW508ImageListComponent>> FComponents;
    QPointer<TImageList> FImageList;
    QMetaObject::Connection FChangeLink;
    TKW508ImageListLabeler* FRemoteLabeler = nullptr;
    QStringList FImageData;
    QStringList FOverlayData;
    bool FBuildOverlayData = true;
    bool FItemChange = false;
    bool FImageListChanged = false;
    bool FImageListChanging = false;
    bool FDestroying = false;
};

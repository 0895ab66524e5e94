/*
 * Turns image indexes into spoken captions and keeps a set of tree and list views attached to the
 * names server. Labels hold the captions; a change to one empties the labeler's two caption lists,
 * which are built again at the next query. A change to the labeled components runs
 * SyncImageListComponents, which compares the wanted controls with those attached last time and
 * attaches or detaches the difference. The server then calls ImageIndexQuery, which answers from
 * this labeler or from the remote one. Nothing is attached before Loaded has run.
 */
#include "KW508ImageListLabeler.h"

#include "KW508Classes.h"

#include "access/KW508AccessibilityRouter.h"
#include "controls/ListViewItems.h"
#include "controls/QLTreeView.h"

#include <QWidget>
#include <algorithm>

namespace {

const QString kLabelerClass = QStringLiteral("TKW508ImageListLabeler");

bool Contains(const std::vector<QPointer<QWidget>>& List, const QWidget* Control) {
    return std::any_of(List.begin(), List.end(), [Control](const QPointer<QWidget>& w) { return w == Control; });
}

} // namespace

void TKW508ImageListLabel::SetCaption(const QString& Value) {
    if (Value == FCaption)
        return;
    FCaption = Value;
    FOwner.LabelsChanged();
}

void TKW508ImageListLabel::SetImageIndex(int Value) {
    // During loading the index is kept unchecked, since the image list may not be set yet.
    // Afterwards it must exist in the list: with 5 images, 4 is kept and 5 becomes -1.
    if (!FOwner.Loading()) {
        const TImageList* images = FOwner.ImageList();
        if (!images || Value < 0 || Value >= images->Count())
            Value = -1;
    }
    // Compared after the range check, so an invalid index given to a label that is already at -1
    // changes nothing and notifies nobody.
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    FOwner.LabelImageIndexChanged();
    FOwner.LabelsChanged();
}

void TKW508ImageListLabel::SetOverlayIndex(int Value) {
    // A value outside the range is ignored and the earlier index stays, unlike SetImageIndex,
    // which falls back to -1.
    if (Value < 0 || Value > 15 || Value == FOverlayIndex)
        return;
    FOverlayIndex = Value;
    FOwner.LabelsChanged();
}

TKW508ImageListComponent::~TKW508ImageListComponent() {
    // The lambda connected in SetComponent holds this item's address and has no receiver object
    // that would end the connection, so it must be cut before the item goes.
    QObject::disconnect(FComponentNotifier);
}

void TKW508ImageListComponent::SetComponent(QWidget* Value) {
    if (Value == FComponent)
        return;
    if (Value && !dynamic_cast<TQLTreeView*>(Value) && !dynamic_cast<IListViewItems*>(Value))
        throw EKW508AccessibilityException(QStringLiteral("Invalid component class used in ")
                                           + QStringLiteral("TKW508ImageListComponent"));
    // The old control's connection goes first; otherwise its later destruction would clear
    // FComponent although that already points to the new control.
    QObject::disconnect(FComponentNotifier);
    FComponent = Value;
    if (Value)
        FComponentNotifier = QObject::connect(Value, &QObject::destroyed, [this] { FComponent = nullptr; });
    FOwner.SyncImageListComponents(false);
}

TKW508ImageListTypes TKW508ImageListComponent::ImageListTypes() const {
    const TImageList* images = FOwner.EffectiveImageList();
    if (!images)
        return {};
    // The lists are compared by identity. A control that shows some other image list gets an empty
    // set, so its server entry matches no image type and supplies no caption.
    TKW508ImageListTypes types;
    if (const auto* tree = dynamic_cast<const TQLTreeView*>(FComponent.data())) {
        if (tree->Images() == images)
            types.insert({TKW508ImageListType::iltImages, TKW508ImageListType::iltOverlayImages});
    } else if (const auto* list = dynamic_cast<const IListViewItems*>(FComponent.data())) {
        if (list->SmallImages() == images)
            types.insert({TKW508ImageListType::iltOverlayImages, TKW508ImageListType::iltSmallImages});
    }
    return types;
}

TKW508ImageListLabeler::TKW508ImageListLabeler(TComponent* AOwner) : TComponent(AOwner) {
    CheckComponentPlacement(kLabelerClass, this, AOwner, true, true);
}

TKW508ImageListLabeler::~TKW508ImageListLabeler() {
    FDestroying = true;
    // With the components emptied first, the sync finds no control wanted and detaches those of
    // the previous run. The event they hold captures this labeler, so that has to happen before it
    // is gone.
    FItems.clear();
    FComponents.clear();
    SyncImageListComponents(false);
    QObject::disconnect(FChangeLink);
    if (FRemoteLabeler)
        FRemoteLabeler->RemoveFreeNotification(this);
}

void TKW508ImageListLabeler::Loaded() {
    TComponent::Loaded();
    // Cleared before the sync, which returns at once while FStartup is set.
    FStartup = false;
    // Synchronised at once: processing events here could free the form being built.
    SyncImageListComponents(false);
}

TKW508ImageListLabel& TKW508ImageListLabeler::AddLabel() {
    FItems.push_back(std::make_unique<TKW508ImageListLabel>(*this));
    LabelsChanged();
    return *FItems.back();
}

void TKW508ImageListLabeler::DeleteLabel(int Index) {
    FItems.erase(FItems.begin() + Index);
    LabelsChanged();
}

void TKW508ImageListLabeler::ClearLabels() {
    FItems.clear();
    LabelsChanged();
}

TKW508ImageListComponent& TKW508ImageListLabeler::AddLabeledComponent(QWidget* Component) {
    FComponents.push_back(std::make_unique<TKW508ImageListComponent>(*this));
    TKW508ImageListComponent& item = *FComponents.back();
    // SetComponent runs the sync itself once a control is given; the item is already in
    // FComponents by then, so that sync sees it.
    if (Component)
        item.SetComponent(Component);
    else
        SyncImageListComponents(false);
    return item;
}

void TKW508ImageListLabeler::DeleteLabeledComponent(int Index) {
    FComponents.erase(FComponents.begin() + Index);
    SyncImageListComponents(false);
}

void TKW508ImageListLabeler::SetImageList(TImageList* Value) {
    if (FImageListChanging || FRemoteLabeler || Value == FImageList)
        return;
    QObject::disconnect(FChangeLink);
    FImageList = Value;
    if (Value)
        FChangeLink = QObject::connect(Value, &TImageList::Changed, [this] { ImageListChanged(); });
    // Only indexes without a label get one: a list of 4 images with labels at 0 and 2 gains labels
    // at 1 and 3, with empty captions.
    if (Value && Value->Count() > 0)
        for (int index = 0; index < Value->Count(); ++index)
            if (std::none_of(FItems.begin(), FItems.end(), [index](const auto& l) { return l->ImageIndex() == index; })) {
                TKW508ImageListLabel& label = AddLabel();
                // Written straight to the field, so OnChange is not raised for each label but once
                // at the end.
                label.FImageIndex = index;
            }
    LabelsChanged();
    if (OnChange)
        OnChange(this);
}

void TKW508ImageListLabeler::SetRemoteLabeler(TKW508ImageListLabeler* Value) {
    if (Value == FRemoteLabeler)
        return;
    // Own labels and list are cleared while FRemoteLabeler still has its earlier value, because
    // SetImageList does nothing once a remote labeler is set.
    if (Value) {
        ClearLabels();
        SetImageList(nullptr);
    }
    if (FRemoteLabeler)
        FRemoteLabeler->RemoveFreeNotification(this);
    FRemoteLabeler = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TKW508ImageListLabeler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The remote labeler is being freed; dropping the pointer keeps later queries and the
    // destructor from using it.
    if (Operation == TOperation::opRemove && AComponent == FRemoteLabeler)
        FRemoteLabeler = nullptr;
}

TImageList* TKW508ImageListLabeler::EffectiveImageList() const {
    if (FImageList)
        return FImageList;
    return FRemoteLabeler ? FRemoteLabeler->ImageList() : nullptr;
}

void TKW508ImageListLabeler::LabelsChanged() {
    FImageData.clear();
    FOverlayData.clear();
    // Overlay captions need a flag of their own, as an empty list is also a valid result when no
    // label has an overlay index.
    FBuildOverlayData = true;
}

void TKW508ImageListLabeler::LabelImageIndexChanged() {
    // While ImageListChanged goes through the labels, a change is only noted in FItemChange, so
    // that OnChange comes once after the loop.
    if (FImageListChanged)
        FItemChange = true;
    else if (OnChange)
        OnChange(this);
}

void TKW508ImageListLabeler::ImageListChanged() {
    if (!OnChange)
        return;
    FImageListChanged = true;
    FItemChange = false;
    for (const auto& label : FItems) {
        label->SetImageIndex(label->ImageIndex());
        if (FItemChange)
            break;
    }
    FImageListChanged = false;
    // The flag is reset before OnChange runs, so a handler that changes the labeler again starts
    // from a clear state.
    if (std::exchange(FItemChange, false))
        OnChange(this);
}

const QStringList& TKW508ImageListLabeler::ImageCaptions() {
    // The position in the list is the image index, with gaps filled by empty strings: labels at 0
    // and 3 give four entries, 1 and 2 empty. Labels at -1 are left out, and of two labels with
    // one index the later wins.
    if (FImageData.isEmpty() && !FItems.empty())
        for (const auto& label : FItems)
            if (label->ImageIndex() >= 0) {
                while (FImageData.size() <= label->ImageIndex())
                    FImageData += QString();
                FImageData[label->ImageIndex()] = label->Caption();
            }
    return FImageData;
}

const QStringList& TKW508ImageListLabeler::OverlayCaptions() {
    if (FBuildOverlayData) {
        FBuildOverlayData = false;
        FOverlayData.clear();
        for (const auto& label : FItems)
            if (label->OverlayIndex() >= 0) {
                while (FOverlayData.size() <= label->OverlayIndex())
                    FOverlayData += QString();
                FOverlayData[label->OverlayIndex()] = label->Caption();
            }
    }
    return FOverlayData;
}

void TKW508ImageListLabeler::ImageIndexQuery(QWidget*, int ImageIndex, TKW508ImageListType ImageType,
                                             QString& ImageText) {
    if (ImageIndex < 0)
        return;
    // The remote labeler's own labels are used; a remote labeler that it may have in turn is not
    // followed.
    TKW508ImageListLabeler& source = FRemoteLabeler ? *FRemoteLabeler : *this;
    const QStringList& captions =
        ImageType == TKW508ImageListType::iltOverlayImages ? source.OverlayCaptions() : source.ImageCaptions();
    // An index past the end yields an empty string, so images without a label need no check.
    ImageText = captions.value(ImageIndex);
}

// Attaches the controls that are new since the last run and detaches those no longer listed. Force
// attaches the known ones again too, so that their image list types are read afresh. With neither
// wanted nor earlier controls there is nothing to do.
void TKW508ImageListLabeler::SyncImageListComponents(bool Force) {
    if (FStartup || !ScreenReaderFrameworkActive() || (FComponents.empty() && FOldComponentList.empty()))
        return;
    std::vector<QPointer<QWidget>> attached;
    struct TReplaceOld {
        TKW508ImageListLabeler& Labeler;
        std::vector<QPointer<QWidget>>& Attached;
        ~TReplaceOld() { Labeler.FOldComponentList = std::move(Attached); }
    };
    // The labeler's address serves as the key of the event: the server finds an existing entry by
    // it, and DetachMSAAImageEvent below removes by the same one.
    const TKW508OnImageIndexQueryEvent event{
        this, [this](QWidget* Sender, int ImageIndex, TKW508ImageListType ImageType, QString& ImageText) {
            ImageIndexQuery(Sender, ImageIndex, ImageType, ImageText);
        }};
    std::vector<QPointer<QWidget>> old = FOldComponentList;
    {
        // The new list replaces the old one, also when an attach raises.
        TReplaceOld replace{*this, attached};
        for (const auto& item : FComponents) {
            QWidget* control = item->Component();
            // A control named by two items is attached once, with the types the first item
            // reports.
            if (!control || Contains(attached, control))
                continue;
            if (!Contains(old, control) || Force)
                AttachMSAAImageEvent(control, item->ImageListTypes(), event);
            attached.emplace_back(control);
        }
        // A control freed in the meantime reads as null here and is skipped; its server has
        // already removed itself.
        for (const QPointer<QWidget>& control : old)
            if (control && !Contains(attached, control))
                DetachMSAAImageEvent(control, this);
    }
}

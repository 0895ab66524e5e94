#pragma once

#include "common/Inspectable.h"
#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One thing created in this session that is not yet final.
class TChangeItem : public TObject {
public:
    TChangeItem(int ItemType, const QString& ID, const QString& Text, const QString& GroupName, int SignState,
                const QString& ParentID, qint64 User, const QString& OrderDG, bool DCOrder, bool Delay);

    int ItemType() const { return FItemType; }
    const QString& ID() const { return FID; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    const QString& GroupName() const { return FGroupName; }
    const QString& ParentID() const { return FParentID; }
    int SignState = 0;
    qint64 User = 0;
    QString OrderDG;
    bool DCOrder = false;
    bool Delay = false;

private:
    int FItemType;
    QString FID;
    QString FText;
    QString FGroupName;
    QString FParentID;
};

// The change list: documents (kinds 10, 12, 15, 18), orders (20) and encounter data (30) by
// kind and ID; other kinds have no list and are ignored. A document leaves the list unlocked on
// the server.
class TChanges : public TObject, public IInspectable {
public:
    static constexpr int kNote = 10;
    static constexpr int kOrder = 20;
    static constexpr int kEncounter = 30;

    // Takes over the entry being removed; without it the entry is freed.
    std::function<void(TChanges& Sender, std::unique_ptr<TChangeItem> Item)> OnRemove;

    ~TChanges() override;
    // What the debug view shows of it.
    QString InspectedClassName() const override;
    QList<TInspectedField> InspectedFields() const override;

    // An ID already listed under the kind only gets the new text.
    void Add(int ItemType, const QString& AnID, const QString& ItemText, const QString& GroupName, int SignState,
             const QString& AParentID = {}, qint64 User = 0, const QString& OrderDG = {}, bool DCOrder = false,
             bool Delay = false, bool ProblemAdded = false);
    bool Exist(int ItemType, const QString& AnID) const;
    // Removes every entry of that ID; for a document kind the note is unlocked whether or not it
    // was listed.
    void Remove(int ItemType, const QString& AnID);
    // Unlocks every document listed, then forgets everything.
    void Clear();

    int Count() const { return FCount; }
    const std::vector<std::unique_ptr<TChangeItem>>& Documents() const { return FDocuments; }
    const std::vector<std::unique_ptr<TChangeItem>>& Orders() const { return FOrders; }
    const std::vector<std::unique_ptr<TChangeItem>>& JOV() const { return FJOV; }
    const TStringList& OrderGrp() const { return FOrderGrp; }
    const TStringList& JOVGrp() const { return FJOVGrp; }
    bool RefreshCoverPL() const { return FRefreshCoverPL; }
    bool RefreshProblemList() const { return FRefreshProblemList; }

private:
    using TItems = std::vector<std::unique_ptr<TChangeItem>>;
    // The kind's list, const as Self is; nullptr for a kind without one.
    template <typename Self>
    static auto ListOf(Self& Changes, int ItemType) -> decltype(&Changes.FDocuments);
    static bool IsDocument(int ItemType);

    int FCount = 0;
    TItems FDocuments;
    TItems FOrders;
    TStringList FOrderGrp;
    TItems FJOV;
    TStringList FJOVGrp;
    bool FRefreshCoverPL = false;
    bool FRefreshProblemList = false;
};

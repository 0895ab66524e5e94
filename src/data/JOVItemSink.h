#pragma once

#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>
#include <memory>
#include <vector>

// Where the encounter data copies its items for an editor grid: each copy comes with its grid
// text, and the receiver owns it from then on.
class IJOVItemSink {
public:
    virtual ~IJOVItemSink() = default;
    virtual void AddItem(const QString& Line, std::unique_ptr<TObject> Item) = 0;
};

// A string list: the grid text as the line, the copy as its object (freed by the list when it
// owns its objects, by the caller otherwise).
class TStringListItemSink : public IJOVItemSink {
public:
    explicit TStringListItemSink(TStringList& Dest) : FDest(Dest) {}
    void AddItem(const QString& Line, std::unique_ptr<TObject> Item) override {
        FDest.AddObject(Line, Item.release());
    }

private:
    TStringList& FDest;
};

// A plain list of the copies.
class TPlainListItemSink : public IJOVItemSink {
public:
    explicit TPlainListItemSink(std::vector<std::unique_ptr<TObject>>& Dest) : FDest(Dest) {}
    void AddItem(const QString&, std::unique_ptr<TObject> Item) override { FDest.push_back(std::move(Item)); }

private:
    std::vector<std::unique_ptr<TObject>>& FDest;
};

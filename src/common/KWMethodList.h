#pragma once

#include "platform/Exception.h"
#include "platform/Method.h"

#include <vector>

// A list of methods of one signature, in the order they were added. A method is found by its
// code and its object; one without an object is never found, so adding it twice keeps two
// entries and removing it does nothing. A method without code is not added: calling it would
// crash whoever walks the list.
template <class Signature>
class TKWMethodList {
public:
    using TMethodType = TMethod<Signature>;

    void Add(const TMethodType& Method) {
        if (Method && IndexOf(Method) < 0)
            FMethods.push_back(Method);
    }

    int IndexOf(const TMethodType& Method) const {
        if (!Method || !Method.Data())
            return -1;
        for (int i = 0; i < Count(); ++i)
            if (FMethods[i] == Method)
                return i;
        return -1;
    }

    void Remove(const TMethodType& Method) {
        if (const int i = IndexOf(Method); i >= 0)
            Delete(i);
    }

    void Delete(int Index) {
        CheckIndex(Index);
        FMethods.erase(FMethods.begin() + Index);
    }

    void Clear() { FMethods.clear(); }
    int Count() const { return static_cast<int>(FMethods.size()); }

    TMethodType Methods(int Index) const {
        CheckIndex(Index);
        return FMethods[Index];
    }

private:
    void CheckIndex(int Index) const {
        if (Index < 0 || Index >= Count())
            throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    }

    std::vector<TMethodType> FMethods;
};

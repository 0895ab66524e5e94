#pragma once

#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>
#include <vector>

// The kind of one remote-procedure parameter. The order matters only inside the program.
enum class TParamType { literal, reference, list, global, empty, stream, undefined };

QString ParamTypeName(TParamType Type);

// The value holder of one subscript of a TMult.
class TString : public TObject {
public:
    explicit TString(QString Value = {}) : Str(std::move(Value)) {}
    QString Str;
};

// The subscripted values of a list or global parameter. Subscripts are compared without regard
// to case and keep the spelling they were first given; unsorted, they keep the order in which
// they were first assigned.
class TMult : public TComponent {
public:
    explicit TMult(TComponent* AOwner);
    ~TMult() override;

    // Raises when the subscript is not present; the text names the broker, the parameter's
    // index, the TMult and the subscript.
    QString MultArray(const QString& Subscript) const;
    void SetMultArray(const QString& Subscript, const QString& Value);
    QString operator[](const QString& Subscript) const { return MultArray(Subscript); }

    quint16 Count() const { return static_cast<quint16>(FMultiple.Count()); }
    QString First() const;
    QString Last() const;
    QString Order(const QString& StartSubscript, int Direction) const;
    int Position(const QString& Subscript) const { return FMultiple.IndexOf(Subscript); }
    QString Subscript(int Position) const;
    // The value at a position of the order, for a walk over every subscript.
    QString ValueAt(int Position) const;
    void SetValueAt(int Position, const QString& Value);

    bool Sorted() const { return FMultiple.Sorted(); }
    void SetSorted(bool Value) { FMultiple.SetSorted(Value); }

    void Clear() { FMultiple.Clear(); }
    void Assign(const TMult& Source);
    // Lines become the values of the subscripts "0", "1", "2" ... in line order.
    void Assign(const TStringList& Source);

private:
    QString UndefinedMessage(const QString& Subscript) const;

    TStringList FMultiple{true};
};

// One parameter of a call.
class TParamRecord : public TComponent {
public:
    explicit TParamRecord(TComponent* AOwner);

    TMult& Mult() const { return *FMult; }
    const QString& Value() const { return FValue; }
    void SetValue(const QString& Value) { FValue = Value; }
    TParamType PType() const { return FPType; }
    void SetPType(TParamType Type) { FPType = Type; }

private:
    TMult* FMult; // owned as a component
    QString FValue;
    TParamType FPType = TParamType::undefined;
};

// The ordered parameter list of the next call. Any index can be read: what is missing up to it
// is created as undefined records, so callers set PType and Value at any index directly.
class TParams : public TComponent {
public:
    explicit TParams(TComponent* AOwner);
    ~TParams() override;

    TParamRecord& ParamArray(int Index);
    TParamRecord& operator[](int Index) { return ParamArray(Index); }
    // Reads without creating: nullptr for an index not yet used.
    const TParamRecord* Find(int Index) const;
    int IndexOf(const TParamRecord* Record) const;

    quint16 Count() const { return static_cast<quint16>(FParameters.size()); }
    void Clear();
    void Assign(const TParams& Source);

private:
    std::vector<TParamRecord*> FParameters; // owned as components
};

/*
 * Holds the parameters of a remote call as a growing list of records, each with a plain value, a
 * type and a set of subscripted values. Records are reached by index and created on demand, and a
 * record makes its subscript holder in its constructor. Subscripts live in one string list whose
 * attached objects carry the values, so a position in that list finds both. Copying clears the
 * target first and then rebuilds it through the same calls that callers use. The error text for an
 * unknown subscript is built by walking the owner chain up to the broker.
 */
#include "Params.h"

#include "Calvane.h"
#include "platform/Exception.h"
#include "platform/Registry.h"

QString ParamTypeName(TParamType Type) {
    switch (Type) {
    case TParamType::literal: return QStringLiteral("literal");
    case TParamType::reference: return QStringLiteral("reference");
    case TParamType::list: return QStringLiteral("list");
    case TParamType::global: return QStringLiteral("global");
    case TParamType::empty: return QStringLiteral("empty");
    case TParamType::stream: return QStringLiteral("stream");
    case TParamType::undefined: return QStringLiteral("undefined");
    }
    // Reached just by a value outside the enumeration, such as one cast from a number.
    return {};
}

TMult::TMult(TComponent* AOwner) : TComponent(AOwner) {}

TMult::~TMult() {
    Clear();
}

QString TMult::UndefinedMessage(const QString& Subscript) const {
    // The prefix needs the whole chain of owners, record, list and broker; a broken link leaves it
    // empty. For an unnamed broker, subscript X of the third parameter reads
    // "TCalvane_instance.Param[2].Mult[X]".
    QString prefix;
    const auto* record = dynamic_cast<const TParamRecord*>(Owner());
    const auto* params = record ? dynamic_cast<const TParams*>(record->Owner()) : nullptr;
    const auto* broker = params ? dynamic_cast<const TCalvane*>(params->Owner()) : nullptr;
    if (broker)
        prefix = Iif(broker->Name().isEmpty(), QStringLiteral("TCalvane_instance"), broker->Name()) + ".Param["
                 + QString::number(params->IndexOf(record)) + "].";
    return prefix + Iif(Name().isEmpty(), QStringLiteral("TMult_instance"), Name()) + "[" + Subscript + "]\r\n"
           + "is undefined";
}

QString TMult::MultArray(const QString& Subscript) const {
    const int index = FMultiple.IndexOf(Subscript);
    if (index < 0)
        throw Exception(UndefinedMessage(Subscript));
    return static_cast<const TString*>(FMultiple.Objects(index))->Str;
}

void TMult::SetMultArray(const QString& Subscript, const QString& Value) {
    // Changing the value in place keeps the subscript's position, so a walk by Order is not
    // disturbed by assignments to subscripts it already holds.
    const int index = FMultiple.IndexOf(Subscript);
    if (index < 0)
        FMultiple.AddObject(Subscript, new TString(Value));
    else
        static_cast<TString*>(FMultiple.Objects(index))->Str = Value;
}

QString TMult::First() const {
    return FMultiple.Count() > 0 ? FMultiple.Strings(0) : QString();
}

QString TMult::Last() const {
    return FMultiple.Count() > 0 ? FMultiple.Strings(FMultiple.Count() - 1) : QString();
}

// Steps through the subscripts, with an empty string as both start and end. With A, B and C
// stored, direction 1 gives A from "", B from "A" and "" from "C"; direction -1 from "" gives C.
// An unknown start also gives "".
QString TMult::Order(const QString& StartSubscript, int Direction) const {
    if (StartSubscript.isEmpty())
        return Direction < 1 ? Last() : First();
    const int index = FMultiple.IndexOf(StartSubscript);
    if (index < 0 || Direction == 0)
        return {};
    return Subscript(Direction > 0 ? index + 1 : index - 1);
}

QString TMult::Subscript(int Position) const {
    return Position >= 0 && Position < FMultiple.Count() ? FMultiple.Strings(Position) : QString();
}

QString TMult::ValueAt(int Position) const {
    // The range is not checked here, so callers keep Position between 0 and Count() - 1.
    return static_cast<const TString*>(FMultiple.Objects(Position))->Str;
}

void TMult::SetValueAt(int Position, const QString& Value) {
    static_cast<TString*>(FMultiple.Objects(Position))->Str = Value;
}

// Copies subscripts and values in the source's order; whether the list is sorted is not taken
// over.
void TMult::Assign(const TMult& Source) {
    if (&Source == this)
        return;
    Clear();
    for (int i = 0; i < Source.FMultiple.Count(); ++i)
        SetMultArray(Source.FMultiple.Strings(i), static_cast<const TString*>(Source.FMultiple.Objects(i))->Str);
}

void TMult::Assign(const TStringList& Source) {
    Clear();
    for (int i = 0; i < Source.Count(); ++i)
        SetMultArray(QString::number(i), Source.Strings(i));
}

TParamRecord::TParamRecord(TComponent* AOwner) : TComponent(AOwner), FMult(new TMult(this)) {
    FMult->SetName(QStringLiteral("Mult"));
}

TParams::TParams(TComponent* AOwner) : TComponent(AOwner) {}

TParams::~TParams() {
    Clear();
}

TParamRecord& TParams::ParamArray(int Index) {
    if (Index < 0)
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // Index 4 on a list of two adds records 2, 3 and 4. The vector holds pointers, so references
    // to earlier records stay valid while it grows.
    while (static_cast<int>(FParameters.size()) <= Index)
        FParameters.push_back(new TParamRecord(this));
    return *FParameters[Index];
}

const TParamRecord* TParams::Find(int Index) const {
    return Index >= 0 && Index < static_cast<int>(FParameters.size()) ? FParameters[Index] : nullptr;
}

int TParams::IndexOf(const TParamRecord* Record) const {
    for (size_t i = 0; i < FParameters.size(); ++i)
        if (FParameters[i] == Record)
            return static_cast<int>(i);
    return -1;
}

void TParams::Clear() {
    // The list is emptied before the records are deleted, so a lookup during their destruction
    // finds no dying record.
    auto records = std::move(FParameters);
    FParameters.clear();
    for (TParamRecord* record : records)
        delete record;
}

void TParams::Assign(const TParams& Source) {
    if (&Source == this)
        return;
    Clear();
    for (size_t i = 0; i < Source.FParameters.size(); ++i) {
        const TParamRecord& from = *Source.FParameters[i];
        TParamRecord& to = ParamArray(static_cast<int>(i));
        to.SetValue(from.Value());
        to.SetPType(from.PType());
        to.Mult().Assign(from.Mult());
    }
}

#pragma once

#include "common/TabulonDates.h"
#include "platform/Component.h"

#include <QString>
#include <memory>

// The coded items of an encounter, each able to write its save-list line and its "COM" line,
// read itself from a line of the server's encounter reply, and show itself as a grid row.

// The running comment number that pairs an item line with the "COM" line after it: the save
// sets it to 1, every DelimitedStr2 raises it by one (also when it writes nothing).
extern int CommentNumber;

class TJOVItemClass;

class TJOVItem : public TObject {
public:
    bool FDelete = false;
    bool FSend = false;
    // Piece 6 of a server line; what MatchProvider compares.
    qint64 Provider = 0;
    QString Code;
    QString Category;
    QString Narrative;

    const QString& Comment() const { return FComment; }
    // Leading "?" characters are dropped.
    void SetComment(const QString& Value);
    const QString& GecRem() const { return FGecRem; }
    void SetGecRem(const QString& Value) { FGecRem = Value; }

    // From nil it copies nothing and says so in a message box.
    virtual void Assign(const TJOVItem* Src);
    // The extra text of a health factor stays.
    virtual void Clear();
    virtual QString DelimitedStr() const;
    // "COM^N^comment" with the current comment number, then raises the number.
    virtual QString DelimitedStr2();
    virtual QString ItemStr() const;
    virtual void SetFromString(const QString& x);
    virtual QString HasCPTStr() const { return {}; }
    virtual TJOVItemClass ClassType() const;

    bool Match(const TJOVItem& AnItem) const;
    bool MatchPOV(const TJOVItem& AnItem) const;
    bool MatchProvider(const TJOVItem& AnItem) const;

protected:
    // The sign and the three base pieces, "+^code^category^narrative".
    QString BaseLine() const;

private:
    QString FComment;
    QString FGecRem;
};

// A procedure, also the visit type.
class TJOVProc : public TJOVItem {
public:
    bool FIsOldProcedure = false;
    int Quantity = 0;
    // Modifier IENs, each followed by ";".
    QString Modifiers;
    // The procedure's own provider, written in piece 6; the base Provider is what was read.
    qint64 ProcProvider = 0;

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    QString ItemStr() const override;
    void SetFromString(const QString& x) override;
    TJOVItemClass ClassType() const override;

    // Not the quantity, the base provider nor the old-procedure flag.
    void CopyProc(TJOVProc& Dest) const;
    bool Empty() const;
    // " - name" for every modifier.
    QString ModText() const;
};

class TJOVDiag : public TJOVItem {
public:
    // Sent with a problem-list addition.
    qint64 fProvider = 0;
    bool Primary = false;
    bool AddProb = false;
    QString OldComment;
    bool SaveComment = false;
    QString OldNarrative;

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    // Only with a comment, one loaded, or when not marked for the problem list; sets
    // SaveComment exactly then.
    QString DelimitedStr2() override;
    QString ItemStr() const override;
    void SetFromString(const QString& x) override;
    TJOVItemClass ClassType() const override;
};

// "@" in Results, Level, Series and Reaction is no value: held, sent, shown as empty.
class TJOVExams : public TJOVItem {
public:
    QString Results = QStringLiteral("@");

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    QString ItemStr() const override;
    void SetFromString(const QString& x) override;
    QString HasCPTStr() const override;
    TJOVItemClass ClassType() const override;
};

class TJOVHealth : public TJOVItem {
public:
    QString Level = QStringLiteral("@");

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    QString ItemStr() const override;
    void SetFromString(const QString& x) override;
    QString HasCPTStr() const override;
    TJOVItemClass ClassType() const override;
};

class TJOVImm : public TJOVItem {
public:
    QString Series = QStringLiteral("@");
    QString Reaction = QStringLiteral("@");
    bool Refused = false;
    bool Contraindicated = false;

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    QString ItemStr() const override;
    void SetFromString(const QString& x) override;
    QString HasCPTStr() const override;
    TJOVItemClass ClassType() const override;
};

// Patient education; Level is the level of understanding.
class TJOVPat : public TJOVItem {
public:
    QString Level = QStringLiteral("@");

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    QString ItemStr() const override;
    void SetFromString(const QString& x) override;
    QString HasCPTStr() const override;
    TJOVItemClass ClassType() const override;
};

class TJOVSkin : public TJOVItem {
public:
    QString Results = QStringLiteral("@");
    QString Reading = QStringLiteral("0");
    TTBDateTime DTRead = 0;
    TTBDateTime DTGiven = 0;

    void Assign(const TJOVItem* Src) override;
    void Clear() override;
    QString DelimitedStr() const override;
    QString ItemStr() const override;
    // The date pieces are resolved by the server.
    void SetFromString(const QString& x) override;
    QString HasCPTStr() const override;
    TJOVItemClass ClassType() const override;
};

// Read only: never written to the server.
class TGenFindings : public TJOVItem {
public:
    TJOVItemClass ClassType() const override;
};

// The class reference of the family: makes new items of one class. Empty for no class.
class TJOVItemClass {
public:
    TJOVItemClass() = default;
    template <class T>
    static TJOVItemClass Of() {
        return TJOVItemClass([] { return std::unique_ptr<TJOVItem>(std::make_unique<T>()); });
    }
    // The class of an item line's tag ("POV", "CPT" ...), with or without its sign; empty for
    // any other tag.
    static TJOVItemClass ForTag(const QString& Tag);

    explicit operator bool() const { return FMake != nullptr; }
    std::unique_ptr<TJOVItem> Create() const { return FMake ? FMake() : nullptr; }
    bool operator==(const TJOVItemClass& Other) const { return FMake == Other.FMake; }

private:
    using TMake = std::unique_ptr<TJOVItem> (*)();
    explicit TJOVItemClass(TMake Make) : FMake(Make) {}
    TMake FMake = nullptr;
};

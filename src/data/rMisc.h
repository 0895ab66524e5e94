#pragma once

#include "platform/Component.h"
#include "platform/StringList.h"

#include <QString>
#include <memory>

// The per-user window settings the program keeps on the server: the font size, and the sizes
// ("left,top,width,height"; "0,0,0,0" for a maximised form) of forms and controls.

// 8 when the server has none; anything from 16 up becomes 14.
int LoadUserFontSize();
void SaveUserFontSize(int Size);
// List holds save lines (BoundsSaveLine).
void SaveAllSizes(const TStringList& List);
// "B^" + Name + "^" + V1 + "," + V2 + "," + V3 + "," + V4.
QString BoundsSaveLine(const QString& Name, int V1, int V2, int V3, int V4);

// The sizes asked for and remembered during the run, by name, to be saved at shutdown.
class TSizeHolder : public TObject {
public:
    // A name not yet held is asked of the server; only a size it knows is held, so an unknown
    // name is asked again next time.
    QString GetSize(const QString& AName);
    void SetSize(const QString& AName, const QString& ASize);
    // One save line per held size, in the order the names were first held.
    void AddSizesToStrList(TStringList& theList) const;

private:
    TStringList FSizeList; // entry i is the size of FNameList's entry i
    TStringList FNameList;
};

// The one size holder: the main window creates it at start-up and frees it when it goes.
extern std::unique_ptr<TSizeHolder> SizeHolder;

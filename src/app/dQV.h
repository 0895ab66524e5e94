#pragma once
#include "platform/DataModule.h"

#include <memory>

class TImageList;

// The pictures the actions of every window show, by index into ilMain.
enum TQVImage : int {
    imgPatients = 0,
    imgNote,
    imgStartOver,
    imgExit,
    imgHelp,
    imgAbout,
};

// The program's data module: what every window shares and no window owns.
class TdmQV : public TDataModule {
public:
    explicit TdmQV(TComponent* AOwner);
    ~TdmQV() override;
    TImageList* const ilMain;
};

// Made by the program's start before the main window, freed after it.
extern std::unique_ptr<TdmQV> dmQV;

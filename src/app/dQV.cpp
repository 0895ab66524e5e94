/*
 * Fills one shared picture list from the application's style, in TQVImage order, so the
 * QApplication must exist before the module is made.
 */
#include "dQV.h"

#include "platform/ImageList.h"

#include <QApplication>
#include <QStyle>

std::unique_ptr<TdmQV> dmQV;

TdmQV::TdmQV(TComponent* AOwner) : TDataModule(AOwner, QStringLiteral("TdmQV")), ilMain(new TImageList) {
    SetName(QStringLiteral("dmQV"));
    // The style's own pictures, in the order of TQVImage.
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon,         QStyle::SP_BrowserReload,
        QStyle::SP_DialogCloseButton,      QStyle::SP_DialogHelpButton, QStyle::SP_MessageBoxInformation,
    };
    // Each picture is added at 16 by 16 pixels, from imgPatients at 0 to imgAbout at 5.
    for (QStyle::StandardPixmap picture : pictures)
        ilMain->Add(QApplication::style()->standardIcon(picture).pixmap(16, 16));
}

TdmQV::~TdmQV() {
    delete ilMain;
}

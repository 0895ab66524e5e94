#include "fJOVBaseMain.h"

#include "access/FormClassRegistry.h"
#include "controls/uQV_Utils.h"

#include <QPushButton>

namespace {

const TFormClassRegistration JOVBaseMainClass(QStringLiteral("TfrmJOVBaseMain"),
                                              QStringLiteral("(('Component = btnOther' 'Status = stsDefault'))"));

} // namespace

TfrmJOVBaseMain::TfrmJOVBaseMain(TComponent* AOwner, const TJOVListPageSettings& Settings, QWidget* Parent)
    : TfrmJOVBase(AOwner, Parent),
      btnOther(NewButton("btnOther", Settings.OtherCaption, this)),
      FJOVCode(Settings.JOVCode),
      FOtherTag(Settings.OtherTag) {
    SetName(QString::fromLatin1(Settings.Name));
    setWindowTitle(Settings.PageCaption);
    FTabName = Settings.TabName;
    FSectionTabCount = Settings.SectionTabCount;
}

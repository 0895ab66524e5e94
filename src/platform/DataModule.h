#pragma once

#include "Component.h"

#include <QString>
#include <utility>

// The class library's data module: an owner of non-visual components that is no form.
class TDataModule : public TComponent {
public:
    TDataModule(TComponent* AOwner, QString ClassName) : TComponent(AOwner), FClassName(std::move(ClassName)) {}

    const QString& ClassName() const { return FClassName; }

private:
    QString FClassName;
};

#include "VisitTypeChoice.h"

#include "common/Pieces.h"
#include "data/JOVData.h"
#include "data/JOVItems.h"
#include "data/JOVProviderList.h"
#include "data/rJOVForms.h"
#include "encounter/fEncounterFrame.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

void ChooseFirstLoadedVisitType() {
    TStringList sections;
    ListVisitTypeSections(sections);
    ASSERT_GT(sections.Count(), 0) << "no visit-type section was loaded";
    const QString section = sections[0];
    TStringList items;
    ListVisitTypesOfSection(items, Piece(section, u'^', 1).toInt());
    ASSERT_GT(items.Count(), 0) << "the first section holds no visit type: " << section.toStdString();
    const QString item = items[0];
    EncounterVisitType().SetFromString(QStringLiteral("CPT^%1^%2^%3^1^%4")
                                           .arg(Piece(item, u'^', 1), Piece(section, u'^', 2), Piece(item, u'^', 2))
                                           .arg(EncounterProviders().PrimaryIEN()));
}

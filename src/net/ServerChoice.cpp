#include "ServerChoice.h"

namespace {

TServerChooser& Chooser() {
    static TServerChooser chooser;
    return chooser;
}

} // namespace

void SetServerChooser(TServerChooser Chooser_) {
    Chooser() = std::move(Chooser_);
}

bool ChooseServer(QString& Server, QString& Port) {
    return Chooser() && Chooser()(Server, Port);
}

#pragma once

#include "controls/fBase508Form.h"

#include <QString>

class QTextBrowser;
class QUrl;

// The program's help: an HTML help file shown read-only. A context's topic starts at the anchor
// "context-<n>"; links move within the help's own files (the .htm and .html files in its folder)
// and open nothing outside it.
class TfrmHelpViewer : public TfrmBase508Form {
    Q_OBJECT
public:
    explicit TfrmHelpViewer(TComponent* AOwner);

    QTextBrowser* const brwHelp;

    // The topic of Context in HelpFile; the file's top for a context it has no topic for.
    void ShowTopic(const QString& HelpFile, int Context);
    // Esc closes the window; Alt+Left goes back to the topic shown before.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    void FollowLink(const QUrl& Link);
    bool IsHelpPage(const QUrl& Target) const;

    // The canonical folder of the help file shown: the help may come from a share, so its links
    // reach no file outside it.
    QString FHelpFolder;
};

// "context-3" for context 3.
QString HelpContextAnchor(int Context);
// Shows the topic in the one help window of the program, made when first needed. Nothing for no
// help file; a help file that cannot be read is reported.
void ShowHelpTopic(const QString& HelpFile, int Context);
// The help window, none until help was first shown.
TfrmHelpViewer* HelpViewer();

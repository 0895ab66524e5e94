#pragma once

class TKW508AccessibilityItem;

// One name on both paths: the caption the screen-reader plug-in is given for a control is also
// its Qt accessible name. A label, text or property source sets the control's accessibleName (a
// label's text without its "&" mnemonic) and follows changes of that text; an item that is
// UseDefault, or has no source, gives the control back its own name.
void FollowCaptionSource(TKW508AccessibilityItem& Item);

// Every accessibility item's source is followed from now on.
void InitAccessibleNames();

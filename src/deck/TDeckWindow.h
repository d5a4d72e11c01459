// The deck's editor tab and the main window's panels for it: never part of
// a build thread's deck.
#pragma once

#include "deck/DeckLayers.h"

class TDeckWindow : public TDeckLayerOf<TDeckWindowState> {
public:
    void SetGuiAttached(bool attached) { GuiAttached = attached; }
};

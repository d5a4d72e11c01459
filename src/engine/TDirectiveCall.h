// One directive line as a handler receives it for one card.
#pragma once

#include <QString>

class TStringListD;
struct TWorkLine;

struct TDirectiveCall {
    int Id = 0;
    QString Name;
    // The parameters for this card: inline functions evaluated and ";"
    // sequences resolved; the prepared line's text otherwise.
    QString Params;
    // The prepared line; its split parameters and sequences serve the
    // handler while Params is the prepared text (ParamsPrepared).
    const TWorkLine* Line = nullptr;
    bool ParamsPrepared = false;
    // The parameters for this card already split (a ";" line worked out
    // from its prepared items); Params is then the prepared text.
    const TStringListD* Split = nullptr;
    int LineIndex = -1;
    int Variant = -1;     // -1 the line itself, 0.. its frame copies
    bool Forced = false;  // acts whatever the line's range says
};

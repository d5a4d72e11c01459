// Screentop as a member of the exports family: the JSON map of variants
// (one object per card, its pictures from image sheets by index) or of
// anchors (one point per frame of the script) made from the deck, for the
// user to copy into the service's editor; no file is written. "Read data
// from the script" takes the sheets, ranges and offsets from the DECK
// entries of the deck's own script.
#pragma once

#include "output/DeckExport.h"
#include "table/ScreentopJson.h"

class TDeckScript;

struct TScreentopOptions {
    enum class TMap { Variants, Anchors };
    TMap Map = TMap::Variants;
    TScreentopVariants Variants;
    TScreentopAnchors Anchors;
    // The frames of the anchors (a name pattern); empty: every frame.
    QString Frames;
};

// The defaults with the values of the script's Screentop settings file
// (section "main", the keys the dialog keeps).
TScreentopOptions ReadScreentopOptions(const QString& iniFile);

// The variants' sheets, ranges, backs and offsets from the script's DECK
// entries; a text the entries leave empty keeps its value.
void ReadVariantsFromScript(TScreentopVariants& variants, const TDeckScript& script);

// The map's text comes back in the result's Text; an anchor pattern that
// names no frame is the result's failure, "Frames not found <pattern>".
class TScreentopExport final : public TDeckExport {
public:
    explicit TScreentopExport(const TScreentopOptions& options) : m_options(options) {}
    QString Service() const override { return QStringLiteral("Screentop"); }

protected:
    TExportResult Export(const TExportInput& input) override;

private:
    TScreentopOptions m_options;
};

// What the build asks of the layers above the engine: word of its start and
// end (the shared picture cache follows the builds), the page layout of
// the deck's report before the cards, and the deferred outputs after them
// (page images, PDF files, the animated GIF, PDF merges and form fields).
// The output layer installs its functions at start; a hook left empty does
// nothing, so the engine builds cards without any output code.
#pragma once

#include <QString>

class TDeck;
class TEngine;

struct TBuildHooks {
    // The build starts (before the deck's size is shown): the text to show
    // after the size, empty for none. It ends: after everything else.
    QString (*BuildStarted)(TEngine& engine, TDeck& deck) = nullptr;
    void (*BuildEnded)(TEngine& engine, TDeck& deck) = nullptr;
    // The paper and page layout of the deck (before the pre-pass).
    void (*SetupPages)(TEngine& engine, TDeck& deck) = nullptr;
    // SAVEPAGES.
    void (*SaveCardImages)(TEngine& engine, TDeck& deck) = nullptr;
    // Every SAVEPDF entry, in order, with its log lines.
    void (*SavePdfs)(TEngine& engine, TDeck& deck) = nullptr;
    // A build that will write PDF files starts: what they need that takes a
    // while to open opens meanwhile, off the build's thread.
    void (*PdfsAhead)() = nullptr;
    // SAVEGIFA; false with the reason in error when it is not written.
    bool (*SaveAnimatedGif)(TEngine& engine, TDeck& deck, const QString& file, QString& error) = nullptr;
    // PDFMERGE requests, then PDF form fields.
    void (*MergePdfs)(TEngine& engine, TDeck& deck) = nullptr;
    void (*WritePdfFormFields)(TEngine& engine, TDeck& deck) = nullptr;
};

// The hooks every build uses; installed once at start.
void InstallBuildHooks(const TBuildHooks& hooks);
const TBuildHooks& BuildHooks();

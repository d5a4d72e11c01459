#include "output/CoreInit.h"

#include "deck/TDeck.h"
#include "engine/TBuildHooks.h"
#include "engine/ForcedDirective.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "engine/THandlerTable.h"
#include "images/PictureCache.h"
#include "output/AnimatedGif.h"
#include "output/DeckPdfOutput.h"
#include "output/PageBitmaps.h"
#include "output/PdfFinishing.h"
#include "output/PdfFormFields.h"
#include "output/PdfMerge.h"
#include "platform/ChromiumBrowser.h"
#include "table/TableServices.h"
#include "text/LargeGlyphs.h"
#include "text/html/HtmlEngineCall.h"

#include <QtGlobal>

#include <mutex>

#include <malloc.h>

// Generated from the *Handlers.cpp files of images, text, shapes and output.
void RegisterRendererHandlerFamilies(THandlerTable& table);

void QuillorCoreEnvironment()
{
    qputenv("QT_MAX_CACHED_GLYPH_SIZE", QByteArray::number(kQtCachedGlyphPixels));
    // Card-sized pictures are made and freed for every card and every text
    // or picture line: kept in the heap rather than mapped and unmapped
    // each time, they cost no page faults after the first card.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

void QuillorCoreInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallHandlerRegistrar(&RegisterRendererHandlerFamilies);
        TBuildHooks hooks;
        hooks.BuildStarted = [](TEngine& engine, TDeck&) { return PictureCacheBuildStarted(engine.Settings().Main); };
        hooks.BuildEnded = [](TEngine& engine, TDeck&) {
            PictureCacheBuildEnded(engine.Settings().Main);
            // The build's kept browser (HTML engine E) ends with it, and
            // the folder of the documents the browsers read.
            EndThreadChromium();
            EndHtmlDocumentFolder();
        };
        hooks.SaveCardImages = [](TEngine& engine, TDeck& deck) { SaveCardImages(deck, engine.Log()); };
        hooks.SavePdfs = [](TEngine& engine, TDeck& deck) { SaveDeckPdfs(deck, engine.Log()); };
        hooks.PdfsAhead = &PreparePdfFinishing;
        hooks.SaveAnimatedGif = [](TEngine&, TDeck& deck, const QString& file, QString& error) {
            return SaveAnimatedGif(deck, file,
                                   {deck.Script().AnimatedGifDelay, deck.Script().AnimatedGifTransparent, deck.Script().AnimatedGifTransparentColor,
                                    deck.Script().AnimatedGifOnePalette, deck.Script().AnimatedGifPacked},
                                   &error);
        };
        hooks.MergePdfs = [](TEngine&, TDeck& deck) { MergePdfs(deck); };
        hooks.WritePdfFormFields = [](TEngine&, TDeck& deck) { WritePdfFormFields(deck); };
        InstallBuildHooks(hooks);
        InstallTableServices(TTableServices{&RunForcedDirective});
    });
}

#include "deck/TDeck.h"

#include "shell/TDMBase.h"
#include "toolkit/ListCopy.h"

// ---- How a deck copy takes each group (every group of DeckLayers.h) ----

// The whole group.
template <class Group>
struct TCopyWhole {
    static void Copy(Group& to, const Group& from) { to = from; }
};
// Nothing: the copy's own run fills the group again.
template <class Group>
struct TCopyNothing {
    static void Copy(Group&, const Group&) {}
};

template <> struct TGroupCopy<TDeckFileState> : TCopyWhole<TDeckFileState> {};
template <> struct TGroupCopy<TDeckSettings> {
    // Page shapes and texts are the validation's, not the deck's.
    static void Copy(TDeckSettings& to, const TDeckSettings& from)
    {
        TStringListD shapes = std::move(to.PageShapes);
        TStringListD texts = std::move(to.PageTexts);
        to = from;
        to.PageShapes = std::move(shapes);
        to.PageTexts = std::move(texts);
    }
};
template <> struct TGroupCopy<TDeckWorkingCopy> {
    // The working lines come from the copy's own validation.
    static void Copy(TDeckWorkingCopy& to, const TDeckWorkingCopy& from)
    {
        to.HasErrors = from.HasErrors;
        to.FaultyLines = from.FaultyLines;
    }
};
template <> struct TGroupCopy<TDeckBraceState> : TCopyWhole<TDeckBraceState> {};
template <> struct TGroupCopy<TDeckLinkOptions> : TCopyWhole<TDeckLinkOptions> {};
template <> struct TGroupCopy<TDeckRegistries> {
    static void Copy(TDeckRegistries& to, const TDeckRegistries& from)
    {
        to.SectionAutoCycle = from.SectionAutoCycle;
    }
};
template <> struct TGroupCopy<TDeckFiles> {
    // The lines copy the source wrote stays the source's to delete.
    static void Copy(TDeckFiles& to, const TDeckFiles& from)
    {
        to = from;
        to.LinesCopyWritten.clear();
    }
};
template <> struct TGroupCopy<TDeckRunRegistries> : TCopyWhole<TDeckRunRegistries> {};
template <> struct TGroupCopy<TDeckChangeDetection> {
    static void Copy(TDeckChangeDetection& to, const TDeckChangeDetection& from)
    {
        to.LightBuild = from.LightBuild;
        to.ClearChangeList();
    }
};
template <> struct TGroupCopy<TDeckBuildControl> : TCopyWhole<TDeckBuildControl> {};
template <> struct TGroupCopy<TDeckDisplay> : TCopyWhole<TDeckDisplay> {};
template <> struct TGroupCopy<TDeckOutputs> {
    static void Copy(TDeckOutputs& to, const TDeckOutputs& from)
    {
        to = from;
        to.ClearPdfModules();
    }
};
template <> struct TGroupCopy<TDeckVisualBlocks> : TCopyNothing<TDeckVisualBlocks> {};
template <> struct TGroupCopy<TDeckReportGroup> : TCopyNothing<TDeckReportGroup> {};

template <> struct TGroupCopy<TDeckCardSettings> : TCopyWhole<TDeckCardSettings> {};
template <> struct TGroupCopy<TDeckMeasures> : TCopyWhole<TDeckMeasures> {};
template <> struct TGroupCopy<TDeckConditions> {
    static void Copy(TDeckConditions& to, const TDeckConditions& from)
    {
        to.IfStack = from.IfStack;
        to.SelectStack = from.SelectStack;
    }
};
template <> struct TGroupCopy<TDeckLabels> : TCopyNothing<TDeckLabels> {};
template <> struct TGroupCopy<TDeckCardRegistries> : TCopyNothing<TDeckCardRegistries> {};
template <> struct TGroupCopy<TDeckDrawingState> : TCopyWhole<TDeckDrawingState> {};
template <> struct TGroupCopy<TDeckDrawingRecords> : TCopyWhole<TDeckDrawingRecords> {};
template <> struct TGroupCopy<TDeckTraces> {
    // Placeholders the source wrote stay the source's to delete.
    static void Copy(TDeckTraces& to, const TDeckTraces& from)
    {
        to = from;
        to.Placeholders.Clear();
    }
};
template <> struct TGroupCopy<TDeckBuildRegistries> {
    // Files the source made stay the source's; PDF merges are requested
    // again by the copy's own run.
    static void Copy(TDeckBuildRegistries& to, const TDeckBuildRegistries& from)
    {
        to = from;
        to.CreatedImages.Clear();
        to.ClearPdfMerges();
        to.ClearPdfModules();
        to.ClearGeneratedFiles();
    }
};
template <> struct TGroupCopy<TDeckLoops> : TCopyWhole<TDeckLoops> {};
template <> struct TGroupCopy<TDeckCounters> : TCopyWhole<TDeckCounters> {};
template <> struct TGroupCopy<TDeckFrameLists> {
    // The expansion rows, definition lines and tags come from the copy's
    // own run; only the marker numbering goes on.
    static void Copy(TDeckFrameLists& to, const TDeckFrameLists& from)
    {
        to.Frames = from.Frames;
        to.FrameExpansion.SetMarkerCounter(from.FrameExpansion.MarkerCounter());
        to.FrameReferencePattern = from.FrameReferencePattern;
        CopyObjectList<THImage>(&from.HtmlImages, &to.HtmlImages);
    }
};

template <> struct TGroupCopy<TDeckWindowState> : TCopyWhole<TDeckWindowState> {};

namespace {

template <class... Groups, class Layer>
void CopyGroups(TGroupList<Groups...>, Layer& to, const Layer& from)
{
    (TGroupCopy<Groups>::Copy(static_cast<Groups&>(to), static_cast<const Groups&>(from)), ...);
}

template <class Layer>
void CopyLayer(Layer& to, const Layer& from)
{
    CopyGroups(typename Layer::GroupList{}, to, from);
}

} // namespace

TDeck::TDeck() : TDeck(TDeckEnvironment::Defaults()) {}

TDeck::TDeck(const TDeckEnvironment& environment)
    : Run(nullptr, environment),
      CardStore(environment.Store, environment.Host),
      m_script(std::make_shared<TDeckScript>()),
      Env(environment)
{
    Run.SetScript(m_script);
    Run.BaseRangeMode = Settings().BaseRangeOn() ? kBaseRangeOn : kBaseRangeAuto;
    Run.HtmlFontAdjustMulti = Settings().Main.FontMultiStep;
    EditScript({}).FrameInception = Settings().Main.FrameInception;
    ResetDeckSettings();
    EditScript({}).ComputePixelSizes();
    Run.ResetLastRect();
    EditScript({}).LoadCommentSettings(Settings());
}

TDeck::~TDeck()
{
    // Files the deck itself wrote for a run go with it; a placeholder the
    // user has replaced stays. The lines copy goes with the last deck that
    // holds the script.
    Run.DeletePlaceholders();
    Run.ClearCreatedImages();
    if (!ScriptShared())
        m_script->DropLinesCopy();
}

bool TDeck::ScriptShared() const
{
    // The deck and its own run hold it; any further holder is another deck
    // or a build.
    return m_script.use_count() > 2;
}

TDeckScript& TDeck::EditScript(TScriptKey)
{
    if (ScriptShared()) {
        m_script = std::make_shared<TDeckScript>(*m_script);
        // The copy's lines file stays the other holder's to delete.
        m_script->LinesCopyWritten.clear();
        Run.SetScript(m_script);
    }
    return *m_script;
}

void TDeck::SetEnvironment(const TDeckEnvironment& environment)
{
    // The card store keeps what it was made with, and so does a copy of
    // the deck made later.
    const TCardStoreSettings store = Env.Store;
    Env = environment;
    Env.Store = store;
    Run.SetEnvironment(Env);
    CardStore.SetHost(Env.Host);
}

void TDeck::CopyFrom(const TDeck* source)
{
    CopyLayersFrom(source, true);
}

void TDeck::CopyLayersFrom(const TDeck* source, bool windowState)
{
    if (!source || source == this)
        return;
    CopyLayer<TDeckScript>(EditScript({}), source->Script());
    CopyLayer<TCardRun>(Run, source->Run);
    if (windowState)
        CopyLayer<TDeckWindow>(Window, source->Window);
}

void TCardRun::SetCounterFlags(bool used)
{
    for (auto& counter : Counters.IntCounters)
        counter.Used = used;
    for (auto& counter : Counters.RealCounters)
        counter.Used = used;
}

std::unique_ptr<TDeck> CloneDeck(const TDeck& source)
{
    auto clone = std::make_unique<TDeck>(source.Environment());
    clone->CardStore.KeepInMemory();
    // The validated script is shared, not copied: neither deck writes it
    // while the other holds it (EditScript copies first).
    clone->m_script = source.m_script;
    CopyLayer<TCardRun>(clone->Run, source.Run);
    clone->ShareScriptWithRun();
    clone->Window.SetGuiAttached(false);
    return clone;
}

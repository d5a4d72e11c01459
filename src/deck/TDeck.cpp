#include "deck/TDeck.h"

#include "shell/TDMBase.h"
#include "toolkit/ListCopy.h"

namespace {

template <class Group>
void AssignGroup(TDeck& target, const TDeck& source)
{
    static_cast<Group&>(target) = static_cast<const Group&>(source);
}

} // namespace

TDeck::TDeck()
{
    UseTemp = TDMBase::UseTemp();
    DpiLow = TDMBase::DpiLow();
    BaseRangeMode = DMBase().BaseRangeOn() ? kBaseRangeOn : kBaseRangeAuto;
    HtmlFontAdjustMulti = DMBase().Main.FontMultiStep;
    FrameInception = DMBase().Main.FrameInception;
    ResetDeckSettings();
    ComputePixelSizes();
    ResetLastRect();
    LoadCommentSettings();
}

TDeck::~TDeck()
{
    // Files the deck itself wrote for a run go with it; a placeholder the
    // user has replaced stays.
    DeletePlaceholders();
    ClearCreatedImages();
    DropLinesCopy();
}

void TDeck::CopyFrom(const TDeck* source)
{
    if (!source || source == this)
        return;
    const TDeck& from = *source;

    AssignGroup<TDeckFileState>(*this, from);
    {
        // Page shapes and texts are the validation's, not the deck's.
        TStringListD shapes = std::move(PageShapes);
        TStringListD texts = std::move(PageTexts);
        AssignGroup<TDeckSettings>(*this, from);
        PageShapes = std::move(shapes);
        PageTexts = std::move(texts);
    }
    AssignGroup<TDeckMeasures>(*this, from);
    IfStack = from.IfStack;
    SelectStack = from.SelectStack;
    AssignGroup<TDeckBraceState>(*this, from);
    AssignGroup<TDeckLinkOptions>(*this, from);
    AssignGroup<TDeckBuildControl>(*this, from);
    FramePadCount = from.FramePadCount;
    SectionAutoCycle = from.SectionAutoCycle;
    SectionLoopRunning = from.SectionLoopRunning;
    HasErrors = from.HasErrors;
    FaultyLines = from.FaultyLines;

    Counters = from.Counters;
    Random = from.Random;
    Frames = from.Frames;
    CopyObjectList<THImage>(&from.HtmlImages, &HtmlImages);

    AssignGroup<TDeckDrawingState>(*this, from);
    AssignGroup<TDeckTraces>(*this, from);
    AssignGroup<TDeckDisplay>(*this, from);
    AssignGroup<TDeckFiles>(*this, from);
    AssignGroup<TDeckRunRegistries>(*this, from);
    AssignGroup<TDeckDrawingRecords>(*this, from);
    AssignGroup<TDeckLoops>(*this, from);
    AssignGroup<TDeckOutputs>(*this, from);
    // Files the source wrote stay the source's to delete, and the PDF
    // merges and the change list are rebuilt by the copy's own run.
    Placeholders.Clear();
    CreatedImages.Clear();
    LinesCopyWritten.clear();
    ClearPdfMerges();
    ClearPdfModules();
    ClearChangeList();

    // Further field groups are copied here.
}

void TDeck::SetCounterFlags(bool used)
{
    for (auto& counter : Counters.IntCounters)
        counter.Used = used;
    for (auto& counter : Counters.RealCounters)
        counter.Used = used;
}

std::unique_ptr<TDeck> CloneDeck(const TDeck& source)
{
    auto clone = std::make_unique<TDeck>();
    clone->CardStore.KeepInMemory();
    clone->CopyFrom(&source);
    clone->SetGuiAttached(false);
    return clone;
}

// The directives the structure passes and the LINK pass have dealt with
// before the directive check: nothing is left to check on their lines, but
// the first LINK and VISUAL lines get their jump marks in the editor.
#include "engine/validation/DirectiveChecks.h"
#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "shell/THost.h"
#include "shell/VisualOptions.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/TStringListD.h"

namespace {

constexpr int kLinkBookmark = TValidationView::LinkBookmark;
constexpr int kVisualBookmark = TValidationView::VisualBookmark;

// Bookmark n on the line's editor line (plus lineDelta) at column, unless set.
void MarkOnce(TLineCheck& check, int n, int lineDelta, int column)
{
    if (!check.Deck.Window.GuiAttached)
        return;
    auto& window = check.Deck.Host().Window<TValidationView>();
    int line = 0;
    if (window.BookmarkSet(&check.Deck, n) || !TryStrToInt(check.Prefix(), line))
        return;
    window.SetBookmark(&check.Deck, n, line + lineDelta, column);
}

} // namespace

void RegisterStructureChecks(TDirectiveCheckTable& table)
{
    table.SetHandled({Cmd::CASE,       Cmd::CASEELSE,    Cmd::COMMENT,     Cmd::ELSE,        Cmd::ELSEIF,
                      Cmd::ENDFRAME,   Cmd::ENDIF,       Cmd::ENDIMAGEENC, Cmd::ENDLAYER,    Cmd::ENDLINK,
                      Cmd::ENDSECTION, Cmd::ENDSELECT,   Cmd::ENDSEQUENCE, Cmd::ENDVISUAL,   Cmd::FRAME,
                      Cmd::FRAMEREC,   Cmd::IF,          Cmd::IMAGEENC,    Cmd::INCLUDE,     Cmd::INPUTCHOICE,
                      Cmd::INPUTLIST,  Cmd::INPUTNUMBER, Cmd::INPUTTEXT,   Cmd::LABELMERGE,  Cmd::SECTION,
                      Cmd::SEED,       Cmd::SELECT,      Cmd::SEQUENCE});
    for (int id = Cmd::LINKADO; id <= Cmd::LINKUNI; ++id)
        table.SetHandled({id});

    TDirectiveCheck link;
    link.CheckCount = false;
    link.Custom = [](TLineCheck& check) { MarkOnce(check, kLinkBookmark, 0, 6); };
    table.Set(Cmd::LINK, link);

    TDirectiveCheck visual;
    visual.CheckCount = false;
    visual.Custom = [](TLineCheck& check) {
        MarkOnce(check, kVisualBookmark, 1, 1);
        // The grid steps the editor is to take (second and third items).
        TStringListD items;
        items.SetCommaText(check.Value);
        for (int k = 1; k <= 2 && k < items.Count(); ++k) {
            const QString refusal = GridStepsRefusal(items[k]);
            if (!refusal.isEmpty()) {
                check.Error(refusal);
                return;
            }
        }
    };
    table.Set(Cmd::VISUAL, visual);
}

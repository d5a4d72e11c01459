// A SAVE line the build itself runs (the canvas, display sheets, batch
// mode's canvas file): the SAVE handler on a surface of the caller's.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/TEngine.h"
#include "engine/THandlerTable.h"
#include "toolkit/CommandIds.h"

bool TEngine::CmdSave(const QImage& surface, TDeck& deck, const QString& parameters, int card, bool forced,
                      int lineIndex)
{
    const TDirectiveHandler save = DirectiveHandlers().Find(Cmd::SAVE);
    if (!save)
        return false;
    TCardSurface target;
    target.Image() = surface;
    TDirectiveCall call;
    call.Id = Cmd::SAVE;
    call.Name = QStringLiteral("SAVE");
    call.Params = parameters;
    call.LineIndex = lineIndex;
    call.Forced = forced;
    TCardContext context(CardServices(), deck.Script(), deck.Run, target, card);
    return save(context, call);
}

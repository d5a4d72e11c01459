#include "engine/ForcedDirective.h"

#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "shell/TLog.h"
#include "toolkit/CatalogueTables.h"

bool RunForcedDirective(TDeck& deck, int id, const QString& parameters)
{
    const TDirectiveHandler handler = DirectiveHandlers().Find(id);
    if (!handler)
        return false;
    TLog log;
    log.SetLines(&deck.Host());
    TCardSurface surface;
    TDirectiveCall call;
    call.Id = id;
    call.Name = KeywordTable[id - 1].Name.toString();
    call.Params = parameters;
    call.Forced = true;
    TCardContext context(TCardServices{log, deck.Host(), deck.Settings()}, deck.Script(), deck.Run, surface, 1);
    return handler(context, call);
}

/*
 * Builds by hand the log, blank surface, call and context that a directive's handler expects, then
 * runs it once and returns its result.
 */
#include "engine/ForcedDirective.h"

#include "deck/TCardRun.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "shell/TLog.h"
#include "toolkit/CatalogueTables.h"

bool RunForcedDirective(TCardRun& run, int id, const QString& parameters)
{
    const TDirectiveHandler handler = DirectiveHandlers().Find(id);
    if (!handler)
        return false;
    TLog log;
    log.SetLines(&run.Host());
    TCardSurface surface;
    TDirectiveCall call;
    call.Id = id;
    // Ids start at 1, so id 1 reads entry 0; an id without a handler has already returned.
    call.Name = KeywordTable[id - 1].Name.toString();
    call.Params = parameters;
    call.Forced = true;
    TCardContext context(TCardServices{log, run.Host(), run.Settings()}, run.Script(), run, surface, 1);
    return handler(context, call);
}

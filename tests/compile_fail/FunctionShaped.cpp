// An inline function sees what a handler sees: it may change the run, read
// the sealed script and write to the log, but cannot write the script,
// swap it or reach the deck. Built once as it stands, where it must
// compile, and once per refused variant, where it must not.
#include "deck/TCardRun.h"
#include "labels/InlineFunctions.h"
#include "shell/TLog.h"

QString FunctionShaped(TFunctionCall& call)
{
    call.Run().AutoRangeEnd = 2;
    call.Run().SetLabelValue(QStringLiteral("[A]"), call.Arg(0));
    call.Context.Log.Add(call.Script().FileName);
    const double width = call.Script().CardWidth + call.Run().Script().CardHeight;
    (void)width;
#ifdef QUILLOR_REFUSED_SCRIPT_FIELD
    call.Script().CardCount = 1;
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_THROUGH_RUN
    call.Run().Script().Lines.Clear();
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_SWAP
    call.Run().SetScript(std::make_shared<const TDeckScript>());
#endif
#ifdef QUILLOR_REFUSED_SCRIPT_KEY
    TScriptKey key;
    (void)key;
#endif
#ifdef QUILLOR_REFUSED_DECK
    call.Deck();
#endif
    return call.Arg(0);
}

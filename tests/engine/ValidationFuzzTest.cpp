// Random and truncated scripts through the whole validation: whatever the
// input, the validation ends, reports through the log and leaves the working
// copy and its line numbers parallel. Run under the sanitizers, this finds
// out-of-range reads and undefined arithmetic in every pass.
#include "deck/DeckTestSupport.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/TRandom.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The pieces are joined without separators, so a line can come out as a plausible directive such
// as "DPI=1" or as nonsense such as "ENDIF1-3".
const QStringList kFragments = {
    "CARDS=", "CARDSIZE=", "DPI=", "UNIT=", "ZOOM=", "ORIGIN=", "OVERSAMPLE=", "CANVAS=", "CANVASSIZE=",
    "CANVASWORK=", "RANGE=", "RENDER=", "PRINT=", "SPECIAL=", "THREADS=", "BASERANGE=", "COMPARE=",
    "EXPRESSION=", "FOLDER=", "TEXT=", "RECTANGLE=", "IF=", "ELSEIF=", "ELSE", "ENDIF", "SELECT=", "CASE=",
    "CASEELSE", "ENDSELECT", "FOR=", "NEXT", "SECTION=", "ENDSECTION", "VISUAL=", "ENDVISUAL", "FRAME=",
    "ENDFRAME", "MACRO=", "END", "INCLUDE=", "INPUTTEXT=", "INPUTNUMBER=", "INPUTCHOICE=", "COMMENT=", "LINK=",
    "[a]=", "[b]=", "<F>=", "a=", "m=", ";", ";;", "''", "1-3", "1#4", "3-1$AB>BA", "-1", "{", "}", "(", ")",
    "[", "]", "[a]", "\"", ",", " ", "|", "ON", "OFF", "INLINE", "mm", "cm", "inch", "HV", "NOA", "(x)1",
    "§", "°", "µ", "¶", "\u00a0", "#FF0000", "0", "1", "-5", "1e9", "99999999999", "0.5", "abc", "LEN(",
    "RANGEADD(", "\\34\\", "AAAA", "ABBA", "{1+2}", "%", "nothere.txt"};

// Joins 1 to 30 lines of 0 to 7 pieces, so empty lines occur. The script depends only on the
// generator's state; a new fragment or an extra draw changes the scripts that follow for a given
// seed.
QString RandomScript(TRandom& random)
{
    QStringList lines;
    const int lineCount = random.Below(30) + 1;
    for (int l = 0; l < lineCount; ++l) {
        QString line;
        const int parts = random.Below(8);
        for (int p = 0; p < parts; ++p) {
            // About one piece in ten is a single character from 1 to 0x250; the +1 leaves out the
            // null character. Character 10 is a line feed, so a script can have more lines than
            // were counted.
            if (random.Below(10) == 0)
                line += QChar(char16_t(random.Below(0x250) + 1));
            else
                line += kFragments[random.Below(int(kFragments.size()))];
        }
        lines << line;
    }
    QString script = lines.join(QLatin1Char('\n'));
    // A quarter of the scripts are cut at a random place, anywhere from nothing left to nothing
    // removed. The +1 also keeps the bound above zero for an empty script.
    if (random.Below(4) == 0)
        script.truncate(random.Below(int(script.size()) + 1));
    return script;
}

void ValidateRandomScripts(quint32 seed, int count)
{
    THeadlessHost host(nullptr);
    SetCurrentHost(&host);
    TRandom random(seed);
    for (int n = 0; n < count; ++n) {
        // A new log, engine and deck for each script, so a failure does not depend on what an
        // earlier script left in them.
        TLog log;
        TEngine engine(log, CurrentHost(), DMBase());
        TDeck deck;
        const QString script = RandomScript(random);
        // The result is ignored, since a random script may be valid or not.
        engine.Validate(deck, script);
        ASSERT_EQ(deck.Script().Lines.Count(), deck.Script().SourceLineNumbers.Count()) << script.toStdString();
    }
    SetCurrentHost(nullptr);
}

TEST(ValidationFuzz, RandomScriptsEndCleanly)
{
    ValidateRandomScripts(1, 400);
}

TEST(ValidationFuzz, RandomScriptsEndCleanlyWithEveryErrorFatal)
{
    SettingsScope settings;
    settings.Module.Main.StopErrors = true;
    settings.Module.Main.ValidateIf = false;
    settings.Module.Main.NoShowScript = false;
    settings.Module.Main.FrameInception = 3;
    ValidateRandomScripts(2, 200);
}

} // namespace

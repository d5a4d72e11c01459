// Random lines of the page layout, output, decoration, game and DISPLAY
// directives through the whole validation: whatever the values, the
// validation ends, the highest card stays within its bounds and the working
// copy stays parallel to its line numbers. Under the sanitizers this finds
// overflows and out-of-range reads in the checks and in the card count.
#include "engine/DeckCheckRun.h"
#include "toolkit/TRandom.h"

namespace {

const QStringList kNames = {
    "PAGE=", "MARGINS=", "GAP=", "BORDER=", "BLEED=", "FOLD=", "DUPLEX=", "SAVE=", "SAVEGIFA=", "SAVEPAGES=",
    "SAVEPDF=", "MERGEPDF=", "MODULEPDF=", "PNGCOMP=", "CMYK=", "DEPTH=", "STORE=", "STORELOAD=", "STORESAVE=",
    "COPYCARD=", "DOWNLOAD=", "HEADER=", "FOOTER=", "PAGEBREAK=", "PAGEIMAGE=", "PAGESHAPE=", "PAGETEXT=",
    "COUNTER=", "DICE=", "SET=", "TAG=", "BUTTON=", "QUILLOR=", "BATCH=", "BOOKMARK=", "DECK=", "TOKEN=",
    "DRAW=", "TABLE=", "TAGF=", "TAGS=", "DISPLAY=", "CARDS=", "CARDSIZE=", "RANGE=", "UNIT="};

const QStringList kValues = {
    "", "0", "1", "-1", "2147483647", "-2147483648", "99999999999", "1e308", "0.5", "1-3", "3-1", "1#4",
    "1-3|4-6", "\"1-2\"|\"3-4\"", "3-", "x", "{1+1}", "{", "}", "%", "50%", "|", "a|b|c", "#FF0000",
    "#q", "ON", "OFF", "HV", "LANDSCAPE", "PORTRAIT", "CROSS", "AX", "§", "mm", "inch", ">=800", "<=1",
    "4x3/12", "x/y", "topleft", "NUE", "ftp://x/a.png", "a.png", "../a.png", "\\34\\", "1-2000000"};

class DeckLevelFuzz : public DeckCheckRun {};

TEST_F(DeckLevelFuzz, RandomDeckLevelLinesEndCleanly)
{
    TRandom random(7);
    for (int n = 0; n < 1000; ++n) {
        QStringList lines;
        const int lineCount = random.Below(6) + 1;
        for (int l = 0; l < lineCount; ++l) {
            QString line = kNames[random.Below(int(kNames.size()))];
            const int params = random.Below(15);
            for (int p = 0; p < params; ++p) {
                if (p > 0)
                    line += QLatin1Char(',');
                line += kValues[random.Below(int(kValues.size()))];
            }
            lines << line;
        }
        const QString script = lines.join(QLatin1Char('\n'));
        Validate(script);
        ASSERT_EQ(deck.Script().Lines.Count(), deck.Script().SourceLineNumbers.Count()) << script.toStdString();
        ASSERT_GE(deck.Run.RangeLimit, 0) << script.toStdString();
    }
}

} // namespace

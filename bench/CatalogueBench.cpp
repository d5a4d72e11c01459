/*
 * Times two script lookups, finding the id of a command name and finding a function call in a
 * line, on fixed inputs made before the loop.
 */
#include "toolkit/Catalogue.h"
#include "toolkit/EscapeCodes.h"

#include <benchmark/benchmark.h>

// The lookup of every script line of every card.
static void BM_CommandId(benchmark::State& state)
{
    const QStringList names = {"TEXT", "rectangle", "Image", "FONT", "[label]", "NOTADIRECTIVE"};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CommandId(names.at(i)));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_CommandId);

static void BM_FindFunctionCall(benchmark::State& state)
{
    // CALC and STRINGSUB are nested inside CONCAT, which follows a quoted text.
    const QString line = "TEXT=1-10,\"[name] costs \"CONCAT(\"a\",CALC(1+2),STRINGSUB(\"xyz\",1,2)),0,0,6,2,center";
    for (auto _ : state)
        benchmark::DoNotOptimize(FindFunctionCall(line));
}
BENCHMARK(BM_FindFunctionCall);

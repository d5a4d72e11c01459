/*
 * Expands Directives.def into an array at compile time and finds a directive's row by its id.
 */
#include "toolkit/DirectiveInfo.h"

#include <array>

namespace {

#define QL_DIRECTIVE(name, id, family, kind, counts, handler) TDirectiveInfo{id, #name, #family, TBuildKind::kind, counts != 0, #handler},
constexpr TDirectiveInfo kRows[] = {
#include "toolkit/Directives.def"
};

// The lookup takes row id - 1, so a gap or a swapped row would silently return another directive's
// data.
constexpr bool RowsInIdOrder()
{
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        if (kRows[i].Id != i + 1)
            return false;
    }
    return true;
}
static_assert(RowsInIdOrder(), "Directives.def lists every id once, in order");

const TDirectiveInfo kNoDirective{};

} // namespace

const TDirectiveInfo& DirectiveInfo(int id)
{
    return id >= 1 && id <= int(std::size(kRows)) ? kRows[id - 1] : kNoDirective;
}

int DirectiveCount()
{
    return int(std::size(kRows));
}

#include "deck/VisualBlocks.h"

namespace {

template <class Blocks>
auto* BlockAt(Blocks& blocks, int n)
{
    return n >= 0 && n < int(blocks.size()) ? &blocks[size_t(n)] : nullptr;
}

} // namespace

int TDeckVisualBlocks::GetVisualStartLine(int n) const
{
    const auto* block = BlockAt(VisualBlocks, n);
    return block ? block->StartLine : -1;
}

int TDeckVisualBlocks::GetVisualEndLine(int n) const
{
    const auto* block = BlockAt(VisualBlocks, n);
    return block ? block->EndLine : -1;
}

QString TDeckVisualBlocks::GetVisualParams(int n) const
{
    const auto* block = BlockAt(VisualBlocks, n);
    return block ? block->Params : QString();
}

void TDeckVisualBlocks::SetVisualStartLine(int n, int index)
{
    if (auto* block = BlockAt(VisualBlocks, n))
        block->StartLine = index;
}

void TDeckVisualBlocks::SetVisualEndLine(int n, int index)
{
    if (auto* block = BlockAt(VisualBlocks, n))
        block->EndLine = index;
}

void TDeckVisualBlocks::SetVisualParams(int n, const QString& text)
{
    if (auto* block = BlockAt(VisualBlocks, n))
        block->Params = text;
}

/*
 * Looks up directive handlers in arrays indexed directly by id, so entry 0 stays unused. The
 * shared table is filled on the first DirectiveHandlers call and is const afterwards, so a
 * registrar installed later has no effect.
 */
#include "engine/THandlerTable.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<void (*)(THandlerTable&)> g_registrar{nullptr};

} // namespace

void THandlerTable::Set(int id, TDirectiveHandler handler, std::initializer_list<TSlot> reads)
{
    if (id < 1 || id > KeywordCount)
        return;
    m_handlers[size_t(id)] = handler;
    m_families[size_t(id)] = m_family;
    // Replaces the whole slot list, so AddReads must come after Set for the same id.
    m_reads[size_t(id)].assign(reads.begin(), reads.end());
}

void THandlerTable::AddReads(int id, std::initializer_list<TSlot> reads)
{
    if (id >= 1 && id <= KeywordCount)
        m_reads[size_t(id)].insert(m_reads[size_t(id)].end(), reads.begin(), reads.end());
}

std::span<const TSlot> THandlerTable::ReadsOf(int id) const
{
    if (id < 1 || id > KeywordCount)
        return {};
    // The span views the table's own vector; a later Set or AddReads for this id may invalidate
    // it.
    return m_reads[size_t(id)];
}

bool THandlerTable::Reads(int id, TSlot slot) const
{
    const std::span<const TSlot> reads = ReadsOf(id);
    return std::find(reads.begin(), reads.end(), slot) != reads.end();
}

QString THandlerTable::FamilyOf(int id) const
{
    if (id < 1 || id > KeywordCount || !m_families[size_t(id)])
        return QString();
    return QString::fromLatin1(m_families[size_t(id)]);
}

void InstallHandlerRegistrar(void (*registrar)(THandlerTable& table))
{
    g_registrar.store(registrar);
}

const THandlerTable& DirectiveHandlers()
{
    static const THandlerTable table = [] {
        THandlerTable built;
        RegisterEngineHandlerFamilies(built);
        // Runs after the engine's families, so its Set wins where both register an id.
        if (auto registrar = g_registrar.load())
            registrar(built);
        return built;
    }();
    return table;
}

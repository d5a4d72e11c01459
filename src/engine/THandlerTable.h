// The build's handlers of the directives, one per catalogue id in a flat
// array. Each subsystem fills its rows from files named <Name>Handlers.cpp,
// each defining Register<Name>Handlers(THandlerTable&): the engine's own
// families are called by the engine, the renderers' through the registrar
// the top of the core installs (QuillorCoreInit). An id without a handler
// is skipped by the build and counted (TBuildStats).
#pragma once

#include "toolkit/CatalogueTables.h"
#include "toolkit/ParamSlots.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

class TCardContext;
struct TDirectiveCall;

// Draws or changes the card for one line; false when the line did not apply
// to the card (outside its range, an unusable value, a missing file), which
// rolls the line's counters back where the directive's result counts.
using TDirectiveHandler = bool (*)(TCardContext& context, const TDirectiveCall& call);

class THandlerTable {
public:
    // The family whose rows the following Set calls register.
    void BeginFamily(const char* family) { m_family = family; }
    // The handler of id and the parameter slots it reads (by role, through
    // the slot table); a test checks each against the directive's slots, and
    // a debug build stops at a slot read that the row does not name.
    void Set(int id, TDirectiveHandler handler, std::initializer_list<TSlot> reads = {});
    // More slots the handler of id reads.
    void AddReads(int id, std::initializer_list<TSlot> reads);
    TDirectiveHandler Find(int id) const
    {
        return id >= 1 && id <= KeywordCount ? m_handlers[size_t(id)] : nullptr;
    }
    // The family that registered the handler of id; empty when none did.
    QString FamilyOf(int id) const;
    // The slots the handler of id reads.
    std::span<const TSlot> ReadsOf(int id) const;
    bool Reads(int id, TSlot slot) const;

private:
    std::array<TDirectiveHandler, KeywordCount + 1> m_handlers{};
    std::array<const char*, KeywordCount + 1> m_families{};
    std::array<std::vector<TSlot>, KeywordCount + 1> m_reads;
    const char* m_family = nullptr;
};

// The handlers of every registered family, built once on first use and read
// by every build thread afterwards.
const THandlerTable& DirectiveHandlers();

// Installs the registrar of the families above the engine; called once at
// start, before the first build.
void InstallHandlerRegistrar(void (*registrar)(THandlerTable& table));

// The engine's own families (generated from engine/**/*Handlers.cpp).
void RegisterEngineHandlerFamilies(THandlerTable& table);

// Connects the layers above the engine to it: their directive handlers and
// the build's output hooks. The program and the tests call it once at start,
// before the first build.
#pragma once

// The process environment every card's pixels depend on, the same in the
// program, the batch runs, the tests and the benchmarks: glyphs up to 256
// pixels high are drawn from Qt's glyph cache (beyond 64 Qt fills each
// glyph's outline anew, and the two disagree at the edges). Called before
// the application object is made, since Qt reads it once.
void QuillorCoreEnvironment();

void QuillorCoreInit();

// Connects the layers above the engine to it: their directive handlers and
// the build's output hooks. The program and the tests call it once at start,
// before the first build.
#pragma once

// The process environment every card's pixels depend on, the same in the
// program, the batch runs, the tests and the benchmarks, whatever the
// user's own: glyphs up to 64 pixels high come from Qt's glyph cache,
// larger ones from the text layer's own (this Qt draws nothing for cached
// glyphs above 64 pixels). Also keeps freed pictures in the heap for the
// next card. Called before the application object is made, since Qt reads
// it once.
void QuillorCoreEnvironment();

void QuillorCoreInit();

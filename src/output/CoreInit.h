// Connects the layers above the engine to it: their directive handlers and
// the build's output hooks. The program and the tests call it once at start,
// before the first build.
#pragma once

void QuillorCoreInit();

// The bodies of the fuzz targets. The libFuzzer programs (built with
// -DQUILLOR_FUZZ=ON) call them with generated inputs; the regression test of
// the normal suite calls them with every input that once failed, stored in
// tests/fixtures/fuzz-regressions/<target name>/.
//
// A body takes any bytes and must return normally. Besides the sanitizers'
// findings, a body checks what must hold whatever the input (a file outside
// its sandbox left as it was, a round trip giving back its items, ...) and
// reports a broken rule through FuzzFailure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

using TFuzzBody = void (*)(const std::uint8_t* data, std::size_t size);

struct TFuzzTarget {
    const char* Name; // also the folder of its regression inputs
    TFuzzBody Body;
};

// The whole validation of a script in a sandbox folder of its own: a deck
// folder holding a picture, a text file, two card stores and a link to a
// folder beside it, which holds a text file too. Checked afterwards: neither
// text file changed, no file appeared beside the deck folder (unless the
// script moves the deck's folder), no folder appeared anywhere, the store
// past the sandbox's unpacking bound was not loaded, and the working copy
// stays parallel to its line numbers. Downloads go to a closed local port.
void FuzzValidation(const std::uint8_t* data, std::size_t size);

// The expression evaluator: the same text with the same counters and seed
// gives the same value and message twice; a message comes with the value 0.
void FuzzExpression(const std::uint8_t* data, std::size_t size);

// Brace expansion with labels, and every card range operation on the text
// as it is and as expanded: an error comes with an empty result, counts
// agree with expansions, compacting is idempotent.
void FuzzBraces(const std::uint8_t* data, std::size_t size);

// The string list: the first byte picks the delimiter (",", ";" or "|").
// The program's own delimited text and its line text give back their items,
// and a sorted list finds each of its items.
void FuzzStringList(const std::uint8_t* data, std::size_t size);

// A whole build: the input is a deck script in a fresh folder of its own
// beside a decoy folder, with a PNG, a JPEG, an SVG, two CSV files (one
// of a single row) and a workbook whose cells hold "../" and absolute names (up beside the deck's
// folder and into the decoy, whose name the script learns only from them).
// It is validated and built through batch mode's own session, with the
// card count, sizes, DPI and OVERSAMPLE capped so that an input builds
// quickly, and one output of the command line chosen by the input's last
// byte is written. Checked afterwards: nothing a linked name leads to
// outside the deck's folder (the decoy, names beside it) appeared or
// changed.
void FuzzBuild(const std::uint8_t* data, std::size_t size);

// The RTF reader and the rich-text renderer: any bytes either fill the
// document or give an error with a line inside the text; a filled document
// lays out and paints on a small picture, and reading the same bytes twice
// gives the same text.
void FuzzRtf(const std::uint8_t* data, std::size_t size);

// Engine A over any text as a document (font sizes, styles, tables and
// nesting as far as its bounds let them): a document past a bound is
// refused before layout; one within them lays out and paints on a small
// picture, and the same document measures and paints the same twice.
void FuzzHtml(const std::uint8_t* data, std::size_t size);

// Every target, by name.
inline constexpr TFuzzTarget kFuzzTargets[] = {
    {"validation", FuzzValidation},
    {"expression", FuzzExpression},
    {"braces", FuzzBraces},
    {"stringlist", FuzzStringList},
    {"build", FuzzBuild},
    {"rtf", FuzzRtf},
    {"html", FuzzHtml},
};

// Where broken rules go: by default the message is written to standard
// error and the process aborts (what libFuzzer records as a crash); the
// regression test installs a handler that fails the test instead.
using TFuzzFailureHandler = void (*)(const std::string& message);
void SetFuzzFailureHandler(TFuzzFailureHandler handler);
void FuzzFailure(const std::string& message);

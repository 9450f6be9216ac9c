#pragma once

// Compiling a script's source text within its time budget. Lua 5.1's
// compiler can take long over a short text (its code generator walks a
// list of jumps at every "and" of a chain, so the time grows as the square
// of the chain), and it runs no Lua instruction for the budget's hook to
// stop. So the compiler is fed the text in small pieces, and between two
// pieces the budget is asked whether the call's time is spent: then the
// compile ends with "script ran too long".
//
// Each loader answers what lua_load answers (0, or the error's status) and
// leaves the compiled function, or the error message, on top of the stack.
// A precompiled chunk, which Lua 5.1 does not verify, is refused with
// SCRIPT_BINARY_REFUSED.

#include <cstddef>

struct lua_State;

// The error for a precompiled chunk.
constexpr const char* SCRIPT_BINARY_REFUSED = "attempt to load a binary chunk";
// Bytes of source the compiler gets at a time.
constexpr std::size_t SCRIPT_SOURCE_PIECE = 256;

// The text as a chunk of that name.
int loadSourceText(lua_State* L, const char* text, std::size_t length, const char* chunkName);
// The chunk that the function at stack index reader hands out piece by
// piece, as load() does (each call answers a string, or nil or nothing at
// the end); index reserved is a stack slot that keeps the current piece.
int loadSourcePieces(lua_State* L, int reader, int reserved, const char* chunkName);
// The script file, named "@path" as the library names files; a first line
// starting with '#' is skipped, its line end kept.
int loadSourceFile(lua_State* L, const char* path);
